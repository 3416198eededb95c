/*
 * Starts the main window through the fixture and compares what start-up has built with fixed
 * expectations: menu items, toolbar buttons, picture lists, property windows, and the texts taken
 * from language files. Most tests begin with Start() and then look controls up by name or key,
 * because language files and the rest of the program address them that way too. Files that
 * start-up is to find have to be written before Start(). One test reads the program's own sources
 * and checks the menu names found there against the running window. The credit line for a
 * translation is tested as a plain function without a window, and one test saves pictures without
 * comparing them.
 */
#include "Form1Fixture.h"

#include "helpviewer/TextFormat.h"
#include "mainwindow/LanguageCredit.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/Module1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Every menu-item name ("mnu" and more) written out in the sources, leaving out
// the beginnings of numbered names and the help viewer's own menus.
QStringList MenuItemNamesInSources() {
    // Left out: a text joined with a number ("mnuX" + n) or kept as a prefix (kXPrefix = "mnuX").
    const QRegularExpression literal(QStringLiteral("\"(mnu\\w+)\"(?!\\)?\\s*\\+)"));
    // A line that defines a prefix constant is dropped as a whole, since the text on it is only
    // the beginning of a name and would be reported as a missing item.
    const QRegularExpression prefix(QStringLiteral("Prefix\\s*="));
    QStringList names;
    // The folder comes from a macro that has to expand to a string literal at build time, so the
    // scan reads the sources on disk and not anything built into the test.
    QDirIterator files(QStringLiteral(ORVELLINE_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The help viewer and the generator windows have menu items of their own.
        if (path.contains("/helpviewer/") || path.contains("/generators/")) continue;
        // A file that can't be opened adds no names and raises no error here; the minimum count in
        // the calling test notices when far too little was read.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Working line by line keeps the prefix rule from dropping more than its own line. It also
        // means that a plus sign counts as joining only when it stands on the same line as the
        // name.
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
            if (line.contains(prefix)) continue;
            // One line can hold several names, so all matches are taken. Group 1 is the name
            // without its quotes: "mnuSave" gives mnuSave, while "mnuRecent" + n gives nothing.
            for (const QRegularExpressionMatch& match : literal.globalMatch(line)) names << match.captured(1);
        }
    }
    // The same item is named in many places. With duplicates gone, the caller's count is one of
    // distinct names and a missing item is reported once.
    names.removeDuplicates();
    return names;
}

// Menu commands that must be disabled while no project is open. A command that needs a project
// belongs in this list, or the start-up test won't cover it.
const QStringList kProjectCommands = {"mnuClose",      "mnuSave",         "mnuSaveAs",         "mnuNormalize",
                                      "mnuCheck",      "mnuAddTitle",     "mnuRefreshTitle",   "mnuAddLang",
                                      "mnuAddMenu",    "mnuAddButton",    "mnuRemoveTitle",    "mnuRemoveLang",
                                      "mnuRemoveMenu", "mnuRemoveButton", "mnuCreateChapters", "mnuCreateDivX"};
// The toolbar's counterpart of the list above, given as button keys and not as menu names.
const QStringList kProjectButtons = {"addLang", "addMenu", "addTitle", "save", "saveAs", "DivX"};

// One expected menu item: the object name it is found by, its exact caption, and its shortcut in
// the text form that QKeySequence parses.
struct NamedItem {
    const char* name;
    const char* caption;
    const char* shortcut;
};

}  // namespace

// Start() runs here without any language file written by the test, so the captions compared are
// the built-in ones. Names are compared as they stand, odd spellings included, because a language
// file finds an item by exactly that name; correcting one here and in the program would cut
// existing translations off.
TEST_F(Form1Test, MenuItemsCarryTheNamesCaptionsAndShortcutsTheLanguageFilesAddress) {
    auto form = Start();
    const NamedItem items[] = {
        {"mnuNew", "New...", "Ctrl+N"},
        {"mnuNewWizard", "New with wizard...", "Ctrl+W"},
        {"mnuOpen", "Open...", "Ctrl+O"},
        {"mnuClose", "Close", ""},
        {"mnuSave", "Save", "Ctrl+S"},
        {"mnuSaveAs", "Save As...", ""},
        {"mnuCheck", "Check for errors", ""},
        {"mnuNormalize", "Normalize", ""},
        {"mnuRecentFiles", "Recent files", ""},
        {"mnuExit", "Exit", ""},
        {"mnuUndo", "Undo", "Ctrl+Z"},
        {"mnuCopyButtons2", "Copy button(s)", ""},
        {"mnuPasteButtons2", "Paste button(s)", ""},
        {"mnuCopySize2", "Copy buttons size", "F4"},
        {"mnuPasteSize2", "Paste button size", "F5"},
        {"mnuPreviusNode", "Previous node", "F2"},
        {"mnuNextNode", "Next node", "F3"},
        {"mnuViewRullers", "Rulers in menu", ""},
        {"mnuShowButtonProp", "Button properties", ""},
        {"mnuShowMenuProp", "Menu properties", ""},
        {"mnuSimpleMode", "Simple mode", ""},
        {"mnuExpertMode", "Expert Mode", ""},
        {"mnuFeatures", "Features", ""},
        {"mnuAddTitle", "Add Titles...", "F6"},
        {"mnuRefreshTitle", "Refresh Title", ""},
        {"mnuRemoveTitle", "Remove Title", ""},
        {"mnuCreateChapters", "Create Chapters for Title...", ""},
        {"mnuAddLang", "Add Language Menus...", ""},
        {"mnuRemoveLang", "Remove Language Menus", ""},
        {"mnuAddMenu", "Add Menu...", "F7"},
        {"mnuRemoveMenu", "Remove Menu", ""},
        {"mnuAddButton", "Add Button", "F8"},
        {"mnuRemoveButton", "Remove Button", "Shift+F8"},
        {"mnuCreateDivX", "Create DivX", "F12"},
        {"mnuMoviesWithMenu", "Many movies with menu...", "Ctrl+M"},
        {"mnuMovieWithChaps", "One movie with chapters...", ""},
        {"mnuCreateVisualMenuForChapters", "Menu for chapters with preview...", ""},
        {"mnuSetup", "Menu for Audio/Subtitles setup...", ""},
        {"mnuButtonsFromDVDSubEdit", "Buttons from DVDSubEdit...", ""},
        {"mnuInsertTemplate", "Insert menu template...", ""},
        {"mnuExportToTemplate", "Export menu to template...", ""},
        {"mnuSrt2Divx", "Sub2DivX (Add subtitles)", ""},
        {"mnuOptions", "Options...", "Ctrl+P"},
        {"mnuLanguages", "Languages", ""},
        {"mnuCreateLangNick", "Create new Language...", ""},
        {"mnuHelpHelp", "Contents...", ""},
        {"mnuHelpOnTop", "Help window is on top", ""},
        {"mnuAbout", "About...", ""},
        {"mnuHidden", "Hidden", ""},
        {"mnuOverlayWidth", "OverlayWidth", ""},
        {"mnuButtonMenu", "ButtonMenu", ""},
        {"mnuOverlays", "Overlays", ""},
        {"mnuOverlayText", "Text", ""},
        {"mnuShape1", "Shape1", ""},
        {"mnuOverlayOval", "Oval", ""},
        {"mnuOverlayRect", "Rectangle", ""},
        {"mnuOverlayFromPic", "* Create from picture *", ""},
        {"mnuoverlaysFolder1", "overlaysFolder1", ""},
        {"mnuoverlaysFolder7", "overlaysFolder7", ""},
        {"mnuAlign", "Align", ""},
        {"mnuAlignLeft", "Left", ""},
        {"mnuAlignBottom", "Bottom", ""},
        {"mnuSize", "Make same size", ""},
        {"mnuSizeBoth", "Both", ""},
        {"mnuCopyButtons", "Copy button(s)", "Ctrl+C"},
        {"mnuPasteButtons", "Paste button(s)", "Ctrl+V"},
        {"mnuCopySize", "Copy button size", ""},
        {"mnuPasteSize", "Paste button size", ""},
        {"mnuAddButton2", "Add button (F8)", ""},
        {"mnuRemoveButton2", "Remove button (Shift+F8)", ""},
        {"mnuResetOverlayPos", "Reset overlay position", ""},
    };
    // The canvas's pop-up menus are made when first asked for, as the canvas
    // asks for one to pop it up.
    form->Item("mnuButtonMenu")->menu()->popup(QPoint());
    // The lookup goes through findChild and not through Item(), which in a delivered build hands
    // back an action even for an unknown name and so would hide a missing item. A null result ends
    // the test at once, as the lines after it use the pointer.
    for (const NamedItem& item : items) {
        QAction* action = form->findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.caption) << item.name;
        // Both sides are compared as key sequences, so the spelling of the shortcut text plays no
        // part in the result.
        EXPECT_EQ(action->shortcut(), QKeySequence(item.shortcut)) << item.name;
    }
    // Numbered items share one name and differ in their index, so they are counted as an array or
    // fetched with name and index instead of standing in the table above.
    EXPECT_EQ(form->ItemArray("mnuOverlayWidthValue").size(), 7);
    EXPECT_EQ(form->Item("mnuOverlaysInFolder7", 0)->text(), "anOverlayFolder7");
    EXPECT_EQ(form->Item("mnuOverlay", 0)->text(), "No overlays") << "filled at start-up from no overlays folder";
    EXPECT_EQ(form->Item("mnuRecent", 0)->text(), "No files");
}

// Pins down the window before any project is opened. Commands are split into those that need a
// project or a selection, which start disabled, and those that work at once.
TEST_F(Form1Test, StartsInTheEmptyState) {
    auto form = Start();
    EXPECT_EQ(form->windowTitle(), "Orvelline ver. 4.2.0");
    for (const QString& name : kProjectCommands) EXPECT_FALSE(form->Item(name)->isEnabled()) << qPrintable(name);
    // The overlay switch is added here and not to the shared list because it is tested for one
    // thing more: it is disabled like the others but must also be checkable.
    for (const QString& key : kProjectButtons + QStringList{"NoCreateOverlays"})
        EXPECT_FALSE(form->Toolbar1Button(key)->isEnabled()) << qPrintable(key);
    EXPECT_TRUE(form->Toolbar1Button("NoCreateOverlays")->isCheckable());
    for (const char* key : {"newXml", "openXml", "options", "help"})
        EXPECT_TRUE(form->Toolbar1Button(key)->isEnabled());
    for (const char* name : {"mnuUndo", "mnuPasteButtons", "mnuPasteButtons2", "mnuCopyButtons2", "mnuCopySize2",
                             "mnuPasteSize2", "mnuPreviusNode", "mnuNextNode", "mnuShowButtonProp", "mnuShowMenuProp",
                             "mnuInsertTemplate", "mnuExportToTemplate", "mnuViewRullers"})
        EXPECT_FALSE(form->Item(name)->isEnabled()) << qPrintable(name);
    // mnuCopyButtons, mnuCopySize and mnuPasteSize start enabled although their counterparts
    // ending in 2 were just found disabled. They are separate actions, so enabling one of a pair
    // says nothing about the other.
    for (const char* name : {"mnuNew", "mnuOpen", "mnuExit", "mnuCopyButtons", "mnuCopySize", "mnuPasteSize"})
        EXPECT_TRUE(form->Item(name)->isEnabled()) << qPrintable(name);
    // Checked and disabled at the same time: the rulers count as switched on from the start, with
    // the size below, though the command can't be used yet.
    EXPECT_TRUE(form->Item("mnuViewRullers")->isChecked());
    EXPECT_EQ(Settings().RulerSize, 27);
    EXPECT_FALSE(form->Item("mnuHidden")->isVisible());
    EXPECT_EQ(Canvas().MenuColor1, 255);
    EXPECT_EQ(Canvas().MenuColor2, 65535);
    EXPECT_EQ(Canvas().MenuColor3, 16777215);
    EXPECT_EQ(form->Properties1->MiddleWidth(), 150);

    // The element type is spelled out because the list mixes pointers to different widget classes,
    // and a bare braced list can't deduce one common type from them.
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->frmPropMenu->Properties1, form->frmPropMenu->Command1, form->frmPropMenu->Command2,
             form->frmPropMenu->cmdAddMenuAction, form->frmPropMenu->cmdRemoveMenuAction, form->frmPropMenu->lstEnter,
             form->frmPropMenu->lstExit, form->frmPropMenu->Label1, form->frmPropMenu->Label2,
             form->frmProp->Properties1, form->frmProp->lstButtonActions, form->frmProp->cmdAddButtonAction,
             form->frmProp->cmdRemoveButtonAction})
        EXPECT_FALSE(control->isEnabled()) << qPrintable(control->objectName());
    // The three property windows live inside the main window's client area and are not top-level
    // windows. isHidden() asks for the widget's own state, so the check can't pass merely because
    // a parent isn't shown.
    for (QWidget* window : std::initializer_list<QWidget*>{form->frmProp, form->frmPropMenu, form->frmPropText}) {
        EXPECT_EQ(window->parentWidget(), form->Client()) << qPrintable(window->objectName());
        EXPECT_FALSE(window->isWindow());
        EXPECT_TRUE(window->isHidden());
    }
    StatusPanel* last = form->Status1->Panel("last");
    // Has to stop the test on null, since the two checks after it use the panel.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Text(), "");
    EXPECT_FALSE(last->HasPicture());
    ASSERT_NE(form->Status1->Panel("menu"), nullptr);
}

// The 25 keys listed here and the size of 25 asked of both trees belong together: a new tree
// picture needs a key in this list and a higher number below, otherwise one of the two checks
// fails or the picture goes untested.
TEST_F(Form1Test, ImageListsHoldOnePictureForEveryKey) {
    auto form = Start();
    for (const char* key : {"divx",      "action",    "menu",     "button",     "media",    "movie",      "movielink",
                            "audiolink", "sublink",   "menurect", "menutracks", "menulang", "transtable", "translookup",
                            "trans",     "chapter",   "prop",     "objectid",   "comment",  "node",       "text",
                            "procinstr", "attribute", "comment2", "help"})
        EXPECT_FALSE(form->imlIcons.Icon(key).isNull()) << key;
    for (TreeViewWidget* tree : {form->TreeView1, form->tv2()}) EXPECT_EQ(tree->ImageList().size(), 25);
    EXPECT_EQ(form->ImageList2.ImageSize(), 16);
    EXPECT_EQ(form->ImageList2.Count(), 11);
    // Toolbar actions without an object name are passed over; those that have one must carry a
    // picture.
    for (QAction* button : form->Toolbar1->actions()) {
        if (button->objectName().isEmpty()) continue;
        EXPECT_FALSE(button->icon().isNull()) << qPrintable(button->objectName());
    }
    EXPECT_EQ(form->ImageList1.Count(), 16);  // fifteen buttons and "pause"
    EXPECT_TRUE(form->ImageList1.Contains("pause"));
    EXPECT_FALSE(form->ImageList1.Contains("plColors"));
    // Play is a plain push button, while lock keeps its state when pressed.
    EXPECT_FALSE(form->ToolbarPicButton("play")->isCheckable());
    EXPECT_TRUE(form->ToolbarPicButton("lock")->isCheckable());
}

TEST_F(Form1Test, LanguageMenuListsTheLanguageFiles) {
    // Written before Start(), since the menu is filled while the window starts. Two of the four
    // names must not appear: the one with a further ending after .xml, and notes.xml, which lacks
    // the program's part of the name.
    for (const char* name :
         {"English.Orvelline.exe.xml", "Deutsch.Orvelline.exe.xml", "Deutsch.Orvelline.exe.xml.New", "notes.xml"})
        WriteProgramFile(name);
    auto form = Start();
    QStringList captions;
    for (QAction* item : form->ItemArray("mnuLangDef")) {
        // Index 0 is the hidden first element of the item array and stands for no language; the
        // last check of this test confirms that it stays invisible.
        if (item->property("Index").toInt() == 0) continue;
        captions << item->text();
        EXPECT_TRUE(item->isVisible());
    }
    // Sorting makes the result independent of the order in which the folder lists its files.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Deutsch", "English"}));
    EXPECT_FALSE(form->Item("mnuLangDef", 0)->isVisible());
}

// A version that is given and differs from 4.2.0 marks the translation as outdated; a missing one
// does not. The comparison is exact, so "4.2" counts as different. Without a translator the
// version still appears, in brackets after a space.
TEST(LanguageCredit, NamesTheTranslatorAndWarnsOfAnotherVersion) {
    const std::optional<QString> none;
    struct Case {
        std::optional<QString> creator;
        std::optional<QString> version;
        QString text;
        bool outdated;
    } cases[] = {
        {"Ann", "4.2.0", "Language by Ann (4.2.0)", false},
        {"Ann", "4.1.0", "Language by Ann (4.1.0)", true},
        {"Ann", "4.2", "Language by Ann (4.2)", true},
        {"Ann", none, "Language by Ann", false},
        {none, "4.2.0", " (4.2.0)", false},
        {none, none, "", false},
    };
    for (const Case& c : cases) {
        const LanguageCreditText credit = LanguageCredit("", c.creator, c.version);
        EXPECT_EQ(credit.text, c.text);
        EXPECT_EQ(credit.outdated, c.outdated) << qPrintable(c.text);
    }
}

// Makes pictures for a person to look at and contains no expectations of its own, so a changed
// layout doesn't fail here.
TEST_F(Form1Test, ScreenshotsOfTheWindowAndItsMenus) {
    auto form = Start();
    SaveWindowPicture(*form, "Form1_empty");
    for (QAction* top : form->menuBar()->actions()) {
        if (!top->menu()) continue;
        // popup() returns at once, so the picture can be taken while the menu is open; exec()
        // would wait for a choice that nobody makes.
        top->menu()->popup(QPoint(0, 0));
        ProcessPendingEvents();
        SaveWindowPicture(*top->menu(), "Form1_menu_" + top->objectName());
        top->menu()->hide();
    }
    // The tag "-1" marks the pane that is in use, the same mark a click on a tree node sets. It is
    // set by hand here because no project is open, and Form_Resize() is called afterwards so that
    // the layout takes it up.
    SetControlTag(*form->PicCon, "-1");
    form->Form_Resize();
    SaveWindowPicture(*form, "Form1_canvas");
    // The canvas gives up its mark before the property pane receives it, so the two panes are
    // never both marked when the window is laid out again.
    SetControlTag(*form->PicCon, "");
    SetControlTag(*form->PicCon2, "-1");
    form->Properties1->AddLine("objectID", "6");
    form->TextFormat1->SetText("Help of the selected element");
    form->Form_Resize();
    SaveWindowPicture(*form, "Form1_propertypane");
}

// Menu items are addressed by their name, toolbar buttons by their position:
// Toolbar1_3_ToolTipText reaches the button whose key is "save". Moving that button on the toolbar
// would therefore send the text to another one.
TEST_F(Form1Test, LanguageFileTextsReachMenusAndToolbarButtonsByName) {
    WriteProgramFile("English.Orvelline.exe.xml",
                     "<Language><Form1_Design Form1=\"ignored\" mnuSave=\"Sichern\" mnuFeatures=\"Funktionen\""
                     " mnuPreviusNode=\"Voriger Knoten\" Toolbar1_3_ToolTipText=\"Sichern\"/></Language>");
    auto form = Start();
    EXPECT_EQ(form->Item("mnuSave")->text(), "Sichern");
    EXPECT_EQ(form->Item("mnuFeatures")->text(), "Funktionen");
    EXPECT_EQ(form->Item("mnuPreviusNode")->text(), "Voriger Knoten");
    EXPECT_EQ(form->Toolbar1Button("save")->toolTip(), "Sichern");
    EXPECT_EQ(form->windowTitle(), "Orvelline ver. 4.2.0");  // start-up sets the caption after the texts
}

// A mistyped name would stop a development build and do nothing in the delivered program.
TEST_F(Form1Test, EveryMenuItemTheCodeNamesExists) {
    auto form = Start();
    const QStringList names = MenuItemNamesInSources();
    // Guards the loop below against passing on nothing: a wrong source folder or an expression
    // that no longer matches would leave the list short or empty.
    EXPECT_GT(names.size(), 60);
    form->Item("mnuButtonMenu");  // the pop-up menus, made when first asked for
    for (const QString& name : names)
        EXPECT_TRUE(form->findChild<QAction*>(name)) << name.toStdString() << " names no menu item";
    // A development build stops at an unknown name, so the rest can run only in a delivered one.
    // There Item() must return an action that can be used without harm but is attached to no menu.
    if (InIDE()) return;
    QAction* stray = form->Item("mnuNoSuchItem");
    ASSERT_NE(stray, nullptr);
    EXPECT_TRUE(stray->associatedObjects().isEmpty()) << "no menu shows it";
}
