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
        MediaFixture movie;
        movie.frames = 10;
        movie.keyInterval = 1;
        movie.audioNames = {"Audio - en"};
        ASSERT_TRUE(MakeAviFixture(Folder() + "/movie.avi", movie));
        ASSERT_TRUE(QFile::copy(Folder() + "/movie.avi", Folder() + "/pages_2.avi"));
        ASSERT_TRUE(QFile::link(Folder() + "/movie.avi", Folder() + "/link.avi"));
        WriteTestFile(Folder() + "/menu.avi", "the menu's background");
        QByteArray chapters;  // two pages of them
        for (int i = 1; i <= 9; ++i)
            chapters += QString(R"(<Chapter objectID="%1"><MediaTrack objectID="%2" mediaSourceID="4" trackID="00dc" )"
                                R"(startFrame="%3" type="video"/></Chapter>)")
                            .arg(100 + 2 * i)
                            .arg(101 + 2 * i)
                            .arg(i)
                            .toUtf8();
        Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
             R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/>)" +
             chapters +
             R"(</Title><Title objectID="50"><MediaSource objectID="51" mediaType="featureAvi" )"
             R"(location="pages_2.avi"/></Title>)"
             R"(<MenuTracks objectID="20"><MediaSource objectID="21" mediaType="menuAvi" location=")" +
             (Folder() + "/menu.avi").toUtf8() +
             R"("/><MediaTrack objectID="22" mediaSourceID="21" trackID="00dc" startFrame="0" endFrame="0" )"
             R"(type="video"><!--<Orvelline Buttons="0" menuID="30"/>--></MediaTrack></MenuTracks></Media>)"
             R"(<LanguageMenus objectID="40" languageCode="en" startingMenuID="30" rootMenuID="none">)"
             R"(<DivXMediaMenu objectID="30" backgroundVideoID="22" backgroundAudioID="none" menuType="title" )"
             R"(menuName="Titles"/></LanguageMenus></RidUZazadOdorezi>)");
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
    return kWindows[int(info.param.window)] + std::string("_") + QString(info.param.name).remove(".avi").toStdString();
}

const char kTitle3[] = "Is used as MediaSource in title 3";
const char kMenu30[] = "Is used as MediaSource in menu 30";
const char kProject[] = "Is the project file";

INSTANTIATE_TEST_SUITE_P(, MenuVideoNameTest,
                         ::testing::Values(Refusal{Generator::Setup, "movie.avi", "movie.avi", kTitle3},
                                           Refusal{Generator::Setup, "menu", "menu.avi", kMenu30},
                                           Refusal{Generator::Setup, "project.avi", "project.avi", kProject},
                                           Refusal{Generator::Setup, "link.avi", "link.avi", kTitle3},
                                           Refusal{Generator::Chapters, "movie.avi", "movie.avi", kTitle3},
                                           Refusal{Generator::Chapters, "menu.avi", "menu.avi", kMenu30},
                                           Refusal{Generator::Chapters, "project.avi", "project.avi", kProject},
                                           Refusal{Generator::Chapters, "link.avi", "link.avi", kTitle3},
                                           Refusal{Generator::Chapters, "pages", "pages_2.avi",
                                                   "Is used as MediaSource in title 50"},
                                           Refusal{Generator::Titles, "movie.avi", "movie.avi", kTitle3},
                                           Refusal{Generator::Titles, "menu.avi", "menu.avi", kMenu30},
                                           Refusal{Generator::Titles, "project.avi", "project.avi", kProject},
                                           Refusal{Generator::Titles, "link.avi", "link.avi", kTitle3}),
                         RefusalName);

}  // namespace
