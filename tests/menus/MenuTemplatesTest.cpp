// Menu templates: the canvas menu exported through the Tools menu and made again
// in another project, and the templates an insertion refuses or reads in part.

#include "canvas/Undo.h"
#include "menus/MenusFixture.h"
#include "menus/MenuTemplates.h"
#include "platform/files.h"
#include "platform/regularfile.h"
#include "project/ExtraInfo.h"
#include "support/FileFaults.h"

#include <functional>
#include <QDir>
#include <QFileInfo>

namespace {

// The editor data and children of menu 10, as the project file and its template hold them.
const QByteArray kMainMenuChildren =
    R"(<!-- <Orvelline Color1="255" Color2="65280" Color3="16711680" frame="7"/> -->)"
    R"(<ButtonMenu objectID="20" overlayID="none" selectAction="" rightAction="30" upAction="50">)"
    R"(<!-- <Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/> -->)"
    R"(<MenuRectangle objectID="21" left="10" top="20" width="100" height="40"/>)"
    R"(<Action objectID="24"><PlayAction objectID="25" titleID="9" mediaObjectID="9"/></Action></ButtonMenu>)"
    R"(<ButtonMenu objectID="30" overlayID="none" selectAction="" leftAction="20" rightAction="40">)"
    R"(<MenuRectangle objectID="31" left="130" top="20" width="100" height="40"/></ButtonMenu>)"
    R"(<ButtonMenu objectID="40" overlayID="none" selectAction="" leftAction="30">)"
    R"(<!-- <Orvelline Shape='*Rect' width='5' Position='0 0 0 0'/> -->)"
    R"(<MenuRectangle objectID="41" left="250" top="20" width="80" height="40"/></ButtonMenu>)"
    R"(<Action objectID="12"><MenuTransitionAction objectID="14" menuID="10"/></Action>)";

// Menu 10 "Main" on "menus\menu1.avi" (track 5, frames 0 to 249) with the
// palette 255/65280/16711680 and frame 7; buttons 20 (an oval, up to button 50
// of menu 60), 30 (no editor data of its own) and 40 (a rectangle of width 5),
// linked 20 -> 30 -> 40 to the right and back to the left.
QByteArray TemplateSourceProject() {
    // The source's location is relative and written with a backslash, while the exported template
    // is expected to name the full path with slashes. Button 50 stands in another menu, so the
    // upAction of button 20 points outside whatever a template of menu 10 contains.
    return R"(<RidUZazadOdorezi objectID="1">)"
           R"(<Media objectID="2"><MenuTracks objectID="3">)"
           R"(<MediaSource objectID="4" mediaType="menuAvi" location="menus\menu1.avi"/>)"
           R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="249" type="video">)"
           R"(<!-- <Orvelline Buttons="3" menuID="10"/> --></MediaTrack>)"
           R"(</MenuTracks></Media>)"
           R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
           R"(<!-- -> Menu Main (title) -->)"
           R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="title" menuName="Main" exitAction="12">)" +
           kMainMenuChildren +
           R"(</DivXMediaMenu>)"
           R"(<DivXMediaMenu objectID="60" backgroundVideoID="5" backgroundAudioID="none" menuType="other" menuName="Other">)"
           R"(<ButtonMenu objectID="50" overlayID="none"><MenuRectangle objectID="51" left="0" top="0" width="9" height="9"/></ButtonMenu>)"
           R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)";
}

// Where the template goes; the project's file name in the program folder is "project.xml".
QString TemplatePath() { return TestProgramFolder() + "/Templates/main.xml"; }

// Runs the export and insert commands through the form's menu items. Both open a file dialog, so
// its answer has to be queued with ExpectTemplateDialog before the item is triggered.
class MenuTemplatesTest : public MenusTest {
protected:
    // The file dialog of a template command, answered with path (or cancelled for an empty one).
    static void ExpectTemplateDialog(DialogKind kind, const QString& path) {
        DialogAnswer answer;
        answer.accepted = !path.isEmpty();
        if (answer.accepted) answer.files = {path};
        Dialogs().Expect(kind, "", answer);
    }

    // Leaves main.xml in the Templates folder and the source project open with menu 10 on the
    // canvas. Tests that need a template on disk or a menu to export start from here.
    void ExportMainMenu() {
        MediaFixture movie;
        // The track runs from frame 0 to 249, which takes a video of 250 frames.
        movie.frames = 250;
        MakeVideo("menus/menu1.avi", movie);
        OpenProject(TemplateSourceProject());
        // The export takes the menu on the canvas, and the click on menu 10 puts it there.
        Click(Element(10));
        ExpectTemplateDialog(DialogKind::SaveFile, TemplatePath());
        form->Item("mnuExportToTemplate")->trigger();
    }

    // A project of one language menu without menus, its LanguageMenus selected.
    void OpenTargetProject() {
        // Cleared before the other project is opened, so that the flag a test reads later does not
        // stem from the project before.
        Shared().FileChanged = false;
        OpenProject(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3"/></Media>)"
                    R"(<LanguageMenus objectID="4" languageCode="de" startingMenuID="none" rootMenuID="none"/>)"
                    R"(</RidUZazadOdorezi>)");
        // The insertion needs a language menu to put the menu into; the command is disabled while
        // the root is selected.
        Click(Element(4));
    }

    // The Insert command with its file dialog answered; then states what follows it.
    void InsertTemplate(const QString& path, const std::function<void()>& then = {}) {
        // Answers are queued in the order the command asks for them: the file dialog first, then
        // the messages that the given function adds, all before the command runs.
        ExpectTemplateDialog(DialogKind::OpenFile, path);
        if (then) then();
        form->Item("mnuInsertTemplate")->trigger();
    }
};

}  // namespace

TEST_F(MenuTemplatesTest, ExportWritesTheMenuWithItsVideoFileAndFrameRange) {
    ExportMainMenu();
    const DialogRequest& dialog = Dialogs().Shown().first();
    EXPECT_EQ(dialog.initDir, TestProgramFolder() + "/Templates");
    EXPECT_EQ(dialog.filter, "*.xml|*.xml");
    EXPECT_TRUE(dialog.overwritePrompt);
    // The ID of track 5 would mean nothing in another project. The template therefore names the
    // video file in backgroundVideoID and carries the frame range of the track as startFrame and
    // endFrame on the menu element. The rest of the menu goes out as it stands in the project, old
    // IDs included.
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(TemplatePath())),
              R"(<DivXMediaMenu objectID="10" startFrame="0" endFrame="249" backgroundVideoID=")" +
                  TestProgramFolder() +
                  R"(/menus/menu1.avi" backgroundAudioID="none" menuType="title" menuName="Main" exitAction="12">)" +
                  QString::fromUtf8(kMainMenuChildren) + "</DivXMediaMenu>");
    // Exporting only reads the project, so it must not mark it as changed.
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MenuTemplatesTest, AnInsertedTemplateMakesTheMenuAgainWithNewObjectIDs) {
    ExportMainMenu();
    OpenTargetProject();
    InsertTemplate(TemplatePath());

    // The menu: name, type, palette and video as before, its own background tracks.
    const QStringList menus = Project().GetAllNodesInNode(Element(4), "DivXMediaMenu");
    ASSERT_EQ(menus.size(), 1);
    const int menu = menus.first().toInt();
    EXPECT_EQ(Canvas().CurrentMenuID, menu);
    EXPECT_EQ(Project().GetPropertyInNode(Element(menu), "menuName"), "Main");
    EXPECT_EQ(Project().GetPropertyInNode(Element(menu), "menuType"), "title");
    // The tag holds the text between the comment marks, including the blank at either end.
    EXPECT_EQ(Element(menu)->Tag(), R"( <Orvelline Color1="255" Color2="65280" Color3="16711680" frame="7"/> )");
    // The way from the menu to its file has two steps: backgroundVideoID names the new track, and
    // that track's mediaSourceID names the new source. Both were made by the insertion, as the
    // target project had an empty MenuTracks.
    const int track = Project().GetPropertyInNode(Element(menu), "backgroundVideoID").toInt();
    EXPECT_EQ(Project().GetPropertyInNode(Element(track), "startFrame"), "0");
    EXPECT_EQ(Project().GetPropertyInNode(Element(track), "endFrame"), "249");
    const int source = Project().GetPropertyInNode(Element(track), "mediaSourceID").toInt();
    EXPECT_EQ(Project().GetPropertyInNode(Element(source), "location"), TestProgramFolder() + "/menus/menu1.avi");

    // The buttons: new IDs at the old rectangles with the old editor data, a
    // button without its own keeping the default one, linked as before.
    const QStringList buttons = Project().GetAllNodesInNode(Element(menu), "ButtonMenu");
    ASSERT_EQ(buttons.size(), 3);
    // The menu is made before its buttons, so their IDs have to be higher than its own.
    for (const QString& id : buttons) EXPECT_GT(id.toInt(), menu);
    const auto value = [](const QString& id, const char* name) {
        return Project().GetPropertyInNode(Element(id.toInt()), name);
    };
    EXPECT_EQ(Element(buttons[0].toInt())->Tag(), " <Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/> ");
    // Button 30 of the template has no editor data, so the record given to a new button stays in
    // place instead of being emptied.
    EXPECT_EQ(ExtraInfoAttr(Element(buttons[1].toInt())->Tag(), "Shape"), "*Rect");
    EXPECT_EQ(ExtraInfoAttr(Element(buttons[1].toInt())->Tag(), "width"), "3") << "AddButtonToMenu's record";
    EXPECT_EQ(Element(buttons[2].toInt())->Tag(), " <Orvelline Shape='*Rect' width='5' Position='0 0 0 0'/> ");
    // Links are carried over from the template's IDs to the new ones: 20 to 30 in the template
    // becomes first to second button here. A link copied as it stands would point to a foreign
    // object or to none.
    EXPECT_EQ(value(buttons[0], "rightAction"), buttons[1]);
    EXPECT_EQ(value(buttons[1], "leftAction"), buttons[0]);
    EXPECT_EQ(value(buttons[1], "rightAction"), buttons[2]);
    EXPECT_EQ(value(buttons[2], "leftAction"), buttons[1]);
    EXPECT_EQ(value(buttons[0], "upAction"), "") << "a link to another menu's button is dropped";
    EXPECT_EQ(value(buttons[0], "selectAction"), "") << "actions are not taken over";
    const TreeNode* rectangle = Element(Project().Get1NodeInNode(Element(buttons[1].toInt()), "MenuRectangle").toInt());
    EXPECT_EQ(QStringList(
                  {Project().GetPropertyInNode(rectangle, "left"), Project().GetPropertyInNode(rectangle, "top"),
                   Project().GetPropertyInNode(rectangle, "width"), Project().GetPropertyInNode(rectangle, "height")}),
              QStringList({"130", "20", "100", "40"}));
    EXPECT_EQ(Canvas().ButtonsCount, 3) << "the menu is laid out again with its buttons";
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(MenuTemplatesTest, OneUndoTakesAnInsertionBackWhenNoMenuWasOnTheCanvas) {
    ExportMainMenu();
    OpenTargetProject();
    const QString before = Xml(1);
    InsertTemplate(TemplatePath());
    ASSERT_GT(Canvas().CurrentMenuID, 0);
    // The menu, its tracks and its three buttons are made in many steps, yet they share one entry
    // on the undo stack. Zero is the position of that entry, as the undo below shows.
    EXPECT_EQ(UndoStack().UndoTop, 0);

    UndoDo(*form);
    // Comparing the whole project shows that the background source and track are taken back along
    // with the menu.
    EXPECT_EQ(Xml(1), before);
    EXPECT_EQ(Canvas().CurrentMenuID, 0) << "the menu laid out by the insertion is gone";
    EXPECT_TRUE(form->PicCon->isHidden());
    EXPECT_EQ(Project().Tree().SelectedItem(), Element(4));
    // Nothing is left to undo, so no part of the insertion was recorded as a step of its own.
    EXPECT_FALSE(form->Item("mnuUndo")->isEnabled());
}

TEST_F(MenuTemplatesTest, AFailedExportLeavesTheOldTemplateAndSaysSo) {
    ExportMainMenu();
    const QByteArray old = ReadTestFile(TemplatePath());
    ASSERT_FALSE(old.isEmpty());

    // An element name cannot contain blanks, so the writing fails on the content while the path
    // itself is good.
    Element(12)->SetText("not a name");  // an element the XML writer refuses
    ExpectTemplateDialog(DialogKind::SaveFile, TemplatePath());
    Dialogs().ExpectMessage("could not be saved");
    form->Item("mnuExportToTemplate")->trigger();
    EXPECT_EQ(ReadTestFile(TemplatePath()), old);

    // The name is put right again, so that the next failure can come from the path alone.
    Element(12)->SetText("Action");
    const QString intoAFile = TemplatePath() + "/inside.xml";  // its folder is a regular file
    ExpectTemplateDialog(DialogKind::SaveFile, intoAFile);
    Dialogs().ExpectMessage("The template could not be saved to\n" + intoAFile);
    form->Item("mnuExportToTemplate")->trigger();

    ExpectTemplateDialog(DialogKind::SaveFile, "");  // Cancel says nothing
    form->Item("mnuExportToTemplate")->trigger();
    // The failed and cancelled exports must leave no file of their own beside the first template.
    EXPECT_EQ(QDir(TestProgramFolder() + "/Templates").entryList(QDir::Files), QStringList{"main.xml"});
}

// A refused export gives the system's reason, and tells of an earlier file left
// unchanged only where there was one: not for a new name, nor a folder's name.
TEST_F(MenuTemplatesTest, ARefusedExportSaysWhyAndTellsOfAnEarlierFileOnlyWhereOneWas) {
    ExportMainMenu();
    const QByteArray old = ReadTestFile(TemplatePath());
    const QString fresh = TestProgramFolder() + "/Templates/new.xml";
    const QString folder = TestProgramFolder() + "/Templates/folder.xml";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The last field is what the message says after the path. The folder case shows that something
    // of the same name is not enough for the remark about an earlier file: it has to be a file.
    const struct {
        const char* what;
        QString path;
        QString told;
    } cases[] = {
        {"an earlier template", TemplatePath(),
         SystemErrorText(EFBIG) + "\n\nAn earlier file there is left unchanged."},
        {"a new name", fresh, SystemErrorText(EFBIG)},
        {"a folder's name", folder, SystemErrorText(EISDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectTemplateDialog(DialogKind::SaveFile, c.path);
        // A queued message is matched by a part of its text, so this only names the path. The
        // exact wording, and with it the absence of the remark on an earlier file, is checked
        // after the command.
        Dialogs().ExpectMessage("The template could not be saved to\n" + c.path);
        {
            // The template is far longer than 100 bytes, so writing it fails with EFBIG. The block
            // ends the limit before anything else is written. For the folder EISDIR is expected
            // even with the limit in force.
            const FileSizeLimit limit(100);
            form->Item("mnuExportToTemplate")->trigger();
        }
        EXPECT_EQ(Dialogs().Shown().last().text, "The template could not be saved to\n" + c.path + "\n\n" + c.told);
    }
    EXPECT_EQ(ReadTestFile(TemplatePath()), old);
    // Hidden files are listed too, so a partly written file under a hidden name would be noticed.
    // The folder folder.xml does not count, as only files are asked for.
    EXPECT_EQ(QDir(TestProgramFolder() + "/Templates").entryList(QDir::Files | QDir::Hidden), QStringList{"main.xml"});
}

// A menu whose template comes to the most a template is read is written and
// inserted again; one a byte larger is not written: the earlier template
// stays, and the message says how large it would be and what to do.
TEST_F(MenuTemplatesTest, ATemplateIsNeverWrittenLargerThanAnInsertionReads) {
    ExportMainMenu();
    const QByteArray earlier = ReadTestFile(TemplatePath());
    // The name, the equals sign, two quotes and the blank in front come to 8 bytes, which the
    // attribute costs before it has any value.
    const qint64 note = QByteArray(R"( note="")").size();  // an attribute of the menu's element
    // The letter p takes one byte in the file and needs no escaping, so each one adds exactly one
    // byte. The earlier template, the 8 bytes and this filling together come to the ceiling.
    const QString filling(kTemplateFileCeiling - earlier.size() - note, 'p');

    // One letter more brings the template to the ceiling plus one byte, the smallest size that has
    // to be refused.
    ASSERT_TRUE(Project().UpdatePropertyInNode(Element(10), "note", filling + 'p', true));
    const QString told = "The template could not be saved to\n" + TemplatePath() + "\n\n" +
                         TooLargeText(kTemplateFileCeiling + 1, kTemplateFileCeiling) +
                         "\n\nThe program inserts no template of that size. Make the menu smaller, for example by "
                         "moving some of its buttons into a menu of their own.\n\nAn earlier file there is left "
                         "unchanged.";
    ExpectTemplateDialog(DialogKind::SaveFile, TemplatePath());
    // The text is expected in full here and compared again below, because a match on a part would
    // let extra sentences pass.
    Dialogs().ExpectMessage(told);
    form->Item("mnuExportToTemplate")->trigger();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().last().text, told);
    EXPECT_EQ(ReadTestFile(TemplatePath()), earlier);
    EXPECT_EQ(QDir(TestProgramFolder() + "/Templates").entryList(QDir::Files | QDir::Hidden), QStringList{"main.xml"});

    // Without the extra letter the template is exactly as large as the ceiling, which is still
    // allowed.
    ASSERT_TRUE(Project().UpdatePropertyInNode(Element(10), "note", filling, false));
    ExpectTemplateDialog(DialogKind::SaveFile, TemplatePath());
    form->Item("mnuExportToTemplate")->trigger();
    // This confirms the sum above: were the file smaller, the test would no longer touch the
    // limit.
    EXPECT_EQ(QFileInfo(TemplatePath()).size(), kTemplateFileCeiling);
    OpenTargetProject();
    // The reading side has to accept the same size, or the program could write a template it
    // cannot insert.
    InsertTemplate(TemplatePath());
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Project().GetAllNodesInNode(Element(4), "DivXMediaMenu").size(), 1);
}

TEST_F(MenuTemplatesTest, ATemplateThatDoesNotParseChangesNothing) {
    OpenTargetProject();
    const QString before = Xml(1);
    // Kept to show that a template which fails to parse uses up no object IDs.
    const int nextObjectID = Project().NextObjectID;
    // The ButtonMenu element is not closed before the end tag of the menu, which makes the text
    // malformed.
    const QString path = WriteProgramFile("broken.xml", "<DivXMediaMenu menuName=\"x\"><ButtonMenu></DivXMediaMenu>");
    InsertTemplate(path, [] { Dialogs().ExpectMessage("Error Code: "); });
    EXPECT_EQ(Dialogs().Shown().last().title, "XML Parse Error");
    EXPECT_EQ(Xml(1), before);
    EXPECT_EQ(Project().NextObjectID, nextObjectID);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MenuTemplatesTest, WithoutTheMenusAttributesTheButtonsGoToTheCanvasMenu) {
    MakeVideo("menus/menu1.avi");
    OpenProject(TemplateSourceProject());
    Click(Element(10));
    // This template has a menuName but no menuType, frame range or background, so no menu is made
    // from it. Its buttons probe the reading of rectangles: the first has garbage, a fraction and
    // a negative width, the second a height of -100, and the third is plain.
    const QString path =
        WriteProgramFile("buttons.xml",
                         "<!-- made by hand --><DivXMediaMenu menuName=\"Only a name\">some text"
                         "<ButtonMenu objectID=\"1\" rightAction=\"2\"><!-- just words -->"
                         "<MenuRectangle left=\"abc\" top=\"4.5\" width=\"-5\" height=\"40\"/></ButtonMenu>"
                         "<ButtonMenu objectID=\"2\" leftAction=\"1\">"
                         "<MenuRectangle left=\"1\" top=\"2\" width=\"3\" height=\"-100\"/></ButtonMenu>"
                         "<ButtonMenu objectID=\"3\" leftAction=\"1\">"
                         "<MenuRectangle left=\"7\" top=\"8\" width=\"9\" height=\"10\"/></ButtonMenu>"
                         "</DivXMediaMenu>");
    // Read before the insertion, since the first button made takes this ID.
    const int first = Project().NextObjectID;
    InsertTemplate(path);

    const QStringList buttons = Project().GetAllNodesInNode(Element(10), "ButtonMenu");
    // The two buttons made lie three IDs apart. A change in the number of objects a button
    // consists of moves the second one, and this number with it.
    const QString made = QString::number(first), second = QString::number(first + 3);
    // New buttons come after those the menu already had, in the order of the template.
    EXPECT_EQ(buttons, QStringList({"20", "30", "40", made, second})) << "-100 makes no button";
    const auto rectangle = [](const QString& button) {
        const TreeNode* node = Element(Project().Get1NodeInNode(Element(button.toInt()), "MenuRectangle").toInt());
        QStringList values;
        for (const char* side : {"left", "top", "width", "height"}) values << Project().GetPropertyInNode(node, side);
        return values.join(' ');
    };
    EXPECT_EQ(rectangle(made), "0 4 -5 40") << "garbage reads 0, halves go to even, other negatives are taken";
    EXPECT_EQ(rectangle(second), "7 8 9 10");
    // Button 3 pointed left to button 1 of the template, so its link now names the ID that button
    // 1 was given.
    EXPECT_EQ(Project().GetPropertyInNode(Element(second.toInt()), "leftAction"), made);
    EXPECT_EQ(Project().GetPropertyInNode(Element(made.toInt()), "rightAction"), "") << "button 2 was not made";
    EXPECT_EQ(ExtraInfoAttr(Element(made.toInt())->Tag(), "Shape"), "*Rect") << "a comment that is no XML is no data";

    // The comment in front of the menu element ends up as the last child of language menu 6, the
    // parent of the canvas menu, and not in the menu.
    const TreeNode* comment = Element(6)->LastChild();
    EXPECT_EQ(comment->Text(), " made by hand ");
    EXPECT_EQ(comment->Image(), "comment");
    // Element keys begin with "k", so a comment cannot be mistaken for an element when nodes are
    // looked up by objectID.
    EXPECT_TRUE(comment->Key().startsWith('c'));
    EXPECT_EQ(comment->Tag(), comment->Text()) << "saving keeps it";
}

TEST_F(MenuTemplatesTest, ARefusedBackgroundStopsTheInsertion) {
    OpenTargetProject();
    const QString before = Xml(1);
    // The template is well formed and has all the attributes of a menu; only the video it names
    // cannot be found.
    const QString path =
        WriteProgramFile("gone.xml",
                         "<DivXMediaMenu menuName=\"M\" menuType=\"title\" startFrame=\"0\" endFrame=\"9\" "
                         "backgroundVideoID=\"/nowhere/gone.avi\"><ButtonMenu objectID=\"1\">"
                         "<MenuRectangle left=\"1\" top=\"2\" width=\"3\" height=\"4\"/></ButtonMenu></DivXMediaMenu>");
    InsertTemplate(path, [] { Dialogs().ExpectMessage("Error geting info for file"); });
    // The button of the template is not made either: without its background the insertion adds
    // nothing, neither a menu nor a track.
    EXPECT_EQ(Xml(1), before);
    EXPECT_EQ(Canvas().CurrentMenuID, 0);
}

TEST_F(MenuTemplatesTest, ALeadingDeclarationLeavesTheMenuWithoutItsEditorData) {
    MakeVideo("menus/menu1.avi");
    OpenTargetProject();
    // Apart from the declaration at its start this is a complete template. Its colours 1, 2 and 3
    // differ from those of a new menu, so the check of Color1 tells whose record the menu ended up
    // with.
    const QString path =
        WriteProgramFile("declared.xml",
                         "<?xml version=\"1.0\"?><DivXMediaMenu menuName=\"M\" menuType=\"audio\" startFrame=\"2\" "
                         "endFrame=\"5\" backgroundVideoID=\"" +
                             TestProgramFolder().toUtf8() +
                             "/menus/menu1.avi\"><!-- <Orvelline Color1=\"1\" Color2=\"2\" Color3=\"3\"/> -->"
                             "</DivXMediaMenu>");
    const int elements = Project().Tree().Counters().elements;
    InsertTemplate(path);
    const QStringList menus = Project().GetAllNodesInNode(Element(4), "DivXMediaMenu");
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(Project().GetPropertyInNode(Element(menus[0].toInt()), "menuType"), "audio");
    EXPECT_EQ(ExtraInfoAttr(Element(menus[0].toInt())->Tag(), "Color1"), "255") << "the new menu's own colours";
    EXPECT_EQ(Project().Tree().Counters().elements, elements + 2);
}

TEST_F(MenuTemplatesTest, InsertingWithoutALanguageMenuOrWithCancelDoesNothing) {
    ExportMainMenu();
    OpenTargetProject();
    Click(Project().Tree().Item(1));  // the root: no canvas menu, no language menu selected
    // The command depends on the selection, so the click on the root alone has to disable it.
    EXPECT_FALSE(Enabled("mnuInsertTemplate"));
    const QString before = Xml(1);
    for (const QString& path : {TemplatePath(), QString()}) {  // chosen, and cancelled
        ExpectTemplateDialog(DialogKind::OpenFile, path);
        // The handler is called directly because its menu item is disabled. It still asks for a
        // file, so the dialog is expected in both rounds, and it has to cope with a missing
        // language menu by itself.
        form->mnuInsertTemplate_Click();
    }
    EXPECT_EQ(Xml(1), before);
    EXPECT_FALSE(Shared().FileChanged);
}
