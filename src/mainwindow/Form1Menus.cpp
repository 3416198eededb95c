// The menus of the main window, with the names the language files address.

#include "mainwindow/Form1.h"

#include "overlays/OverlayMenus.h"
#include "services/LangDoc.h"

#include <QMenu>
#include <QMenuBar>

// Builds the menu bar and, on first demand, the canvas's pop-up menus. AddMenu and AddItem enter
// each action in items_ under its name, which is how the rest of the window finds it to connect,
// check or disable it; many items therefore leave here without a command. Elements of an array
// share one name and are told apart by their "Index" property instead. BuildMenus has to run
// before code that looks up the bar's items, such as BuildFileCommands, while MakePopupMenus does
// its work once and then returns at once.
QMenu* Form1::AddMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    // The name belongs to the menu's action, not to the QMenu, so a lookup gives the action and
    // needs ->menu() to reach the menu itself, as BuildFileCommands does with mnuRecentFiles.
    menu->menuAction()->setObjectName(name);
    items_.insert(name, menu->menuAction());
    return menu;
}

// The name is the key in items_, so two items must not share one: the Edit menu's mnuCopyButtons2
// and the pop-up's mnuCopyButtons are separate entries. An empty shortcut leaves the item without
// a key.
QAction* Form1::AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    items_.insert(name, item);
    return item;
}

// Elements stay out of items_, where one name could not stand for several of them. The caller
// picks the index and has to keep it unique within the array; click handlers read it back from the
// property to learn which element was chosen.
QAction* Form1::AddArrayItem(QMenu* menu, const QString& name, int index, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setProperty("Index", index);
    return item;
}

// The names are fixed points: the language files and the Item lookups in other methods use them,
// so a renamed item loses its text and its command, while a caption here can change freely.
void Form1::BuildMenus() {
    QMenu* file = AddMenu(nullptr, "mnuFile", "File");
    AddItem(file, "mnuNew", "New...", Qt::CTRL | Qt::Key_N);
    AddItem(file, "mnuNewWizard", "New with wizard...", Qt::CTRL | Qt::Key_W);
    AddItem(file, "mnuOpen", "Open...", Qt::CTRL | Qt::Key_O);
    AddItem(file, "mnuClose", "Close");
    file->addSeparator();
    AddItem(file, "mnuSave", "Save", Qt::CTRL | Qt::Key_S);
    AddItem(file, "mnuSaveAs", "Save As...");
    file->addSeparator();
    AddItem(file, "mnuCheck", "Check for errors");
    AddItem(file, "mnuNormalize", "Normalize");
    file->addSeparator();
    QMenu* recent = AddMenu(file, "mnuRecentFiles", "Recent files");
    // Element 0 is the placeholder: ShowRecentFiles hides it once there is a file, and
    // FillRecentFiles disables it when the saved list is empty.
    AddArrayItem(recent, "mnuRecent", 0, "No files");
    file->addSeparator();
    // Exit unloads the window, which runs the shut-down.
    connect(AddItem(file, "mnuExit", "Exit"), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = AddMenu(nullptr, "mnuEdit", "Edit");
    AddItem(edit, "mnuUndo", "Undo", Qt::CTRL | Qt::Key_Z);
    edit->addSeparator();
    AddItem(edit, "mnuCopyButtons2", "Copy button(s)");
    AddItem(edit, "mnuPasteButtons2", "Paste button(s)");
    AddItem(edit, "mnuCopySize2", "Copy buttons size", Qt::Key_F4);
    AddItem(edit, "mnuPasteSize2", "Paste button size", Qt::Key_F5);

    QMenu* view = AddMenu(nullptr, "mnuView", "View");
    AddItem(view, "mnuPreviusNode", "Previous node", Qt::Key_F2);
    AddItem(view, "mnuNextNode", "Next node", Qt::Key_F3);
    view->addSeparator();
    AddItem(view, "mnuViewRullers", "Rulers in menu")->setCheckable(true);
    view->addSeparator();
    AddItem(view, "mnuShowButtonProp", "Button properties");
    AddItem(view, "mnuShowMenuProp", "Menu properties");
    view->addSeparator();
    AddItem(view, "mnuSimpleMode", "Simple mode")->setVisible(false);
    QAction* expert = AddItem(view, "mnuExpertMode", "Expert Mode");
    expert->setCheckable(true);
    // Starts checked to match the project tree being the view in use; ConnectProjectView later
    // puts the item in an exclusive group, after which a click cannot clear the mark.
    expert->setChecked(true);

    QMenu* features = AddMenu(nullptr, "mnuFeatures", "Features");
    AddItem(features, "mnuAddTitle", "Add Titles...", Qt::Key_F6);
    connect(AddItem(features, "mnuRefreshTitle", "Refresh Title"), &QAction::triggered, this,
            &Form1::mnuRefreshTitle_Click);
    connect(AddItem(features, "mnuRemoveTitle", "Remove Title"), &QAction::triggered, this,
            &Form1::mnuRemoveTitle_Click);
    connect(AddItem(features, "mnuCreateChapters", "Create Chapters for Title..."), &QAction::triggered, this,
            &Form1::mnuCreateChapters_Click);
    features->addSeparator();
    AddItem(features, "mnuAddLang", "Add Language Menus...");
    connect(AddItem(features, "mnuRemoveLang", "Remove Language Menus"), &QAction::triggered, this,
            &Form1::mnuRemoveLang_Click);
    features->addSeparator();
    connect(AddItem(features, "mnuAddMenu", "Add Menu...", Qt::Key_F7), &QAction::triggered, this,
            &Form1::mnuAddMenu_Click);
    connect(AddItem(features, "mnuRemoveMenu", "Remove Menu"), &QAction::triggered, this, &Form1::mnuRemoveMenu_Click);
    AddItem(features, "mnuAddButton", "Add Button", Qt::Key_F8);
    AddItem(features, "mnuRemoveButton", "Remove Button", Qt::SHIFT | Qt::Key_F8);
    features->addSeparator();
    AddItem(features, "mnuCreateDivX", "Create DivX", Qt::Key_F12);

    QMenu* tools = AddMenu(nullptr, "mnuTools", "Tools");
    AddItem(tools, "mnuMoviesWithMenu", "Many movies with menu...", Qt::CTRL | Qt::Key_M);
    AddItem(tools, "mnuMovieWithChaps", "One movie with chapters...");
    AddItem(tools, "mnuCreateVisualMenuForChapters", "Menu for chapters with preview...");
    AddItem(tools, "mnuSetup", "Menu for Audio/Subtitles setup...");
    AddItem(tools, "mnuButtonsFromDVDSubEdit", "Buttons from DVDSubEdit...");
    tools->addSeparator();
    connect(AddItem(tools, "mnuInsertTemplate", "Insert menu template..."), &QAction::triggered, this,
            &Form1::mnuInsertTemplate_Click);
    connect(AddItem(tools, "mnuExportToTemplate", "Export menu to template..."), &QAction::triggered, this,
            &Form1::mnuExportToTemplate_Click);
    tools->addSeparator();
    AddItem(tools, "mnuSrt2Divx", "Sub2DivX (Add subtitles)");
    tools->addSeparator();
    AddItem(tools, "mnuOptions", "Options...", Qt::CTRL | Qt::Key_P);

    QMenu* languages = AddMenu(nullptr, "mnuLanguages", "Languages");
    AddItem(languages, "mnuCreateLangNick", "Create new Language...");
    languages->addSeparator();
    // Element 0 is the model for the language items: FillLanguageMenu deletes the others, copies
    // this one's checkable state to each new item and then hides it. Without setCheckable here, no
    // language could show a check mark.
    AddArrayItem(languages, "mnuLangDef", 0, "Default")->setCheckable(true);

    QMenu* help = AddMenu(nullptr, "mnuHelpMain", "Help");
    AddItem(help, "mnuHelpHelp", "Contents...");
    AddItem(help, "mnuHelpOnTop", "Help window is on top")->setCheckable(true);
    help->addSeparator();
    AddItem(help, "mnuAbout", "About...");
}

// The canvas's pop-up menus live under a top-level menu that stays hidden.
// Nothing of them shows before the canvas does, so they are made when first
// asked for by name, with what start-up gives the other menus: their
// language's texts, their commands, the overlays of the disk, and "Paste
// button(s)" disabled.
void Form1::MakePopupMenus() {
    if (popupsMade_) return;
    // Set before the first item is made, so that a call coming back here during the building, say
    // from a lookup by name, returns instead of building the menus twice.
    popupsMade_ = true;
    QMenu* hidden = AddMenu(nullptr, "mnuHidden", "Hidden");
    hidden->menuAction()->setVisible(false);
    QMenu* width = AddMenu(hidden, "mnuOverlayWidth", "OverlayWidth");
    // The index is the width itself, so this array starts at 1 and has no element 0.
    for (int w = 1; w <= 7; ++w) AddArrayItem(width, "mnuOverlayWidthValue", w, QString::number(w));
    QMenu* buttonMenu = AddMenu(hidden, "mnuButtonMenu", "ButtonMenu");
    QMenu* overlays = AddMenu(buttonMenu, "mnuOverlays", "Overlays");
    AddItem(overlays, "mnuOverlayText", "Text");
    AddItem(overlays, "mnuShape1", "Shape1");
    AddItem(overlays, "mnuOverlayOval", "Oval");
    AddItem(overlays, "mnuOverlayRect", "Rectangle");
    AddItem(overlays, "mnuOverlayFromPic", "* Create from picture *");
    overlays->addSeparator()->setObjectName("mnuSep55");
    for (int n = 1; n <= 7; ++n) {
        const QString number = QString::number(n);
        // Each folder gets its own array, its number being part of the name: n = 3 makes the
        // submenu mnuoverlaysFolder3 holding element 0 of mnuOverlaysInFolder3. The small "o" in
        // mnuoverlaysFolder counts in a lookup.
        QMenu* folder = AddMenu(overlays, "mnuoverlaysFolder" + number, "overlaysFolder" + number);
        AddArrayItem(folder, "mnuOverlaysInFolder" + number, 0, "anOverlayFolder" + number);
    }
    AddArrayItem(overlays, "mnuOverlay", 0, "anOverlay");
    buttonMenu->addSeparator();
    QMenu* align = AddMenu(buttonMenu, "mnuAlign", "Align");
    AddItem(align, "mnuAlignLeft", "Left");
    AddItem(align, "mnuAlignTop", "Top");
    AddItem(align, "mnuAlignRight", "Right");
    AddItem(align, "mnuAlignBottom", "Bottom");
    QMenu* size = AddMenu(buttonMenu, "mnuSize", "Make same size");
    AddItem(size, "mnuSizeWidth", "Width");
    AddItem(size, "mnuSizeHeight", "Height");
    AddItem(size, "mnuSizeBoth", "Both");
    AddItem(buttonMenu, "mnuCopyButtons", "Copy button(s)", Qt::CTRL | Qt::Key_C);
    AddItem(buttonMenu, "mnuPasteButtons", "Paste button(s)", Qt::CTRL | Qt::Key_V);
    AddItem(buttonMenu, "mnuCopySize", "Copy button size");
    AddItem(buttonMenu, "mnuPasteSize", "Paste button size");
    // The keys here and in the next caption are plain text. The real shortcuts sit on mnuAddButton
    // and mnuRemoveButton in the Features menu; setting them here as well could make the keys
    // ambiguous to Qt, which then triggers neither action.
    AddItem(buttonMenu, "mnuAddButton2", "Add button (F8)");
    AddItem(buttonMenu, "mnuRemoveButton2", "Remove button (Shift+F8)");
    AddItem(buttonMenu, "mnuResetOverlayPos", "Reset overlay position");
    // These calls follow the last AddItem because texts and commands can only reach items that
    // exist. FillOverlayMenus comes after the texts, so what it puts in the menus is not run
    // through this language pass.
    LoadTextForDesign(*this, *hidden);
    Item("mnuPasteButtons")->setEnabled(false);
    ConnectPopupCommands();
    FillOverlayMenus(*this);
}
