#include "project/ProjectWindowFixture.h"

#include "canvas/Undo.h"
#include "mainwindow/Splitter.h"
#include "platform/busywork.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "platform/xml.h"
#include "project/TreeViewToXml.h"
#include "properties/frmProp.h"
#include "support/AddressSpace.h"
#include "support/FileFaults.h"
#include "support/MediaFixtures.h"
#include "support/NamesOfNoFile.h"
#include "support/SecondCopy.h"
#include "support/TestWindows.h"

#include <iostream>
#include <QEvent>
#include <QTimer>

namespace {

const char* const kDocumentCommands[] = {"mnuClose", "mnuSave", "mnuSaveAs"};

// Counts the paints of a part of a window and of the widgets in it.
class PaintsIn : public QObject {
public:
    explicit PaintsIn(QWidget* part) : part_(part) { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintsIn() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == part_ || part_->isAncestorOf(widget))) ++count;
        return false;
    }

private:
    QWidget* part_;
};

// An undo snapshot of menu 18 as if it were on the canvas.
void TakeMenuSnapshot(Form1& form) {
    Canvas().CurrentMenuID = 18;
    Project().Tree().SetSelectedItem(GetNodeByKey("k18"));
    UndoAdd(form);
}

}  // namespace

TEST_F(ProjectWindowTest, OpeningShowsTheProjectAndSetsTheDocumentState) {
    Settings().AutoSaveMin = 5;
    Project().NextObjectID = 500;
    form->Toolbar1Button("NoCreateOverlays")->setChecked(true);
    const QString path = WriteProject("films/project.xml");
    OpenFile(*form, path);

    TreeView& tree = Project().Tree();
    EXPECT_EQ(tree.Item(1)->Text(), "RidUZazadOdorezi");
    EXPECT_TRUE(tree.Item(1)->Expanded());
    EXPECT_TRUE(GetNodeByKey("k17")->Expanded());  // LanguageMenus
    EXPECT_FALSE(GetNodeByKey("k2")->Expanded());  // Media
    EXPECT_EQ(Project().NextObjectID, 26);
    EXPECT_EQ(Shared().ProjectPath, path);
    EXPECT_TRUE(Shared().ProjectLoaded);
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));
    EXPECT_EQ(form->RecentFiles(), QStringList{path});
    for (const char* name : kDocumentCommands) EXPECT_TRUE(form->Item(name)->isEnabled()) << name;
    for (const char* name : {"mnuAddButton", "mnuRemoveMenu", "mnuInsertTemplate", "mnuUndo", "mnuNextNode"})
        EXPECT_FALSE(form->Item(name)->isEnabled()) << name;
    EXPECT_TRUE(form->Item("mnuCheck")->isEnabled());
    EXPECT_FALSE(form->Toolbar1Button("NoCreateOverlays")->isChecked());
    EXPECT_FALSE(form->PicCon->isVisible());
    EXPECT_TRUE(form->tmrAutoSave->isActive());
    EXPECT_EQ(form->tmrAutoSave->interval(), 60000);
    // The title's movie is not there.
    EXPECT_DOUBLE_EQ(Shared().ProjectFPS, 23.976);
}

// A long open keeps the window painting and says it works: the pointer busy
// and the status panel "menu" naming the file, the open project in place until
// the file is read. After it the pointer is as before, and the panel is empty
// where the project opened or has its text again where the file was refused.
TEST_F(ProjectWindowTest, ALongOpenShowsItWorksWhileTheWindowPaints) {
    const QString first = WriteProject("first.xml");
    const struct {
        QString file;
        const char* refusal;  // the message of a file refused
        const char* statusAfter;
    } cases[] = {
        {WriteProject("other.xml"), nullptr, ""},
        {WriteProject("broken.xml", "<RidUZazadOdorezi><Media>"), "Error occured when parsing the XML file",
         "Menu Main (18)"},
    };
    StatusPanel* status = form->Status1->Panel("menu");
    for (const auto& c : cases) {
        OpenFile(*form, first);
        ChangeMenuName("Kept");
        status->SetText("Menu Main (18)");
        PaintsIn paints(form->Status1);
        bool looked = false, paintedMeanwhile = false;
        BusyWork::SetHoldForTests([&](BusyWork& work) {
            looked = true;
            EXPECT_EQ(MenuName(), "Kept") << "the open project stays while the file is read";
            EXPECT_EQ(status->Text(), "Menu Main (18)") << "nothing said before its time";
            work.tmrShowBusy_Timer();  // as a second later
            EXPECT_EQ(status->Text(), "Opening the project " + QFileInfo(c.file).fileName() + "...");
            EXPECT_EQ(PointerShape(), Qt::WaitCursor);
            const int before = paints.count;
            LookUntil([&, before] { return paintedMeanwhile = paints.count > before; },
                      [held = &work] { held->Release(); });
        });
        Dialogs().ExpectMessage("Save it now?", vbNo);
        if (c.refusal) Dialogs().ExpectMessage(c.refusal);
        OpenFile(*form, c.file);
        BusyWork::SetHoldForTests({});
        EXPECT_TRUE(looked);
        EXPECT_TRUE(paintedMeanwhile) << "the window painted while the file was read";
        EXPECT_EQ(PointerShape(), std::nullopt);
        EXPECT_EQ(status->Text(), c.statusAfter);
        EXPECT_EQ(Shared().ProjectPath, c.refusal ? first : c.file);
        EXPECT_EQ(MenuName(), c.refusal ? "Kept" : "Main");
        EXPECT_EQ(Shared().FileChanged, c.refusal != nullptr);
        Shared().FileChanged = false;
    }
}

// Opening another project while the open one has changes asks first: Cancel keeps
// it, No drops the changes, Yes saves them.
TEST_F(ProjectWindowTest, OpeningAnotherProjectAsksAboutUnsavedChanges) {
    struct Case {
        int answer;
        bool opensOther;
        bool savesChange;
    } cases[] = {{vbCancel, false, false}, {vbNo, true, false}, {vbYes, true, true}};
    for (const Case& c : cases) {
        const QString first = WriteProject("first.xml");
        const QString other = WriteProject("other.xml");
        OpenFile(*form, first);
        ChangeMenuName("Changed");
        Dialogs().ExpectMessage("File is not saved. Save it now?", c.answer);
        OpenFile(*form, other);
        EXPECT_EQ(Dialogs().Shown().last().style, vbYesNoCancel);
        EXPECT_EQ(Shared().ProjectPath, c.opensOther ? other : first) << c.answer;
        EXPECT_EQ(Shared().FileChanged, !c.opensOther) << c.answer;
        EXPECT_EQ(MenuName(), c.opensOther ? "Main" : "Changed") << c.answer;
        EXPECT_EQ(ReadTestFile(first).contains("menuName=\"Changed\""), c.savesChange) << c.answer;
        Shared().FileChanged = false;
    }
}

TEST_F(ProjectWindowTest, SaveWritesTheChangeAndSaveAsMovesTheProjectToTheChosenFile) {
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    ChangeMenuName("Saved");
    form->Item("mnuSave")->trigger();
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));
    const QByteArray saved = ReadTestFile(path);
    EXPECT_TRUE(saved.contains("menuName=\"Saved\""));

    ChangeMenuName("Copied");
    const QString copy = TestProgramFolder() + "/copies/copy";
    QDir().mkpath(TestProgramFolder() + "/copies");
    ExpectFileDialog(DialogKind::SaveFile, copy);
    form->Toolbar1Button("saveAs")->trigger();
    const DialogRequest& request = Dialogs().Shown().last();
    EXPECT_EQ(request.filter, "*.xml|*.xml");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.initDir, TestProgramFolder());  // no file chosen in a dialog yet: the program folder
    EXPECT_EQ(Shared().ProjectPath, copy + ".xml");
    EXPECT_EQ(Settings().LastFolderUsed, copy + ".xml");
    EXPECT_EQ(form->windowTitle(), CaptionFor("copy.xml"));
    EXPECT_EQ(form->RecentFiles(), (QStringList{copy + ".xml", path}));
    EXPECT_EQ(ReadTestFile(path), saved);  // the old file stays as it was

    // Reopened, the copy gives the same project and writes the same file again.
    const QString before = TreeToXmlString(Project().Tree().Item(1));
    OpenFile(*form, copy + ".xml");
    EXPECT_EQ(MenuName(), "Copied");
    EXPECT_EQ(TreeToXmlString(Project().Tree().Item(1)), before);
    const QByteArray copyBytes = ReadTestFile(copy + ".xml");
    EXPECT_TRUE(SaveFile(*form, false, false, QString()));
    EXPECT_EQ(ReadTestFile(copy + ".xml"), copyBytes);
}

// Saved as into another folder, every relative location still names its file:
// relative from the new folder, a path written with "\\" too; full paths stay.
TEST_F(ProjectWindowTest, SaveAsIntoAnotherFolderKeepsEveryFileFound) {
    QByteArray xml = HandWrittenProject();
    xml.replace("C:\\menus\\menu.avi", "menu.avi");
    xml.replace("<MenuTracks objectID=\"14\">",
                "<MenuTracks objectID=\"14\"><MediaSource objectID=\"40\" location=\"movies\\b.avi\"/>"
                "<MediaSource objectID=\"41\" location=\"" +
                    (TestProgramFolder() + "/elsewhere/c.avi").toUtf8() + "\"/>");
    const QString project = WriteProject("proj/project.xml", xml);
    for (const char* file : {"proj/menu.avi", "proj/movies/b.avi", "elsewhere/c.avi"}) WriteProject(file, "data");
    ASSERT_TRUE(
        MakeAviFixture(TestProgramFolder() + "/proj/movie.avi", MediaFixture()));  // the title's, read on opening
    const struct {
        const char* saveAs;
        QStringList locations;  // of the sources 7, 15, 40 and 41
    } cases[] = {
        {"out/copy.xml",
         {"../proj/movie.avi", "../proj/menu.avi", "../proj/movies/b.avi", TestProgramFolder() + "/elsewhere/c.avi"}},
        {"proj/movies/deeper.xml", {"../movie.avi", "../menu.avi", "b.avi", TestProgramFolder() + "/elsewhere/c.avi"}},
    };
    for (const auto& c : cases) {
        OpenFile(*form, project);
        TakeMenuSnapshot(*form);
        ASSERT_EQ(UndoStack().UndoTop, 0);
        const QString target = TestProgramFolder() + "/" + c.saveAs;
        QDir().mkpath(QFileInfo(target).path());
        ExpectFileDialog(DialogKind::SaveFile, target);
        ASSERT_TRUE(SaveFile(*form, true, false, QString())) << c.saveAs;
        EXPECT_EQ(UndoStack().UndoTop, -1) << "the snapshots held the old locations";
        OpenFile(*form, target);
        QStringList locations;
        for (const int source : {7, 15, 40, 41}) {
            const QString location =
                Project().GetPropertyInNode(GetNodeByKey("k" + QString::number(source)), "location");
            locations << location;
            EXPECT_TRUE(QFile::exists(ResolvePath(GetPathOfFile(target), location))) << c.saveAs << " " << source;
        }
        EXPECT_EQ(locations, c.locations) << c.saveAs;
    }

    // Saved again into the folder it is in, nothing is rewritten.
    const QByteArray copy = ReadTestFile(TestProgramFolder() + "/proj/movies/deeper.xml");
    ExpectFileDialog(DialogKind::SaveFile, TestProgramFolder() + "/proj/movies/same.xml");
    ASSERT_TRUE(SaveFile(*form, true, false, QString()));
    EXPECT_EQ(ReadTestFile(TestProgramFolder() + "/proj/movies/same.xml"), copy);
}

// Saved as into a linked folder whose ".." leads elsewhere, every location still
// names the file it named: counted from the folder's real place, also one that
// passed through a link on the old side.
TEST_F(ProjectWindowTest, SaveAsThroughALinkedFolderKeepsEveryFileFound) {
    const QString root = TestProgramFolder();
    QByteArray xml = HandWrittenProject();
    xml.replace("C:\\menus\\menu.avi", "side\\..\\menu.avi");
    const QString project = WriteProject("proj/project.xml", xml);
    QDir().mkpath(root + "/elsewhere/deep/real");
    QDir().mkpath(root + "/other/sub");
    ASSERT_TRUE(QFile::link(root + "/elsewhere/deep/real", root + "/proj/lnk"));
    ASSERT_TRUE(QFile::link(root + "/other/sub", root + "/proj/side"));
    ASSERT_TRUE(MakeAviFixture(root + "/proj/movie.avi", MediaFixture()));
    WriteProject("other/menu.avi", "menu");
    // What the same locations counted as text would name.
    WriteProject("elsewhere/deep/movie.avi", "another");
    WriteProject("proj/menu.avi", "another");
    OpenFile(*form, project);
    const QStringList before = {root + "/proj/movie.avi", root + "/other/menu.avi"};

    const QString target = root + "/proj/lnk/new.xml";
    ExpectFileDialog(DialogKind::SaveFile, target);
    ASSERT_TRUE(SaveFile(*form, true, false, QString()));
    OpenFile(*form, target);
    for (int i = 0; i < 2; ++i) {
        const QString location = Project().GetPropertyInNode(GetNodeByKey(i == 0 ? "k7" : "k15"), "location");
        EXPECT_TRUE(IsSameFile(ResolvePath(GetPathOfFile(target), location), before[i]))
            << location.toStdString() << " does not name " << before[i].toStdString();
    }
}

TEST_F(ProjectWindowTest, SaveAsGivesTheNameTheXmlEnding) {
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"a.XML", "a.XML"}, {"b.txt", "b.txt.xml"}, {"c.xml", "c.xml"}};
    OpenFile(*form, WriteProject("project.xml"));
    for (const auto& c : cases) {
        ExpectFileDialog(DialogKind::SaveFile, TestProgramFolder() + "/" + c.typed);
        EXPECT_TRUE(SaveFile(*form, true, false, QString())) << qPrintable(QString(c.typed));
        EXPECT_EQ(Shared().ProjectPath, TestProgramFolder() + "/" + c.saved);
        EXPECT_TRUE(QFile::exists(Shared().ProjectPath)) << c.saved;
    }
}

// A project without a file of its own asks for a name on Save; cancelling keeps
// it unsaved, and once named it saves without asking.
TEST_F(ProjectWindowTest, AnUntitledProjectAsksForANameOnce) {
    OpenFile(*form, WriteProject("project.xml"));
    Shared().ProjectUntitled = true;
    Shared().FileChanged = true;
    ExpectFileDialog(DialogKind::SaveFile, QString());
    EXPECT_FALSE(SaveFile(*form, false, false, QString()));
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_TRUE(Shared().ProjectUntitled);

    const QString named = TestProgramFolder() + "/named.xml";
    ExpectFileDialog(DialogKind::SaveFile, named);
    EXPECT_TRUE(SaveFile(*form, false, false, QString()));
    EXPECT_FALSE(Shared().ProjectUntitled);
    ChangeMenuName("Again");
    EXPECT_TRUE(SaveFile(*form, false, false, QString()));
    EXPECT_TRUE(ReadTestFile(named).contains("menuName=\"Again\""));
}

// A save that cannot write leaves the earlier file and the document state as they
// were, says so, and is not taken as saved by the question before closing.
TEST_F(ProjectWindowTest, AFailedSaveKeepsTheOldFileAndTheProject) {
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    const QByteArray original = ReadTestFile(path);
    ChangeMenuName("Unsaved");

    // Into a folder that cannot be made: its "folder" is a regular file.
    ExpectFileDialog(DialogKind::SaveFile, path + "/inside.xml");
    Dialogs().ExpectMessage("could not be saved");
    EXPECT_FALSE(SaveFile(*form, true, false, QString()));
    EXPECT_EQ(Shared().ProjectPath, path);
    EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));
    EXPECT_EQ(form->RecentFiles(), QStringList{path});
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Project().GetPropertyInNode(GetNodeByKey("k7"), "location"), "movie.avi") << "put back";

    // Over the old file, with a tree that cannot be written as XML.
    GetNodeByKey("k3")->SetText("not a name");
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes).ExpectMessage("could not be saved");
    form->Item("mnuClose")->trigger();
    EXPECT_EQ(ReadTestFile(path), original);
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Project().Tree().Item(1)->Text(), "RidUZazadOdorezi");
    EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files).filter("project"), QStringList{"project.xml"});
}

// A refused save says where and why, and speaks of an earlier file only where
// there was one: not where no file was, nor where the name is a folder's.
TEST_F(ProjectWindowTest, ARefusedSaveSpeaksOfAnEarlierFileOnlyWhereThereWasOne) {
    const QString root = TestProgramFolder();
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Unsaved");
    const QString readOnly = WriteProject("read-only.xml");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    QDir().mkpath(root + "/folder.xml");
    const struct {
        QString target;
        bool earlier;
    } cases[] = {
        {readOnly, true},
        {root + "/project.xml/inside.xml", false},  // its folder is a file
        {root + "/folder.xml", false},
    };
    for (const auto& c : cases) {
        ExpectFileDialog(DialogKind::SaveFile, c.target);
        Dialogs().ExpectMessage("The project could not be saved to\n" + c.target + "\n\n");
        EXPECT_FALSE(SaveFile(*form, true, false, QString()));
        const QString text = Dialogs().Shown().last().text;
        EXPECT_EQ(text.contains("An earlier file there is left unchanged."), c.earlier) << text.toStdString();
        EXPECT_FALSE(text.endsWith("\n\n")) << "no reason given: " << text.toStdString();
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A save the file system refuses, of a document small enough to wait in the
// write buffer until the end: a read-only file, a file-size limit below the
// document, a full disk. Each leaves the earlier file as it was, says so and
// keeps the project unsaved.
TEST_F(ProjectWindowTest, ASaveTheFileSystemRefusesKeepsTheEarlierFileAndSaysSo) {
    const QString disk = TestProgramFolder() + "/disk";
    const QString path = WriteProject("disk/project.xml");
    OpenFile(*form, path);
    const QByteArray earlier = ReadTestFile(path);
    ASSERT_LT(earlier.size(), 4000);
    ChangeMenuName("Unsaved");
    // The toolbar's Save; true when it went as it must.
    const auto SaveIsRefused = [&] {
        Dialogs().ExpectMessage("The project could not be saved to\n" + path);
        form->Toolbar1_ButtonClick(form->Toolbar1Button("save"));
        return !Dialogs().Shown().isEmpty() && Dialogs().Shown().last().text.contains("could not be saved") &&
               ReadTestFile(path) == earlier && Shared().FileChanged &&
               QDir(disk).entryList(QDir::Files).filter("project") == QStringList{"project.xml"};
    };
    const struct {
        const char* fault;
        std::function<std::optional<bool>()> save;
    } faults[] = {
        {"read-only file",
         [&] {
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
             const bool refused = SaveIsRefused();
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             return refused;
         }},
        {"file-size limit",
         [&] {
             const FileSizeLimit limit(100);
             return SaveIsRefused();
         }},
        {"full disk",
         [&] {
             return InSmallFileSystem(disk, [&] {
                 WriteTestFile(path, earlier);
                 FillFileSystem(disk);
                 return SaveIsRefused();
             });
         }},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.fault);
        const std::optional<bool> refused = c.save();
        if (!refused) {
            std::cout << "[  SKIPPED ] " << c.fault << ": no file system of a test's own can be made here\n";
            continue;
        }
        EXPECT_TRUE(*refused);
        Dialogs().VerifyAllShown();
    }
}

// A project the user has made as large as the program opens: saved at that
// size it is written, and opens again; an edit that takes it past is written
// neither by Save nor by auto-save. The earlier file stays whole, the project
// unsaved, and the message says how large it would be and what to do.
TEST_F(ProjectWindowTest, AProjectIsNeverWrittenLargerThanTheProgramOpens) {
    QByteArray text = HandWrittenProject();
    const QByteArray note = " note=\"\"";  // a root attribute the tree keeps and writes back
    text.insert(text.indexOf(' '), " note=\"" + QByteArray(kProjectFileCeiling - text.size() - note.size(), 'p') + '"');
    ASSERT_EQ(text.size(), kProjectFileCeiling);
    const QString path = WriteProject("project.xml", text);
    OpenFile(*form, path);
    ASSERT_EQ(Shared().ProjectPath, path);
    ASSERT_EQ(MenuName(), "Main");

    ChangeMenuName("Same");
    form->Toolbar1_ButtonClick(form->Toolbar1Button("save"));
    EXPECT_FALSE(Shared().FileChanged);
    text.replace("menuName=\"Main\"", "menuName=\"Same\"");
    EXPECT_EQ(ReadTestFile(path), text);

    ChangeMenuName("Longer");
    const QString why =
        SystemErrorText(EFBIG) +
        ": 64.0\u00A0MiB (67108866 bytes); at most 64.0\u00A0MiB (67108864 bytes) is read\n\nThe "
        "program opens no project of that size. Make the project smaller, for example by moving some of its titles "
        "into a project of their own.";
    Dialogs().ExpectMessage("The project could not be saved to\n" + path + "\n\n" + why +
                            "\n\nAn earlier file there is left unchanged.");
    form->Toolbar1_ButtonClick(form->Toolbar1Button("save"));
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(Shared().FileChanged);

    Settings().AutoSaveMin = 1;
    Dialogs().ExpectMessage("Auto-save failed: its copy of the project could not be written to\n" +
                            TestProgramFolder() + "/_tmpFile_1_");
    tmrAutoSave_Timer(*form, QDateTime(QDate(2026, 2, 1), QTime(11, 0)));
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(Dialogs().Shown().isEmpty());
    EXPECT_TRUE(Dialogs().Shown().last().text.contains("\n\n" + why + "\n\n"))
        << Dialogs().Shown().last().text.toStdString();
    EXPECT_EQ(QDir(TestProgramFolder()).entryList({"*project*", "_tmpFile_*"}, QDir::Files | QDir::Hidden),
              QStringList{"project.xml"});
    EXPECT_EQ(ReadTestFile(path), text);

    Dialogs().ExpectMessage("File is not saved. Save it now?", vbNo);
    OpenFile(*form, path);
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(MenuName(), "Same");
}

// A missing file, one that does not parse and one that is not a project leave the
// open project, its caption and its objectID counter as they were.
TEST_F(ProjectWindowTest, BadFilesLeaveTheOpenProjectAsItWas) {
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    ChangeMenuName("Kept");
    Project().NextObjectID = 40;
    const struct {
        QString file;
        const char* message;  // after the question about the changes
    } cases[] = {
        {TestProgramFolder() + "/missing.xml", "Error occured when parsing the XML file"},
        {WriteProject("broken.xml", "<RidUZazadOdorezi><Media>"), "Error occured when parsing the XML file"},
        {WriteProject("other.xml", "<Other objectID=\"3\"/>"), "not a valid DivX xml file"},
    };
    for (const auto& c : cases) {
        Dialogs().ExpectMessage("Save it now?", vbNo);
        Dialogs().ExpectMessage(c.message);
        OpenFile(*form, c.file);
        EXPECT_EQ(Shared().ProjectPath, path);
        EXPECT_EQ(MenuName(), "Kept");
        EXPECT_TRUE(Shared().FileChanged);
        EXPECT_EQ(Project().NextObjectID, 40);
        EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));
        EXPECT_EQ(form->RecentFiles(), QStringList{path});
    }
}

// File > Open of a name that leads to no file: a named pipe no writer opens,
// the device that never ends and a link to it, a socket, a folder. Each is
// refused at once, naming it and what it is, and the open project stays with
// its change. In a copy of its own, with a bounded address space, so that a
// wait on the pipe or a read without end fails the test rather than holding it.
TEST_F(ProjectWindowTest, ANameThatLeadsToNoFileIsRefusedAtOnce) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const AddressSpaceCap cap(qint64(1) << 30);
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    ChangeMenuName("Kept");
    for (const NameOfNoFile& name : MakeNamesOfNoFile(TestProgramFolder(), "project")) {
        SCOPED_TRACE(name.path.toStdString());
        ExpectOpenRefused(path, name.path, "Reason: " + name.path + ": " + name.words + "\r\n");
    }
}

// File > Open of a file nested 100,000 deep, in a run of its own so that a
// fault ends that run alone: the parse error says where the nesting goes too
// deep, and the open project stays with its change. One nested to the limit
// opens and saves as it was into another folder.
TEST_F(ProjectWindowTest, AFileNestedPastTheLimitIsRefusedAndOneToTheLimitOpens) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    ChangeMenuName("Kept");

    ExpectOpenRefused(path, WriteProject("deep.xml", NestedProject(100000)),
                      QStringLiteral("Line Number: %1\r\nLine Position: 2\r\n").arg(kXmlDepthLimit + 1));
    EXPECT_EQ(form->windowTitle(), CaptionFor("project.xml"));

    const QByteArray deepest = NestedProject(kXmlDepthLimit, true);
    ExpectFileDialog(DialogKind::OpenFile, WriteProject("deepest.xml", deepest));
    Dialogs().ExpectMessage("Save it now?", vbNo);
    form->Item("mnuOpen")->trigger();
    const QString copy = WriteProject("copies/deepest.xml", "");
    ExpectFileDialog(DialogKind::SaveFile, copy);
    form->Item("mnuSaveAs")->trigger();
    EXPECT_EQ(Shared().ProjectPath, copy);
    EXPECT_EQ(ReadTestFile(copy), deepest);
}

TEST_F(ProjectWindowTest, CloseEmptiesTheWindow) {
    Settings().AutoSaveMin = 1;
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Changed");
    Dialogs().ExpectMessage("Save it now?", vbCancel);
    EXPECT_FALSE(CloseOpenFile(*form));
    EXPECT_EQ(MenuName(), "Changed");

    Shared().FileChanged = false;
    form->Item("mnuClose")->trigger();  // unchanged: asks nothing
    EXPECT_EQ(Project().Tree().Count(), 0);
    EXPECT_EQ(form->windowTitle(), "Orvelline ver. 4.2.0");
    for (const char* name : kDocumentCommands) EXPECT_FALSE(form->Item(name)->isEnabled()) << name;
    EXPECT_FALSE(form->Toolbar1Button("save")->isEnabled());
    EXPECT_FALSE(form->tmrAutoSave->isActive());
    EXPECT_FALSE(form->frmProp->isVisible());
    EXPECT_TRUE(Shared().ProjectLoaded);
}

TEST_F(ProjectWindowTest, NewWithWizardClosesTheProjectFirst) {
    OpenFile(*form, WriteProject("project.xml"));
    ChangeMenuName("Changed");
    Dialogs().ExpectMessage("Save it now?", vbCancel);
    form->Item("mnuNewWizard")->trigger();
    EXPECT_GT(Project().Tree().Count(), 0);
    Dialogs().ExpectMessage("Save it now?", vbNo);
    Dialogs().ExpectWindow("frmWizard", [](QDialog& wizard) { wizard.reject(); });
    form->Item("mnuNewWizard")->trigger();
    EXPECT_EQ(Project().Tree().Count(), 0);
}

// The frame rate comes from the movie of the last title, a relative location
// being read against the project's folder.
TEST_F(ProjectWindowTest, TheFrameRateComesFromTheLastTitlesMovie) {
    const QString project = WriteProject("films/project.xml");
    MediaFixture movie;
    movie.rateNumerator = 24;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/films/movie.avi", movie));
    movie.rateNumerator = 25;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/other.avi", movie));

    OpenFile(*form, project);
    EXPECT_DOUBLE_EQ(Shared().ProjectFPS, 24.0);

    // A second title, after the first, whose movie is given by its full path.
    QByteArray twoTitles = HandWrittenProject();
    twoTitles.replace("<MenuTracks", "<Title objectID=\"30\"><MediaSource objectID=\"31\" location=\"" +
                                         (TestProgramFolder() + "/other.avi").toUtf8() + "\"/></Title><MenuTracks");
    OpenFile(*form, WriteProject("films/two.xml", twoTitles));
    EXPECT_DOUBLE_EQ(Shared().ProjectFPS, 25.0);
}

TEST_F(ProjectWindowTest, TheOpenCommandOpensTheChosenFile) {
    ExpectFileDialog(DialogKind::OpenFile, QString());
    form->Toolbar1Button("openXml")->trigger();
    EXPECT_EQ(Project().Tree().Count(), 0);

    const QString path = WriteProject("films/project.xml");
    ExpectFileDialog(DialogKind::OpenFile, path);
    form->Item("mnuOpen")->trigger();
    EXPECT_TRUE(Dialogs().Shown().last().mustExist);
    EXPECT_EQ(Settings().LastFolderUsed, path);
    EXPECT_EQ(Shared().ProjectPath, path);
    SaveWindowPicture(*form, "project_opened");
}
