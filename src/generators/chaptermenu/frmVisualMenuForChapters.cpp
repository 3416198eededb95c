/*
 * Builds the chapter-menu window's controls and answers its simpler commands. The constructor
 * makes the menus, the toolbar and the page, in that order since the toolbar hands mnuButton and
 * mnuMenu to its bar, and Form_Load then sets texts, places and default values. Form_Resize is the
 * common way to a redraw, used at the end of loading and after a new border picture as well as for
 * a resize. The pages' menus themselves come from CreateFile, which Command1_Click starts.
 */
#include "generators/chaptermenu/frmVisualMenuForChapters.h"

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/PictureButtons.h"
#include "generators/pageeditor/TitleList.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"
#include "services/LangDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kWindow = QStringLiteral("frmVisualMenuForChapters");
// Form_Load adds this to the window's height too, so the room below the toolbar stays 27 + 576 =
// 603 pixels whatever is set here.
constexpr int kToolbarHeight = 54;

// Called while the base class is still being constructed, so it must not use anything of the
// window.
PageEditorParams ChapterParams() {
    PageEditorParams params;
    params.WindowName = kWindow;
    params.Section = QStringLiteral("ChaptersMenu");
    params.MenuName = QStringLiteral("Chapter ");
    params.UseFourColors = true;
    params.HelpContext = 6;
    params.SoundMessage =
        GetMsg(kWindow, 4,
               QStringLiteral("You can use sound to menu only if you use the VistualDubMod. Please go to dialog")) +
        QStringLiteral("\r\n") +
        GetMsg(kWindow, 5,
               QStringLiteral("Options - Menus tab and under \"Method to convert picture to valid menu\" select the "
                              "\"Use VirtualDubMod\""));
    params.PictureMessage = GetMsg(kWindow, 10, QStringLiteral("The picture can not be loaded: "));
    params.OtherButtonsCaption = QStringLiteral("Other buttons");
    params.ShadowColorFromShadow = false;
    return params;
}

}  // namespace

frmVisualMenuForChapters::frmVisualMenuForChapters(Form1& mainWindow)
    : PagedButtonsWindow(mainWindow, kWindow, QStringLiteral("Menu for chapters with preview"), ChapterParams()) {
    BuildMenus();
    BuildToolbar();
    BuildPage();
    Form_Load();
}

frmVisualMenuForChapters::~frmVisualMenuForChapters() = default;

void frmVisualMenuForChapters::BuildToolbar() {
    BuildToolbar1(kToolbarHeight);
    // The bar starts the creation through the same Command1_Click that stands for Create.
    Bar = new DesignerBar(*Toolbar1, {mnuButton, mnuMenu}, [this] { Command1_Click(); });
    Combo1 = Placed(new QComboBox(Toolbar1), "Combo1", {100, 3, 260, 22});
    cmdBef = Placed(new QPushButton(QStringLiteral("<<"), Toolbar1), "cmdBef", {4, 28, 28, 22});
    Label9 = Placed(new Label(Toolbar1), "Label9", {35, 30, 44, 18});
    Label8 = Placed(new LabelEx(Toolbar1), "Label8", {36, 31, 44, 18});
    Label8->SetAlignment(2);
    Label8->SetCaption(QStringLiteral("0/0"));
    Label9->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cmdNext = Placed(new QPushButton(QStringLiteral(">>"), Toolbar1), "cmdNext", {84, 28, 28, 22});
    // Both radio buttons are children of Toolbar1, so Qt keeps them exclusive: with 8/page
    // checked, 6/page is off.
    Option1 = Placed(new QRadioButton(QStringLiteral("6/page"), Toolbar1), "Option1", {120, 29, 70, 20});
    Option2 = Placed(new QRadioButton(QStringLiteral("8/page"), Toolbar1), "Option2", {190, 29, 70, 20});
    Option2->setChecked(true);
    Check1 = Placed(new QCheckBox(QStringLiteral("Same size"), Toolbar1), "Check1", {262, 29, 90, 20});
    Check1->setToolTip(QStringLiteral("Resizing a button affect all buttons"));
    Label10 = Placed(new Label(Toolbar1), "Label10", {356, 31, 90, 18});
    Label10->setText(QStringLiteral("Motion in sec"));
    Label10->setToolTip(QStringLiteral("Set the secs to create a motion menu. This takes some time"));
    Text1 = Placed(new QLineEdit(QStringLiteral("0"), Toolbar1), "Text1", {446, 28, 40, 22});
    Command1 = Placed(new QPushButton(QStringLiteral("Create"), Toolbar1), "Command1", {494, 28, 70, 22});
    Command2 = Placed(new QPushButton(QStringLiteral("Background"), Toolbar1), "Command2", {568, 28, 90, 22});
    Command3 = Placed(new QPushButton(QStringLiteral("..."), Toolbar1), "Command3", {662, 28, 30, 22});
    Command3->setToolTip(QStringLiteral("Select the border image for the preview"));

    // Connected after the controls have their first values, so that setting those runs no handler
    // connected here.
    ConnectToolbar();
    connect(Command2, &QPushButton::clicked, this, &frmVisualMenuForChapters::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmVisualMenuForChapters::Command3_Click);
}

void frmVisualMenuForChapters::BuildPage() {
    PictureBox* canvas = Editor->PicCon;
    // The cast picks the window's PageHeadings base, so the assignment fills those members in
    // place and leaves the rest of the window alone.
    static_cast<PageHeadings&>(*this) = NewPageHeadings(*canvas, QStringLiteral("Select chapter"),
                                                        {.title = {250, 24, 200, 33},
                                                         .previous = {40, 500, 60, 29},
                                                         .next = {620, 500, 60, 29},
                                                         .main = {296, 520, 128, 29}});
    Label11 = PageLabel::Heading(canvas, "Label11", QStringLiteral("Setup"), {600, 24, 80, 29}, true);
    Label11->setToolTip(QString());
    GroupPageHeadings(*Editor, *this, {Label11});

    // Both lists get their element 0 here; without the second line each chapter's data would sit
    // one place off its label.
    lbl << NewButtonTemplate(*canvas, "lbl", {120, 90});
    Chapters << ChapterButton{};
    ResizeBorder1 = NewButtonFrame(*canvas, *this);

    BuildOkAndMessagePanel(QStringLiteral("Label8"));

    tmrThumbnails.setObjectName(QStringLiteral("tmrThumbnails"));
    // An interval of 0 fires as soon as the waiting events are handled. The timer is only set up
    // here, not started.
    tmrThumbnails.setInterval(0);
    connect(&tmrThumbnails, &QTimer::timeout, this, &frmVisualMenuForChapters::tmrThumbnails_Timer);
}

void frmVisualMenuForChapters::BuildMenus() {
    // The first callback offers the border choice of the "..." button from the menus; the second
    // adds this window's own entry to the menu it is given.
    BuildWindowMenus([this] { Command3_Click(); },
                     [this](QMenu& menu) {
                         AddMenuItem(menu, "mnuSetCaption123", "Set caption and after <1,2,3...>",
                                     [this] { mnuSetCaption123_Click(); });
                     });
}

void frmVisualMenuForChapters::Form_Load() {
    resize(747, kToolbarHeight + 27 + 576);
    // One pixel up and left of Label8, so (36, 31) gives (35, 30), and lowered to lie beneath it
    // where the two overlap.
    Label9->move(Label8->x() - 1, Label8->y() - 1);
    Label9->lower();
    LayOutPage();
    Editor->ResizeBorder2->SetToControl(Label1);
    Editor->ResizeBorder2->hide();
    FillTitleList(*Combo1);
    LoadTextForDesign(*this);
    // Read after LoadTextForDesign, so that texts it changes reach the bar. The next line needs
    // the captions set first, as it puts the title list 5 pixels right of a bar label's edge.
    Bar->SetCaptions({mnuButton->title(), mnuMenu->title(), mnuCreate->text()}, 270);
    Combo1->move(Bar->LabelEx1[1]->x() + Bar->LabelEx1[1]->width() + 5, Combo1->y());
    Text1->setToolTip(Label10->toolTip());
    for (PageLabel* title : {Label1, Label2, Label3}) title->AutoSizeOnce();
    LoadDefValues();
    Editor->SetLoadedMenuName(Editor->Page.NameForMenu);
    // A choice by the user or by code that sets the entry; none is chosen yet.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmVisualMenuForChapters::Combo1_Click);
    Form_Resize();
}

// ---- Commands --------------------------------------------------------------

void frmVisualMenuForChapters::Command1_Click() {
    // Run by hand, nothing is left to link the menus: the name and the Setup button's ID are
    // dropped, and null stands for the two lists. The last argument asks for the message at the
    // end.
    QString name;
    QString setupID;
    CreateFile(name, nullptr, nullptr, setupID, true);
}

void frmVisualMenuForChapters::Command2_Click() { Editor->mnuBackground_Click(); }

// The tag is written only after the picture is taken, so it keeps naming the border in use.
// Nothing is redrawn here; that is left to the caller.
bool frmVisualMenuForChapters::LoadBorder(const QString& path) {
    if (!TakeButtonPicture(path)) return false;
    SetControlTag(*Command3, path);
    return true;
}

void frmVisualMenuForChapters::Command3_Click() {
    // The path changes only with a picture that loads.
    const std::optional<QString> file = ChooseButtonPicture(ControlTag(*Command3));
    // The empty optional is tested first, so the path is read only when there is one. Either
    // failure leaves the page as it was drawn.
    if (!file || !LoadBorder(*file)) return;
    Form_Resize();
}

// ---- Window events ---------------------------------------------------------

void frmVisualMenuForChapters::Form_Resize() {
    // A minimised window shows no page, so the drawing is spared.
    if (isMinimized()) return;
    DrawChapterCanvas(*Editor->PicCon);
}

// No other mark is consulted: disabling the title list for another reason would make the window
// pass for a driven one.
bool frmVisualMenuForChapters::DrivenByWizard() const { return !Combo1->isEnabled(); }

void frmVisualMenuForChapters::PicCon_Click() {
    Editor->PicCon_Click();
    DropButtonSelection();
}

// The window lives on the stack and goes when ShowModal returns, so each call starts with a new
// one filled by Form_Load.
void ShowVisualMenuForChapters(Form1& form) {
    frmVisualMenuForChapters window(form);
    ShowModal(window, &form);
}
