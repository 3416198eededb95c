/*
 * Builds the title-menu window, fills it with its starting values and keeps track of the program's
 * one instance. The constructor hands the base class the parameters from TitleParams, then builds
 * menus, toolbar and page in that order and ends with Form_Load, which needs the controls of all
 * three. The frame picture's path is kept as the tag of mnuShape, so FramePicturePath,
 * LoadFramePicture and Form_Load share it there. LoadPreviewMenu, LoadedPreviewMenu and
 * UnloadPreviewMenu work through one static pointer, which the destructor clears.
 */
#include "generators/titlemenu/frmPreviewMenu.h"

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/PictureButtons.h"
#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"
#include "services/LangDoc.h"

#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kWindow = QStringLiteral("frmPreviewMenu");
constexpr int kToolbarHeight = 28;
constexpr int kClientWidth = 747;
constexpr int kClientHeight = 467;
// The tool labels' gap before "Create...": 270 twips.
constexpr int kCreateGap = 18;

// A QPointer becomes null by itself when the main window, as owner, deletes the window, so no
// dangling pointer stays behind.
QPointer<frmPreviewMenu>& PreviewMenuWindow() {
    static QPointer<frmPreviewMenu> instance;
    return instance;
}

// Called while the base class is being constructed, so it must not touch the window's controls or
// members. SoundMessage joins two messages with a line break.
PageEditorParams TitleParams() {
    PageEditorParams params;
    params.WindowName = kWindow;
    params.Section = QStringLiteral("TitleMenu");
    params.MenuName = QStringLiteral("Title ");
    params.UseFourColors = false;
    params.HelpContext = 5;
    params.SoundMessage =
        GetMsg(kWindow, 3,
               QStringLiteral("You can use sound to menu only if you use the VistualDubMod. Please go to dialog")) +
        QStringLiteral("\r\n") +
        GetMsg(kWindow, 4,
               QStringLiteral("Options - Menus tab and under \"Method to convert picture to valid menu\" select the "
                              "\"Use VirtualDubMod\""));
    params.PictureMessage = GetMsg(kWindow, 5, QStringLiteral("The picture can not be loaded: "));
    params.OtherButtonsCaption = QStringLiteral("Other Buttons");
    params.ShadowColorFromShadow = false;
    params.DropsSelectionOnPress = true;
    return params;
}

}  // namespace

// BuildMenus must come first: BuildToolbar passes mnuButton and mnuMenu to the DesignerBar.
frmPreviewMenu::frmPreviewMenu(Form1& mainWindow)
    : PagedButtonsWindow(mainWindow, kWindow, QStringLiteral("Preview/Edit/Create menu"), TitleParams()) {
    BuildMenus();
    BuildToolbar();
    BuildPage();
    Form_Load();
}

// QPointer would clear itself only in QObject's destructor. Clearing it here means that
// LoadedPreviewMenu already returns nullptr while the base classes are torn down.
frmPreviewMenu::~frmPreviewMenu() {
    if (PreviewMenuWindow() == this) PreviewMenuWindow() = nullptr;
}

void frmPreviewMenu::BuildToolbar() {
    BuildToolbar1(kToolbarHeight);
    Bar = new DesignerBar(*Toolbar1, {mnuButton, mnuMenu}, [this] { Command1_Click(); });
    Option1 = Placed(new QRadioButton(QStringLiteral("6/page"), Toolbar1), "Option1", {200, 4, 70, 20});
    Option2 = Placed(new QRadioButton(QStringLiteral("8/page"), Toolbar1), "Option2", {270, 4, 70, 20});
    // Must agree with ChaptersPerPage, which Form_Load sets to 8.
    Option2->setChecked(true);
    cmdBef = Placed(new QPushButton(QStringLiteral("<<"), Toolbar1), "cmdBef", {346, 3, 28, 22});
    cmdBef->setToolTip(QStringLiteral("Previus page"));
    Label8 = Placed(new LabelEx(Toolbar1), "Label8", {376, 6, 44, 18});
    Label8->SetAlignment(2);
    Label8->SetCaption(QStringLiteral("1/?"));
    cmdNext = Placed(new QPushButton(QStringLiteral(">>"), Toolbar1), "cmdNext", {422, 3, 28, 22});
    cmdNext->setToolTip(QStringLiteral("Next page"));
    Check1 = Placed(new QCheckBox(QStringLiteral("Same size"), Toolbar1), "Check1", {460, 4, 90, 20});
    Check1->setToolTip(QStringLiteral("Resizing a button affect all buttons"));
    Check1->setChecked(true);
    Command2 = Placed(new QPushButton(QStringLiteral("?"), Toolbar1), "Command2", {556, 3, 24, 22});
    Command2->setToolTip(QStringLiteral("Help"));
    Command1 = Named(new QPushButton(QStringLiteral("Create"), this), "Command1");
    Command1->hide();

    ConnectToolbar();
    connect(Command2, &QPushButton::clicked, Editor, &PageEditor::mnuHelp_Click);
}

void frmPreviewMenu::BuildPage() {
    PictureBox* canvas = Editor->PicCon;
    // Assigns only the PageHeadings part of the window and leaves its other members alone.
    // GroupPageHeadings reads that part, so it has to follow.
    static_cast<PageHeadings&>(*this) = NewPageHeadings(*canvas, QStringLiteral("Select movie to watch"),
                                                        {.title = {210, 16, 300, 33},
                                                         .previous = {40, 340, 60, 29},
                                                         .next = {620, 340, 60, 29},
                                                         .main = {296, 350, 128, 29}});
    GroupPageHeadings(*Editor, *this, {});

    // The templates: 2535 x 1455 twips.
    Label4 << NewButtonTemplate(*canvas, "Label4", {169, 97});
    // Element 0 of Picture1, the partner of Label4's element 0. At 15 twips a pixel, 2535 x 1455
    // twips give 169 x 97. Both lists must grow together, because one index stands for the same
    // movie in both.
    auto* holder = Indexed(new PictureBox(canvas), "Picture1", 0);
    holder->SetSize(169, 97);
    holder->hide();
    Picture1 << holder;
    ResizeBorder1 = NewButtonFrame(*canvas, *this);

    PictureP = Named(new PictureBox(canvas), "PictureP");
    PictureP->hide();
    BuildOkAndMessagePanel(QString());
}

void frmPreviewMenu::BuildMenus() {
    BuildWindowMenus([this] { mnuShape_Click(); });
    mnuSameSize->setChecked(true);
}

void frmPreviewMenu::Form_Load() {
    resize(kClientWidth, kClientHeight);
    LayOutPage();
    PictureBox* canvas = Editor->PicCon;
    // Needs the canvas width that LayOutPage has settled. With a canvas 720 wide and a title 300
    // wide, the title starts at (720 - 300) / 2 = 210.
    Label1->move((canvas->width() - Label1->width()) / 2, Label1->y());
    Editor->ResizeBorder2->SetToControl(Label1);
    Editor->ResizeBorder2->hide();
    MenuBaseName() = QStringLiteral("Title ");
    // The gradient's start colours are the page state's own.
    NumOfChapters = 0;
    ChaptersPerPage = 8;
    CurrentPage = 1;
    const QString frames = JoinPath(AppPath(), QStringLiteral("frames")) + QLatin1Char('/');
    // The tag starts as the bare folder. LoadFramePicture replaces it with the file's path once
    // the picture is taken; if the file is missing or holds no picture, FramePicturePath keeps
    // returning the folder and loading goes on.
    SetControlTag(*mnuShape, frames);
    const QString frame = frames + QStringLiteral("DVD_Button_2.gif");
    if (!FileExists(frame))
        MsgBox(GetMsg(kWindow, 2, QStringLiteral("File to use as border for chapter preview not found.")), vbOKOnly,
               QString(), this);
    else
        LoadFramePicture(frame);
    OverlayKind = 0;
    LoadTextForDesign(*this);
    // The captions are read from the menus at this moment, so this has to stay after
    // LoadTextForDesign.
    Bar->SetCaptions({mnuButton->title(), mnuMenu->title(), mnuCreate->text()}, kCreateGap);
    for (PageLabel* caption : {Label7, Label1, Label2, Label3}) caption->AutoSizeOnce();
    // Runs after the fixed defaults above, so that whatever it sets is not overwritten by them.
    // The menu name is passed on after it for the same reason.
    LoadDefValues();
    Editor->SetLoadedMenuName(MenuBaseName());
}

// Returns a reference into the editor's page, so assigning to the result, as Form_Load does,
// renames the page itself.
QString& frmPreviewMenu::MenuBaseName() { return Editor->Page.NameForMenu; }

QString frmPreviewMenu::FramePicturePath() const { return ControlTag(*mnuShape); }

// The tag changes after the picture has been taken, so a failed load leaves the old path in place.
bool frmPreviewMenu::LoadFramePicture(const QString& path) {
    if (!TakeButtonPicture(path)) return false;
    SetControlTag(*mnuShape, path);
    return true;
}

// isHidden is true for a label that was itself hidden, not for one that is merely out of sight
// because its window is hidden. Testing isVisible instead would report the wizard whenever this
// window is not shown.
bool frmPreviewMenu::DrivenByWizard() const { return Bar->LabelEx1[2]->isHidden(); }

// CreateFile takes the name by modifiable reference, hence the local variable, whose final value
// is dropped. The null lists mean that this caller does not want the buttons and menus back.
void frmPreviewMenu::Command1_Click() {
    QString name;
    CreateFile(name, nullptr, nullptr, true);
}

// The pointer is set after the constructor returns. Code running inside Form_Load therefore still
// gets nullptr from LoadedPreviewMenu, and calling LoadPreviewMenu there would start a second
// window. When a window is loaded already, form is ignored.
frmPreviewMenu& LoadPreviewMenu(Form1& form) {
    if (!PreviewMenuWindow()) PreviewMenuWindow() = new frmPreviewMenu(form);  // owned by the main window
    return *PreviewMenuWindow();
}

frmPreviewMenu* LoadedPreviewMenu() { return PreviewMenuWindow(); }

// Does nothing when no window is loaded. Afterwards, references obtained from LoadPreviewMenu are
// invalid, and the next call to it builds a new window.
void UnloadPreviewMenu() { delete PreviewMenuWindow().data(); }
