// A generator window never makes a menu video under the name of a file the open
// project uses: the project file, a title's movie or a menu's background, by
// any path that reaches it, for the first page's video or a later page's. It
// tells which element uses the file, writes nothing and leaves the file as it was.

#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/SharedState.h"
#include "support/MediaFixtures.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

struct Refusal {
    Generator window;
    QString name;  // as given to Create, in the program folder
    QString used;  // the file told, in the program folder
    QString user;  // what the message says uses it
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name.toStdString(); }

class MenuVideoNameTest : public PageEditorTest, public ::testing::WithParamInterface<Refusal> {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border
        MakeMenuVideosFromTheStills();
        const QByteArray project = CreateTestProject(
            R"(<Title objectID="50"><MediaSource objectID="51" mediaType="featureAvi" location="pages_2.avi"/></Title>)");
        ASSERT_TRUE(QFile::copy(Folder() + "/movie.avi", Folder() + "/pages_2.avi"));
        ASSERT_TRUE(QFile::link(Folder() + "/movie.avi", Folder() + "/link.avi"));
        // A folder reached through a link: ".." after it leads to the project's folder.
        ASSERT_TRUE(QDir().mkpath(Folder() + "/sub") && QDir().mkpath(Folder() + "/elsewhere"));
        ASSERT_TRUE(QFile::link(Folder() + "/sub", Folder() + "/elsewhere/sdir"));
        Open(project);
        // A project saved under a name a menu video could take.
        Shared().ProjectPath = Folder() + "/project.avi";
        WriteTestFile(Shared().ProjectPath, "the project");
    }

    static QString Folder() { return TestProgramFolder(); }
};

TEST_P(MenuVideoNameTest, AFileTheProjectUsesIsToldAndLeftAsItWas) {
    const Refusal& refusal = GetParam();
    const QString used = Folder() + "/" + refusal.used;
    const QByteArray bytes = ReadTestFile(used);
    const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::System);
    const QString project = TreeToXmlString(Project().Tree().Item(1));
    Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + used + "\r\n" + refusal.user);
    EXPECT_EQ(CreateWith(refusal.window, *form, Window(), Folder() + "/" + refusal.name), "");
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ReadTestFile(used), bytes);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::System), files) << "nothing written";
    EXPECT_FALSE(QFile::exists(Folder() + "/tmp/picformenu.bmp"));
    EXPECT_EQ(TreeToXmlString(Project().Tree().Item(1)), project);
}

std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info) {
    static const char* const kWindows[] = {"Setup", "Chapters", "Titles"};
    QString name = QString(info.param.name).remove(".avi");
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = '_';
    return kWindows[int(info.param.window)] + std::string("_") + name.toStdString();
}

const char kTitle3[] = "Is used as MediaSource in title 3";
const char kMenu30[] = "Is used as MediaSource in menu 30";
const char kProject[] = "Is the project file";

INSTANTIATE_TEST_SUITE_P(
    , MenuVideoNameTest,
    ::testing::Values(Refusal{Generator::Setup, "movie.avi", "movie.avi", kTitle3},
                      Refusal{Generator::Setup, "menu", "menu.avi", kMenu30},
                      Refusal{Generator::Setup, "project.avi", "project.avi", kProject},
                      Refusal{Generator::Setup, "link.avi", "link.avi", kTitle3},
                      Refusal{Generator::Setup, "elsewhere/sdir/../movie.avi", "elsewhere/sdir/../movie.avi", kTitle3},
                      Refusal{Generator::Setup, "sub/../menu.avi", "sub/../menu.avi", kMenu30},
                      Refusal{Generator::Chapters, "movie.avi", "movie.avi", kTitle3},
                      Refusal{Generator::Chapters, "menu.avi", "menu.avi", kMenu30},
                      Refusal{Generator::Chapters, "project.avi", "project.avi", kProject},
                      Refusal{Generator::Chapters, "link.avi", "link.avi", kTitle3},
                      Refusal{Generator::Chapters, "pages", "pages_2.avi", "Is used as MediaSource in title 50"},
                      Refusal{Generator::Chapters, "elsewhere/sdir/../pages", "elsewhere/sdir/../pages_2.avi",
                              "Is used as MediaSource in title 50"},
                      Refusal{Generator::Titles, "movie.avi", "movie.avi", kTitle3},
                      Refusal{Generator::Titles, "menu.avi", "menu.avi", kMenu30},
                      Refusal{Generator::Titles, "project.avi", "project.avi", kProject},
                      Refusal{Generator::Titles, "link.avi", "link.avi", kTitle3},
                      Refusal{Generator::Titles, "elsewhere/sdir/../project.avi", "elsewhere/sdir/../project.avi",
                              kProject}),
    RefusalName);

}  // namespace
