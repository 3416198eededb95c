#pragma once
// The main window: the project tree on the left, the menu canvas in the middle
// and the property pane, between the command toolbar and the status bar.

#include "mainwindow/NodeHistory.h"
#include "platform/controls.h"
#include "project/CreateUnderWay.h"
#include "properties/ControlsOnDemand.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QMainWindow>

class PictureBox;
class Properties;
class ResizeBorder;
class Ruler;
struct RulerGuides;
class QComboBox;
class QFrame;
class QLabel;
class QAction;
class QMenu;
class QScrollBar;
class QTimer;
class Splitter;
class TextFormat;
class TreeViewWidget;
class frmNewMenu;
class frmProp;
class frmPropMenu;
class frmPropText;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // Creating the window loads it: initialisation, then the start-up.
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The program's title, " ver. " and its version.
    static QString ProgramCaption();

    // A menu item by name; for a member of a control array, with its index (none
    // for an index not in the array). A name that names no item is a slip in the
    // code: a development build stops there, the delivered program gets a stray
    // item that no menu shows.
    QAction* Item(const QString& name) const;
    QAction* Item(const QString& name, int index) const;
    // The members of a menu control array, in index order.
    QList<QAction*> ItemArray(const QString& name) const;
    // A button of Toolbar1 or ToolbarPic by key.
    QAction* Toolbar1Button(const QString& key) const;
    QAction* ToolbarPicButton(const QString& key) const;

    // The client area: the surface every pane, splitter and property window is laid on.
    QWidget* Client() const { return client_; }
    // The canvas's guide lines lineH and lineV and its rulers.
    RulerGuides& Guides() { return *guides_; }
    const RulerGuides& Guides() const { return *guides_; }

    void EnableItems(const bool& Enable);
    void EnableMenuProp(const bool& Enable);

    // The credit of the interface language's translator in the status panel "last".
    // Without a "Creator", the panel keeps its text at start-up; after a switch
    // the text is emptied and the version is not looked at.
    void ShowLanguageCredit(bool afterSwitch = false);
    // One item of mnuLangDef per language file of the program folder.
    void FillLanguageMenu();

    // The File menu's project commands and the recent-files menu.
    void mnuNew_Click();
    void mnuNewWizard_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuClose_Click();
    // File > Normalize: renumbers the project's objectIDs 1 to N.
    void mnuNormalize_Click();
    // Edit > Undo: puts the newest undo snapshot back.
    void mnuUndo_Click();
    void mnuRecent_Click(int Index);
    // Puts a path at the top of mnuRecent.
    void AddFileToRecent(const QString& WhatFile);
    // The paths of mnuRecent, newest first.
    QStringList RecentFiles() const;

    // The commands of the menus and of Toolbar1 (Form1Commands.cpp).
    void Toolbar1_ButtonClick(QAction* Button);
    void mnuOptions_Click();
    void mnuAddTitle_Click();
    void mnuAddLang_Click();
    void mnuAddButton_Click();
    void mnuAddButton2_Click();
    void mnuShowMenuProp_Click();
    void mnuShowButtonProp_Click();
    void mnuMoviesWithMenu_Click();
    void mnuCreateVisualMenuForChapters_Click();
    void mnuSetup_Click();
    void mnuButtonsFromDVDSubEdit_Click();
    void mnuSrt2Divx_Click();
    void mnuHelpHelp_Click();
    void mnuHelpOnTop_Click();
    void mnuCreateLangNick_Click();
    void mnuAbout_Click();
    // Switches the interface language to the one of item Index (Form1Languages.cpp).
    void mnuLangDef_Click(int16_t Index);
    // The relays of two labels' texts.
    void lblMovieInfo_Change();
    void lblWizard_Change();

    // The project checks and the simplified view (Form1ProjectView.cpp).
    void mnuCheck_Click();
    void mnuSimpleMode_Click();
    void mnuExpertMode_Click();
    void tv2_NodeClick(TreeNode* Node);

    // The node dispatcher and the tree's other events (Form1TreeEvents.cpp).
    void TreeView1_NodeClick(TreeNode* Node);
    void mnuPreviusNode_Click();
    void mnuNextNode_Click();
    void TreeView1_Collapse(TreeNode* Node);
    void TreeView1_DblClick();
    void TreeView1_KeyDown(int16_t KeyCode, int16_t Shift);
    void TreeView1_MouseMove(int Button, int Shift, float X, float Y);
    // Opening or creating a project: an empty history, no element in the pane,
    // "Previous node" and "Next node" disabled (the file commands call it through
    // NodeHistoryReset.h).
    void ResetNodeHistory();
    const NodeHistory& History() const { return history_; }

    // The property pane (NodePropertyPane.cpp) and the edits made in it.
    void LoadPropInPic2(TreeNode* Node);
    void UpDateTree(QWidget* Ctl, bool IsMove, bool RefreshProps);
    void Properties1_ValueChanged(int32_t AtLine, QString& OldText, bool& RestoreOldForText);

    // The chapter builder (src/media): the chapters described in the chapter
    // dialog, shown first when ShowDialog is set, else as its controls stand once
    // DialogOK is set. FirstTitleOnly, or a TitleID (the title's objectID, not its
    // movie: two titles may play one movie), fixes the title (with LockAll the
    // all-titles box too). AllTitles is set when all titles were built;
    // ChaptersCreated tells whether the run ended with OK.
    void CreateChaps(bool ShowDialog, bool FirstTitleOnly, const QString& TitleID, bool LockAll, bool& AllTitles,
                     bool& ChaptersCreated);
    void mnuCreateChapters_Click();
    // Features > Refresh Title (src/media): the selected title's tracks, or its
    // chapters, rebuilt from the streams its movie holds now.
    void mnuRefreshTitle_Click();
    // Features > Remove Title, Remove Language Menus and Remove Menu (src/media).
    void mnuRemoveTitle_Click();
    void mnuRemoveLang_Click();
    void mnuRemoveMenu_Click();
    // Tools > One movie with chapters (src/media): a new project from one movie,
    // its chapters and an intro menu from "black.avi" that plays the movie.
    void mnuMovieWithChaps_Click();
    // Adding a menu (src/menus): with ShowDialog the user describes it in the
    // new-menu dialog, without it the fields another part of the program filled
    // are taken. The new menu's objectID; empty when none was made.
    QString AddNewMenu(bool ShowDialog);
    void mnuAddMenu_Click();
    // The new-menu dialog, loaded by its first use since it was last unloaded.
    frmNewMenu& NewMenuDialog();
    // The same, unloading a loaded instance first, so that its fields hold their defaults.
    frmNewMenu& FreshNewMenuDialog();

    // Buttons and menus (src/menus). AddButtonToMenu adds a button to the canvas
    // menu at the rubber band's rectangle (shB) with the default overlay, selects
    // it and returns its objectID; empty when no menu is on the canvas.
    QString AddButtonToMenu();
    // Deletes the selected canvas button, else every button of the multi-selection,
    // and lays the menu out again; nothing without a menu or a selection.
    void DeleteButton();
    // Empties the references to a deleted button in the menu and moves the canvas
    // menu's startingMenuItemID to its last button (or removes it).
    void ParceMenuToRemoveButtonRef(TreeNode* menuNode, const QString& ButtonIDToRemove);
    // Deletes a menu with the media it alone uses, then dispatches the node the tree selects.
    void DeleteMenu(const QString& menuID);
    // Action lists (src/menus). LoadTitlesInForm appends the project's titles to
    // the action-list editor's lstTitles and lists every menu in its lstMenus.
    void LoadTitlesInForm();
    // Gives button butID a new action list of one MenuTransitionAction to menuID,
    // in place of its last Action, and points its selectAction (when it has one) at it.
    void ActionFromButtonToMenu(const QString& butID, const QString& menuID);

    // Menu templates (src/project): the canvas menu saved as a template, and a
    // template's menu made again in the open project.
    void mnuExportToTemplate_Click();
    void mnuInsertTemplate_Click();

    // The ends of the run that do not come from the window's own Exit
    // (Form1End.cpp). ConnectEndRequests connects the signals to end and the
    // session manager's request; the program calls it once, after loading.
    void ConnectEndRequests();
    // A request to end that no one is there to answer (SIGTERM, SIGHUP, SIGINT):
    // the unsaved project goes into an auto-save copy, which the next start
    // names, and the program ends without a question (CloseAndEndEveryLoop). A
    // Create under way is left out of the copy and taken back as the program
    // ends.
    void EndWithUnsavedWorkInACopy();
    // The session manager's request to secure the work before the session ends:
    // with mayAsk the unsaved-change question of Exit, else the unsaved project
    // goes into an auto-save copy. False when the session's end is to be
    // cancelled. What it settles holds only for the end that follows when the
    // session then quits the program (ApplySessionEnd); a session that goes on
    // leaves Exit asking as before.
    bool CommitData(bool mayAsk);
    // Applies the end the session's question settled, as the session quits the
    // program: the next close ends the run so, and the project, should it have
    // changed since (a Create under way then has ended), goes into a copy as
    // well. False when no question was settled, or the run has ended already.
    bool ApplySessionEnd();
    // The end of a run that no one attends: no dialog shown any more, a signal
    // to end ends the process at once (but those that come with the signal that
    // began this end, within its grace), the window closed as end_ says, and
    // every loop ended, so that a Create under way stops and is taken back.
    void CloseAndEndEveryLoop();

    void Form_Resize();
    void lblDiax_MouseDown(int Button, int Shift, float X, float Y);
    void lblDiax_MouseMove(int Button, int Shift, float X, float Y);
    void lblDiax_MouseUp(int Button, int Shift, float X, float Y);
    void lblDiax2_MouseDown(int Button, int Shift, float X, float Y);
    void lblDiax2_MouseMove(int Button, int Shift, float X, float Y);
    void lblDiax2_MouseUp(int Button, int Shift, float X, float Y);

    Toolbar* Toolbar1;
    StatusBar* Status1;
    QFrame* Line1;
    QFrame* Line2;
    TreeViewWidget* TreeView1;  // shows the project tree
    // The simplified view of the project, in the place of TreeView1. Only the
    // development environment shows it, so it is made when first asked for.
    TreeViewWidget* tv2();
    Splitter* lblDiax;
    Splitter* lblDiax2;
    Container* PicCon;  // the design area
    Toolbar* ToolbarPic;
    QLabel* lblOverlayColors;
    PictureBox* Picture1;                   // the page
    ResizeBorder* ResizeBorder1 = nullptr;  // the canvas's selection frame
    QTimer* Timer1;                         // 500 ms while the menu movie plays on the canvas
    Ruler* rullerL;
    Ruler* rullerT;
    Ruler* rullerHide;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    Label* lblMovieInfo;
    QFrame* PicCon2;
    QLabel* lblPropFor;
    Properties* Properties1;
    TextFormat* TextFormat1;
    Label* lblWizard;
    QComboBox* Combo2;  // hidden: the menu-language codes, through MenuLanguageCodes
    // Combo2, filled when first asked for: the options alone read it.
    QComboBox* MenuLanguageCodes();
    QTimer* tmrAutoSave;
    ImageList imlIcons;
    ImageList ImageList1;
    ImageList ImageList2;
    WindowHold<class frmProp> frmProp;
    WindowHold<class frmPropMenu> frmPropMenu;
    WindowHold<class frmPropText> frmPropText;

    // X of the last press on either splitter, in the splitter's own coordinates.
    float DiaxDownX = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys no control took: the canvas's Ctrl+C and Ctrl+V.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutNow();
    void Form_Initialize();
    void Form_Load();
    void Form_Unload(bool& Cancel);
    // Names the auto-save copies that runs which did not end normally left, and
    // takes them for this run.
    void ReportCopiesOfEndedRuns();
    // Tells that the settings file could not be written at the end, and why.
    void ReportUnwrittenSettings(const QString& reason);
    // The settings' part of the main window: taken after they are read, handed
    // back before they are written.
    void ApplySettings();
    void StoreSettings();
    void FillRecentFiles(const QStringList& files);
    void ShowRecentFiles(const QStringList& files);
    void BuildFileCommands();
    void BuildCommands();
    // A command that runs only while the canvas is shown: toggles "buttonAdd".
    void ToggleAddButton();
    void ShowPropertyWindow(QWidget& window);

    void BuildMenus();
    void MakePopupMenus();
    void ConnectPopupCommands();
    QMenu* AddMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = QKeySequence());
    QAction* AddArrayItem(QMenu* menu, const QString& name, int index, const QString& caption);

    void BuildToolbar1();
    void BuildToolbarPic();
    // The canvas toolbar's buttons, laid on it or not yet.
    QList<QAction*> CanvasToolbarButtons() const;
    void LayOnCanvasTools();
    void BuildStatus1();
    void BuildPanes();
    void BuildPropertyWindows();
    void LoadGuideLines();
    void ConnectTreeEvents();
    void ConnectProjectView();
    // Steps of the dispatcher.
    void EnableHistoryItems();
    void ShowHistoryEntry(TreeNode* node);
    void ShowMenuOfNode(TreeNode* menu, TreeNode* node);
    void ShowElementOfNode(TreeNode* node);

    // Steps of the start-up that place controls or fill lists.
    void PlaceCanvasControls();
    void PlaceOverlayColorsLabel();
    void PlaceColumns();
    void FillTreeImages();
    static void FillToolbarImages(Toolbar& toolbar, const QList<QAction*>& buttons, ImageList& list,
                                  const QStringList& extraKeys);
    // frmPropText, frmProp and frmPropMenu, in this order.
    QList<QWidget*> PropertyWindows() const;
    // Keeps the property windows at their distance from the right outer edge.
    void PlacePropertyWindows();

    QWidget* client_;
    TreeViewWidget* simpleView_ = nullptr;
    QHash<QString, QAction*> items_;
    bool popupsMade_ = false;
    mutable QAction* strayItem_ = nullptr;
    // The canvas toolbar's buttons and gaps until they are laid on it.
    QList<QObject*> canvasTools_;
    NodeHistory history_;
    TreeNodeRef PropPaneNode;  // the element the property pane shows
    std::unique_ptr<frmNewMenu> newMenu_;
    std::unique_ptr<RulerGuides> guides_;
    // How the next close ends the run.
    struct RunEnd {
        bool asks = true;          // the unsaved-change question comes first
        bool keepsCopies = false;  // the run's auto-save copies outlive it, for the next start
        bool attended = true;      // someone is there to read a message
    };
    RunEnd end_;
    // Settled by CommitData, for when the session quits: the end, and the
    // project as the user had it then.
    struct SessionEnd {
        RunEnd end;
        NodeTexts settled;
    };
    std::optional<SessionEnd> sessionEnd_;
};

// Tells text in a message box over the main window, with OK alone.
void TellOnMainWindow(Form1& form, const QString& text);
