#include "generators/titlemenu/frmPreviewMenu.h"

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagePictures.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/TitleShadows.h"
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
#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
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

QPointer<frmPreviewMenu>& Instance() {
    static QPointer<frmPreviewMenu> instance;
    return instance;
}

PageEditorParams TitleParams() {
    PageEditorParams params;
    params.WindowName = kWindow;
    params.Section = QStringLiteral("TitleMenu");
    params.MenuName = QStringLiteral("Title ");
    params.UseFourColors = false;
    params.HelpContext = 6;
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
    return params;
}

}  // namespace

frmPreviewMenu::frmPreviewMenu(Form1& mainWindow) : QDialog(&mainWindow), mainWindow_(mainWindow) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Preview/Edit/Create menu"));
    Editor = new PageEditor(*this, TitleParams(), [this] { Form_Resize(); });
    BuildMenus();
    BuildToolbar();
    BuildPage();
    Form_Load();
}

frmPreviewMenu::~frmPreviewMenu() {
    if (Instance() == this) Instance() = nullptr;
}

void frmPreviewMenu::BuildToolbar() {
    Toolbar1 = Named(new QFrame(this), "Toolbar1");
    Toolbar1->setFrameShape(QFrame::StyledPanel);
    Toolbar1->setGeometry(0, 0, kClientWidth, kToolbarHeight);
    Bar = new DesignerBar(*Toolbar1, {mnuButton, mnuMenu}, [this] { Command1_Click(); });
    Option1 = Placed(new QRadioButton(QStringLiteral("6/page"), Toolbar1), "Option1", {200, 4, 70, 20});
    Option2 = Placed(new QRadioButton(QStringLiteral("8/page"), Toolbar1), "Option2", {270, 4, 70, 20});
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

    connect(cmdBef, &QPushButton::clicked, this, &frmPreviewMenu::cmdBef_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmPreviewMenu::cmdNext_Click);
    connect(Option1, &QRadioButton::clicked, this, &frmPreviewMenu::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmPreviewMenu::Option2_Click);
    connect(Check1, &QCheckBox::toggled, this, &frmPreviewMenu::Check1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmPreviewMenu::Command1_Click);
    connect(Command2, &QPushButton::clicked, Editor, &PageEditor::mnuHelp_Click);
}

void frmPreviewMenu::BuildPage() {
    PictureBox* canvas = Editor->PicCon;
    // The shadows first, so that the title lies above them.
    Label2 = PageLabel::Heading(canvas, "Label2", QStringLiteral("Select movie to watch"), {208, 14, 300, 33}, false);
    Label3 = PageLabel::Heading(canvas, "Label3", QStringLiteral("Select movie to watch"), {212, 18, 300, 33}, false);
    Label2->SetForeColor(0xFFFFFF);
    Label3->SetForeColor(0x808080);
    Label1 = PageLabel::Heading(canvas, "Label1", QStringLiteral("Select movie to watch"), {210, 16, 300, 33}, false);
    Label5 = PageLabel::Heading(canvas, "Label5", QStringLiteral("<<"), {40, 340, 60, 29}, true);
    Label6 = PageLabel::Heading(canvas, "Label6", QStringLiteral(">>"), {620, 340, 60, 29}, true);
    Label7 = PageLabel::Heading(canvas, "Label7", QStringLiteral("Main menu"), {296, 350, 128, 29}, true);
    const QList<PageLabel*> followers = {Label5, Label6, Label7};
    Editor->SetHeadingGroup(Label1, QList<PageLabel*>{Label2, Label3} + followers, followers);
    for (PageLabel* element : {Label1, Label5, Label6, Label7}) Editor->ConnectElement(*element);
    ConnectTitleShadows(*Editor, *Label1, *Label2, *Label3);

    // The templates: 2535 x 1455 twips.
    auto* button = Indexed(new PageLabel(canvas), "Label4", 0);
    button->setGeometry(0, 0, 169, 97);
    button->setToolTip(QStringLiteral("Double click to change text. Right click for options"));
    button->SetForeColor(0);
    button->hide();
    Label4 << button;
    auto* holder = Indexed(new PictureBox(canvas), "Picture1", 0);
    holder->SetSize(169, 97);
    holder->hide();
    Picture1 << holder;

    ResizeBorder1 = Named(new ResizeBorder(canvas), "ResizeBorder1");
    ResizeBorder1->hide();
    connect(ResizeBorder1, &ResizeBorder::OnAction, this,
            [this](bool IsMove, int32_t, int32_t) { ResizeBorder1_OnAction(IsMove); });
    connect(ResizeBorder1, &ResizeBorder::AfterAction, this, &frmPreviewMenu::ResizeBorder1_AfterAction);

    PictureP = Named(new PictureBox(canvas), "PictureP");
    PictureP->hide();
    Command4 = Named(new QPushButton(QStringLiteral("Ok"), canvas), "Command4");
    Command4->setGeometry(640, 4, 76, 24);
    connect(Command4, &QPushButton::clicked, this, &frmPreviewMenu::Command4_Click);
    picMsg = Named(new QFrame(canvas), "picMsg");
    picMsg->setFrameShape(QFrame::Box);
    picMsg->setGeometry(0, 0, 320, 40);
    picMsg->setAutoFillBackground(true);
    picMsg->hide();
    lblMsg = Named(new Label(picMsg), "lblMsg");
    lblMsg->setGeometry(8, 8, 304, 24);
    canvas->installEventFilter(this);
}

void frmPreviewMenu::BuildMenus() {
    auto add = [this](QMenu* menu, const char* name, const char* text, auto* receiver, auto command) {
        QAction* action = Named(menu->addAction(QString::fromLatin1(text)), name);
        connect(action, &QAction::triggered, receiver, command);
        return action;
    };
    mnuButton = Named(new QMenu(QStringLiteral("Button"), this), "mnuButton");
    mnuFrame = add(mnuButton, "mnuFrame", "Select frame", this, &frmPreviewMenu::mnuFrame_Click);
    mnuFrame->setEnabled(false);
    mnuShape = add(mnuButton, "mnuShape", "Select shape (all buttons)", this, &frmPreviewMenu::mnuShape_Click);
    mnuOverlay = add(mnuButton, "mnuOverlay", "Select overlay (all buttons)", this, &frmPreviewMenu::mnuOverlay_Click);
    mnuButtonFont =
        add(mnuButton, "mnuButtonFont", "Set font (all buttons)", this, &frmPreviewMenu::mnuButtonFont_Click);
    mnuButtonFontColor = add(mnuButton, "mnuButtonFontColor", "Set font color (all buttons)", this,
                             &frmPreviewMenu::mnuButtonFontColor_Click);
    mnuButton->addSeparator();
    mnuSameSize = add(mnuButton, "mnuSameSize", "Same size for all buttons", this, &frmPreviewMenu::mnuSameSize_Click);
    mnuSameSize->setCheckable(true);
    mnuSameSize->setChecked(true);

    const PagesMenu pages = BuildPagesMenu(*this, *Editor, WindowPageCommands(*this));
    mnuMenu = pages.mnuMenu;
    mnu6 = pages.mnu6;
    mnu8 = pages.mnu8;
    mnuPreviousPage = pages.mnuPreviousPage;
    mnuNextPage = pages.mnuNextPage;
    mnuSetMotionInSecs = pages.mnuSetMotionInSecs;
    mnuSetSettings = pages.mnuSetSettings;

    mnuCreate = Named(new QAction(QStringLiteral("Create..."), this), "mnuCreate");
    connect(mnuCreate, &QAction::triggered, this, &frmPreviewMenu::Command1_Click);
    mnuHidden = Named(new QMenu(QStringLiteral("Hidden"), this), "mnuHidden");
    mnuHidden->addMenu(Editor->mnuOtherButtons);
}

void frmPreviewMenu::Form_Load() {
    resize(kClientWidth, kClientHeight);
    Editor->PlaceRulers(Toolbar1->height());
    Editor->FitCanvas();
    PictureBox* canvas = Editor->PicCon;
    Label1->move((canvas->width() - Label1->width()) / 2, Label1->y());
    Editor->ResizeBorder2->SetToControl(Label1);
    Editor->ResizeBorder2->hide();
    MenuBaseName() = QStringLiteral("Title ");
    picMsg->move((canvas->width() - picMsg->width()) / 2, (canvas->height() - picMsg->height()) / 2);
    // The gradient's start colours are the page state's own.
    NumOfChapters = 0;
    ChaptersPerPage = 8;
    CurrentPage = 1;
    const QString frames = JoinPath(AppPath(), QStringLiteral("frames")) + QLatin1Char('/');
    SetControlTag(*mnuShape, frames);
    const QString frame = frames + QStringLiteral("DVD_Button_2.gif");
    if (!FileExists(frame))
        MsgBox(GetMsg(kWindow, 2, QStringLiteral("File to use as border for chapter preview not found.")), vbOKOnly,
               QString(), this);
    else
        LoadFramePicture(frame);
    OverlayKind = 0;
    Editor->Guides.lineH.SetColor(mainWindow_.Guides().lineH.Color());
    Editor->Guides.lineV.SetColor(mainWindow_.Guides().lineV.Color());
    LoadTextForDesign(*this);
    Bar->SetCaptions({mnuButton->title(), mnuMenu->title(), mnuCreate->text()}, kCreateGap);
    for (PageLabel* caption : {Label7, Label1, Label2, Label3}) caption->AutoSizeOnce();
    LoadDefValues();
    Editor->SetLoadedMenuName(MenuBaseName());
}

QString& frmPreviewMenu::MenuBaseName() { return Editor->Page.NameForMenu; }

QString frmPreviewMenu::FramePicturePath() const { return ControlTag(*mnuShape); }

bool frmPreviewMenu::LoadFramePicture(const QString& path) {
    const QImage picture = LoadPicture(path);
    if (picture.isNull()) return false;
    picTemp = picture.convertToFormat(QImage::Format_RGB32);
    frames_.clear();
    SetControlTag(*mnuShape, path);
    return true;
}

void frmPreviewMenu::Command1_Click() {
    QString name;
    CreateFile(name, nullptr, nullptr, true);
}

// ---- Window events ---------------------------------------------------------

void frmPreviewMenu::Form_Click() { DropButtonSelection(); }

void frmPreviewMenu::DropButtonSelection() {
    ResizeBorder1->SetToControl(nullptr);
    ResizeBorder1->hide();
    mnuFrame->setEnabled(false);
}

void frmPreviewMenu::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Toolbar1->resize(width(), kToolbarHeight);
    Form_Resize();
}

void frmPreviewMenu::closeEvent(QCloseEvent* event) {
    if (HideOnUserClose(*event, *this, true)) return;
    QDialog::closeEvent(event);
}

void frmPreviewMenu::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    Form_Click();
}

// The bare canvas: a click, or a right press, drops the picture button's frame
// too (the page editor drops the other).
bool frmPreviewMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Editor->PicCon) {
        if (event->type() == QEvent::MouseButtonRelease) DropButtonSelection();
        else if (event->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            DropButtonSelection();
    }
    return QDialog::eventFilter(watched, event);
}

frmPreviewMenu& LoadPreviewMenu(Form1& form) {
    if (!Instance()) Instance() = new frmPreviewMenu(form);  // owned by the main window
    return *Instance();
}

frmPreviewMenu* LoadedPreviewMenu() { return Instance(); }

void UnloadPreviewMenu() { delete Instance().data(); }
