#include "platform/filelock.h"
#include "platform/files.h"
#include "project/CreateUnderWay.h"
#include "project/MediaSources.h"
#include "project/ProjectWindowFixture.h"
#include "support/FileFaults.h"

#include <functional>
#include <optional>
#include <QTimer>

namespace {

class AutoSaveTest : public ProjectWindowTest {
protected:
    static QDateTime At(int minute) { return QDateTime(QDate(2007, 2, 21), QTime(14, minute, 9)); }
    static QStringList AutoSaves() {
        QStringList names = QDir(TestProgramFolder()).entryList({"_tmpFile_*"}, QDir::Files);
        names.sort();
        return names;
    }
};

}  // namespace

// Every AutoSaveMin-th minute writes the next of three slots; the fourth copy
// replaces the first. The project's own state is left alone.
TEST_F(AutoSaveTest, WritesThreeRotatingCopies) {
    Settings().AutoSaveMin = 2;
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    ChangeMenuName("Changed");
    tmrAutoSave_Timer(*form, At(1));
    EXPECT_TRUE(AutoSaves().isEmpty());
    tmrAutoSave_Timer(*form, At(2));
    EXPECT_EQ(AutoSaves(), QStringList{"_tmpFile_1_21.02.2007_14.02.09.xml"});
    EXPECT_TRUE(ReadTestFile(TestProgramFolder() + "/" + AutoSaves().first()).contains("menuName=\"Changed\""));

    for (int minute = 3; minute <= 8; ++minute) tmrAutoSave_Timer(*form, At(minute));
    EXPECT_EQ(AutoSaves(), (QStringList{"_tmpFile_1_21.02.2007_14.08.09.xml", "_tmpFile_2_21.02.2007_14.04.09.xml",
                                        "_tmpFile_3_21.02.2007_14.06.09.xml"}));
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Shared().ProjectPath, path);
    EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));
    EXPECT_EQ(form->RecentFiles(), QStringList{path});
    EXPECT_FALSE(ReadTestFile(path).contains("Changed"));
}

// A save by the user starts the minutes again; a project without a file of its
// own is auto-saved without a dialog and stays without one.
TEST_F(AutoSaveTest, CountsFromTheLastSave) {
    Settings().AutoSaveMin = 2;
    OpenFile(*form, WriteProject("project.xml"));
    Shared().ProjectUntitled = true;
    tmrAutoSave_Timer(*form, At(1));
    Shared().ProjectUntitled = false;
    ASSERT_TRUE(SaveFile(*form, false, false, QString()));
    Shared().ProjectUntitled = true;
    tmrAutoSave_Timer(*form, At(2));
    EXPECT_TRUE(AutoSaves().isEmpty());
    tmrAutoSave_Timer(*form, At(3));
    EXPECT_EQ(AutoSaves().size(), 1);
    EXPECT_TRUE(Shared().ProjectUntitled);
}

TEST_F(AutoSaveTest, DoesNothingWithoutAProject) {
    Settings().AutoSaveMin = 1;
    form->tmrAutoSave->start();  // as the options dialog switches it on
    tmrAutoSave_Timer(*form, At(1));
    EXPECT_TRUE(AutoSaves().isEmpty());
    EXPECT_EQ(AutoSave().AutoSaveSlot, 0);
}

TEST_F(AutoSaveTest, RunsOnlyWithAnIntervalSet) {
    OpenFile(*form, WriteProject("project.xml"));
    EXPECT_FALSE(form->tmrAutoSave->isActive());
    Settings().AutoSaveMin = 3;
    ASSERT_TRUE(SaveFile(*form, false, false, QString()));
    EXPECT_TRUE(form->tmrAutoSave->isActive());
}

// A copy that cannot be written says that the auto-save failed, where its copy
// was to go and what the user can do, without speaking of a save the user
// made or of an earlier file there; the project stays as it was. It is told
// once nothing of the copy is left, so that a run ended over the message
// leaves no empty copy for the next start, and once for the project: its later
// failures are not told, another project's are.
TEST_F(AutoSaveTest, AFailedCopyIsToldOnceForTheProjectWithWhatToDo) {
    const auto tickWhereNoCopyFits = [this](int minute) {
        const FileSizeLimit limit(1024);  // the run's list fits, the copy does not
        tmrAutoSave_Timer(*form, At(minute));
    };
    const QString other = WriteProject("other.xml");
    Settings().AutoSaveMin = 1;
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Unsaved");
    const QString copy = TestProgramFolder() + "/_tmpFile_1_21.02.2007_14.01.09.xml";
    QStringList leftWhileTold = {"not told"};
    Dialogs().ExpectMessage("Auto-save failed: its copy of the project could not be written to\n" + copy + "\n\n" +
                                SystemErrorText(EFBIG) +
                                "\n\nSave the project yourself to keep your work. Auto-save goes on "
                                "trying, and tells no more of it for this project.",
                            [&leftWhileTold] { leftWhileTold = AutoSaves(); });
    tickWhereNoCopyFits(1);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(leftWhileTold, QStringList()) << "nothing of the copy left while it is told";
    const QString text = Dialogs().Shown().last().text;
    EXPECT_FALSE(text.contains("earlier file")) << text.toStdString();
    EXPECT_TRUE(Shared().FileChanged);
    tickWhereNoCopyFits(2);
    EXPECT_EQ(Dialogs().Shown().size(), 1) << "told again";

    Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
    OpenFile(*form, other);
    Dialogs().ExpectMessage("Auto-save failed: its copy of the project could not be written to");
    tickWhereNoCopyFits(3);
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(AutoSaves().isEmpty());
}

// Where the copy's name is taken (by a file or a folder nobody lists, or by a
// copy another run's list names, made or not), the copy takes the next
// second's free name, and what took the name stays as it was.
TEST_F(AutoSaveTest, ACopyWhoseNameIsTakenTakesTheNextFreeSecond) {
    const QString first = "_tmpFile_1_21.02.2007_14.01.09.xml", second = "_tmpFile_1_21.02.2007_14.01.10.xml";
    const struct {
        const char* what;
        bool folder;
        bool listedByALivingRun;
        bool made;
    } cases[] = {{"a file", false, false, true},
                 {"a folder", true, false, true},
                 {"a living run's copy", false, true, true},
                 {"a living run's copy not made yet", false, true, false}};
    Settings().AutoSaveMin = 1;
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Unsaved");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString taken = TestProgramFolder() + "/" + first;
        if (c.folder) QDir().mkpath(taken);
        else if (c.made)
            WriteTestFile(taken, "theirs");
        std::unique_ptr<FileLock> livingRun;
        if (c.listedByALivingRun) {
            WriteProgramFile("_tmpFileList_1_1.txt", (first + "\n").toUtf8());
            livingRun = TryLockFile(TestProgramFolder() + "/_tmpFileList_1_1.txt").lock;
        }
        AutoSave().AutoSaveSlot = 0;
        tmrAutoSave_Timer(*form, At(1));
        EXPECT_TRUE(ReadTestFile(TestProgramFolder() + "/" + second).contains("menuName=\"Unsaved\""));
        if (!c.folder) { EXPECT_EQ(ReadTestFile(taken), c.made ? "theirs" : ""); }
        EXPECT_EQ(QFileInfo(taken).isDir(), c.folder);
        EXPECT_EQ(QFileInfo::exists(taken), c.made);

        livingRun.reset();
        QFile::remove(TestProgramFolder() + "/_tmpFileList_1_1.txt");
        QDir().rmdir(taken);
        QFile::remove(taken);
        EndRunCopies(true, true);
    }
}

// A copy that fails while a question is open is told once the question is
// answered, and once for all the copies that failed meanwhile.
TEST_F(AutoSaveTest, AFailedCopyIsToldOnceTheOpenQuestionIsAnswered) {
    Settings().AutoSaveMin = 1;
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Unsaved");
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbCancel, [this] {
        const FileSizeLimit limit(1024);
        tmrAutoSave_Timer(*form, At(1));
        tmrAutoSave_Timer(*form, At(2));
        EXPECT_EQ(Dialogs().Shown().size(), 1) << "told over the question";
    });
    Dialogs().ExpectMessage("Auto-save failed: its copy of the project could not be written to\n" +
                            TestProgramFolder() + "/_tmpFile_2_21.02.2007_14.02.09.xml");
    EXPECT_FALSE(form->close());
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 2);
}

// A copy of a project whose files lie beside it, by relative locations, is
// the project as a save writes it. Taken back, its work reads those files from
// the project's folder, not from the program folder where the copy lies, and
// saved beside the project again it is the project's file.
TEST_F(AutoSaveTest, ACopyKeepsTheProjectsLocationsAndItsWorkReadsThemFromTheProjectsFolder) {
    const QString root = TestProgramFolder();
    QByteArray xml = HandWrittenProject();
    xml.replace("C:\\menus\\menu.avi", "menus/menu.avi");
    const QString project = WriteProject("P/project.xml", xml);
    const auto files = [] {
        return QStringList{MediaSourcePath(GetNodeByKey("k7")), MediaSourcePath(GetNodeByKey("k15"))};
    };
    const QByteArray unsaved = QByteArray(xml).replace("\"Main\"", "\"Unsaved\"");
    Settings().AutoSaveMin = 1;
    OpenFile(*form, project);
    ChangeMenuName("Unsaved");
    tmrAutoSave_Timer(*form, At(1));
    const QString copy = root + "/" + AutoSaves().first();
    EXPECT_EQ(ReadTestFile(copy), unsaved);

    Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
    OpenFile(*form, copy);
    EXPECT_EQ(files(), (QStringList{root + "/P/movie.avi", root + "/P/menus/menu.avi"}));
    ExpectFileDialog(DialogKind::SaveFile, root + "/P/taken back.xml");
    ASSERT_TRUE(SaveFile(*form, true, false, QString()));
    EXPECT_EQ(ReadTestFile(root + "/P/taken back.xml"), unsaved);
}

namespace {

// Calls then at the first change of a node's text (once only), in place of
// the tree's view.
class AtFirstTextChange : public TreeViewObserver {
public:
    explicit AtFirstTextChange(std::function<void()> then) : then_(std::move(then)) {}
    void NodeChanged(TreeNode*) override {
        if (then_) std::exchange(then_, nullptr)();
    }
    void NodeAboutToBeInserted(TreeNode*, int) override {}
    void NodeInserted() override {}
    void NodeAboutToBeRemoved(TreeNode*, int) override {}
    void NodeRemoved() override {}
    void TreeAboutToBeReset() override {}
    void TreeReset() override {}
    void ExpandedChanged(TreeNode*) override {}
    void SelectionChanged(TreeNode*) override {}

private:
    std::function<void()> then_;
};

}  // namespace

// A run killed during its second auto-save: while it rewrites its list of
// copies (part way through writing it, or as the new list takes the place of
// the old), or while it writes the new copy, which its list names by then (part
// way through, or as the whole copy takes its name). The list still names the
// copies the run had, and the next start names them with their project; the
// whole work written beside the new copy is taken into it, and nothing is left
// beside it.
TEST_F(AutoSaveTest, AKillDuringAnAutoSaveLosesNoWork) {
    const auto atWrite = [] { return StopAtFileWrite(SECCOMP_RET_KILL_PROCESS); };
    const auto atRename = [] { return StopAtRename(SECCOMP_RET_KILL_PROCESS); };
    const struct {
        const char* what;
        // The stop comes once the list names the copy: as the copy is written,
        // which leaves out the change of a Create under way.
        bool inCopy;
        std::function<bool()> stop;
        bool secondNamed;  // the next start names the second copy, with the work changed since the first
    } cases[] = {{"writing the list", false, atWrite, false},
                 {"renaming the list", false, atRename, false},
                 {"writing the copy", true, atWrite, false},
                 {"renaming the copy", true, atRename, true}};
    const QString project = WriteProject("P/project.xml");
    Settings().AutoSaveMin = 1;
    OpenFile(*form, project);
    const QString first = TestProgramFolder() + "/_tmpFile_1_21.02.2007_14.01.09.xml",
                  second = TestProgramFolder() + "/_tmpFile_2_21.02.2007_14.02.09.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = StatusOfChild([&] {
            ChangeMenuName("Copied");
            tmrAutoSave_Timer(*form, At(1));
            ChangeMenuName("Unsaved");
            bool stopped = false;
            AtFirstTextChange inCopy([&] { stopped = c.stop(); });
            std::optional<CreateUnderWay> create;
            if (c.inCopy) {
                create.emplace();
                Project().UpdatePropertyInNode(GetNodeByKey("k17"), "languageCode", "de", false);
                Project().Tree().SetObserver(&inCopy);
            } else {
                stopped = c.stop();
            }
            tmrAutoSave_Timer(*form, At(2));
            return stopped ? 2 : 1;  // not killed
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
        if (c.inCopy) { ASSERT_EQ(QDir(TestProgramFolder()).entryList({"_tmpFile_2_*.part"}, QDir::Files).size(), 1); }
        Dialogs().ExpectMessage(c.secondNamed ? second + "\n    a copy of " + project + "\n" + first
                                              : first + "\n    a copy of " + project + "\n\n");
        auto next = Start();
        Dialogs().VerifyAllShown();
        EXPECT_TRUE(ReadTestFile(first).contains("menuName=\"Copied\""));
        if (c.secondNamed) { EXPECT_TRUE(ReadTestFile(second).contains("menuName=\"Unsaved\"")); }
        EXPECT_EQ(QDir(TestProgramFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(next->close());
        EXPECT_TRUE(AutoSaves().isEmpty());
        ResetAutoSave();
    }
}
