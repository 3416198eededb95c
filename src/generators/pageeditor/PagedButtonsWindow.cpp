/*
 * Runs a window whose picture buttons are spread over pages. PlacePictures is the centre: page
 * turns, a change of buttons per page and SetPage all lead to it, and it shows the current page's
 * buttons, hides the others and can have the window redrawn. A press frames a button and records
 * where it was grabbed; the drag and the clinging to the guides then work from that point. The
 * derived window has to make the toolbar controls, the frame and the template button before the
 * connecting, menu and placing methods here use them.
 */
#include "generators/pageeditor/PagedButtonsWindow.h"

#include "generators/pageeditor/PageAnswers.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagePictures.h"
#include "generators/pageeditor/PageTurns.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {

// The key code Form_KeyDown expects; Qt numbers F1 differently, so the shortcut passes this value
// on.
constexpr int kF1 = 112;

PageEditorParams WithPictureButtons(PageEditorParams params) {
    // The picture buttons cling to the guides; the page's texts do not.
    params.ElementsSnapToGuides = false;
    return params;
}

}  // namespace

PagedButtonsWindow::PagedButtonsWindow(Form1& mainWindow, const QString& name, const QString& title,
                                       PageEditorParams params)
    : GeneratorWindow(mainWindow, name, title, WithPictureButtons(std::move(params))) {
    // The handler uses ResizeBorder1 and mnuFrame, both still null here, so the derived
    // constructor must set them before the editor can drop a selection.
    connect(Editor, &PageEditor::SelectionDropped, this, &PagedButtonsWindow::DropButtonSelection);
    // The window sees F1 before its controls, whichever of them has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { Form_KeyDown(kF1); });
}

void PagedButtonsWindow::Form_KeyDown(int KeyCode) {
    if (KeyCode == kF1) Editor->mnuHelp_Click();
}

PagedButtonsWindow::~PagedButtonsWindow() = default;

// Needs the toolbar's controls to exist already. The radio buttons are connected by clicked, which
// setChecked does not send, while Check1 is connected by toggled, which follows every change of
// its state, also one made in code.
void PagedButtonsWindow::ConnectToolbar() {
    connect(cmdBef, &QPushButton::clicked, this, &PagedButtonsWindow::cmdBef_Click);
    connect(cmdNext, &QPushButton::clicked, this, &PagedButtonsWindow::cmdNext_Click);
    connect(Option1, &QRadioButton::clicked, this, &PagedButtonsWindow::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &PagedButtonsWindow::Option2_Click);
    connect(Check1, &QCheckBox::toggled, this, &PagedButtonsWindow::Check1_Click);
    connect(Command1, &QPushButton::clicked, this, &PagedButtonsWindow::Command1_Click);
}

void PagedButtonsWindow::BuildWindowMenus(const std::function<void()>& shape,
                                          const std::function<void(QMenu&)>& ownButtonItems) {
    // Assigns only the ButtonMenu base, so its items become this window's own members. The lambdas
    // call the virtual handlers when an item is chosen, which reaches the derived window's
    // versions.
    static_cast<ButtonMenu&>(*this) = BuildButtonMenu(
        *this, {[this] { mnuFrame_Click(); }, shape, [this] { mnuOverlay_Click(); }, [this] { mnuButtonFont_Click(); },
                [this] { mnuButtonFontColor_Click(); }, [this] { mnuSameSize_Click(); }, ownButtonItems});
    static_cast<PagesMenu&>(*this) = BuildPagesMenu(*this, *Editor,
                                                    {[this] {
                                                         // setChecked sends no clicked signal, so the handler
                                                         // has to be called as well.
                                                         Option1->setChecked(true);
                                                         Option1_Click();
                                                     },
                                                     [this] {
                                                         Option2->setChecked(true);
                                                         Option2_Click();
                                                     },
                                                     [this] { mnuSetMotionInSecs_Click(); }, [this] { cmdBef_Click(); },
                                                     [this] { cmdNext_Click(); }, [this] { mnuSetSettings_Click(); }});
    mnuCreate = Named(new QAction(QStringLiteral("Create..."), this), "mnuCreate");
    connect(mnuCreate, &QAction::triggered, this, &PagedButtonsWindow::Command1_Click);
    mnuHidden = Named(new QMenu(QStringLiteral("Hidden"), this), "mnuHidden");
    mnuHidden->addMenu(Editor->mnuOtherButtons);
}

int32_t PagedButtonsWindow::Pages() const { return PageCount(NumOfChapters, ChaptersPerPage); }

// While there are buttons, PlacePictures brings a number below 1 up to 1 and one past the end down
// to the last page.
void PagedButtonsWindow::SetPage(int32_t page) {
    CurrentPage = page;
    PlacePictures(false, true);
}

void PagedButtonsWindow::cmdBef_Click() {
    // False means the page was not turned, so nothing is placed again and the framed button stays
    // framed.
    if (!TurnPageBack({cmdBef, mnuPreviousPage, cmdNext, mnuNextPage}, CurrentPage)) return;
    PlacePictures(false, true);
    DropButtonSelection();
}

void PagedButtonsWindow::cmdNext_Click() {
    if (!TurnPageForward({cmdBef, mnuPreviousPage, cmdNext, mnuNextPage}, CurrentPage, Pages())) return;
    PlacePictures(false, true);
    // The framed button belongs to the page just left, so its frame goes too.
    DropButtonSelection();
}

void PagedButtonsWindow::ChoosePerPage(int32_t perPage) {
    ChangePerPage(ChaptersPerPage, CurrentPage, perPage, [this] { PlacePictures(true, true); });
    DropButtonSelection();
    // Both checks are set each time: the two items form no exclusive group, and choosing the one
    // already checked would otherwise leave it unchecked.
    mnu6->setChecked(perPage == 6);
    mnu8->setChecked(perPage == 8);
}

// setChecked on the action sends toggled but not triggered, so mnuSameSize_Click does not run in
// turn.
void PagedButtonsWindow::Check1_Click() { mnuSameSize->setChecked(Check1->isChecked()); }

void PagedButtonsWindow::mnuSameSize_Click() {
    // The menu item's check has already flipped; the box takes it and hands it back.
    Check1->setChecked(mnuSameSize->isChecked());
    // Repeats what toggled did if the box changed, and covers the case where it already had this
    // state and sent nothing.
    Check1_Click();
}

bool PagedButtonsWindow::TakeButtonPicture(const QString& path) {
    const QImage picture = LoadPicture(path);
    // Tested before any member is touched, so a failed load leaves the old picture and its
    // stretched copies in use.
    if (picture.isNull()) return false;
    picTemp = picture.convertToFormat(QImage::Format_RGB32);
    // The copies kept were stretched from the previous picture.
    stretched_.clear();
    return true;
}

std::optional<QString> PagedButtonsWindow::ChooseButtonPicture(const QString& current) {
    const std::optional<QString> file =
        ChooseExistingFile(this, current, QStringLiteral("Select the shape for the buttons"),
                           QStringLiteral("*.bmp;*.jpg;*.gif|*.bmp;*.jpg;*.gif"));
    if (!file || !PictureChosenLoads(*file, Editor->Params().PictureMessage, this)) return std::nullopt;
    return file;
}

QImage PagedButtonsWindow::StretchedButtonPicture(const QSize& size) {
    return StretchedFrame(stretched_, picTemp, size);
}

// ---- The buttons -----------------------------------------------------------

PageLabel* PagedButtonsWindow::NewPictureButton(int index) {
    // PictureButtons must already hold the template at element 0. Index is captured by value, so
    // each copy reports its own number whatever the caller's counter does later.
    PageLabel* button = PageLabel::LoadCopy(*PictureButtons()[0], index);
    connect(button, &PageLabel::MouseDown, this,
            [this, index](int Button, int, float X, float Y) { Button_MouseDown(index, Button, X, Y); });
    connect(button, &PageLabel::MouseMove, this, [this](int Button, int, float, float) { Button_MouseMove(Button); });
    connect(button, &PageLabel::DblClick, this, [this, index] { Button_DblClick(index); });
    return button;
}

// ChapterLeft, ChapterTop and the AutoPlaces list are indexed from 1, so each needs NumOfChapters
// + 1 elements when AutoPlace is set.
void PagedButtonsWindow::PlacePictures(bool AutoPlace, bool AlsoResizeForm) {
    QList<PageLabel*>& buttons = PictureButtons();
    // No buttons, also with controls left from an earlier, longer list: there
    // is no page to lay out (and no last page to fall back to).
    if (buttons.size() <= 1 || NumOfChapters <= 0) return;
    CurrentPage = std::max(CurrentPage, int32_t(1));
    const int32_t pages = Pages();
    // Steps back one page at a time, laying out page 1 automatically at each step: page 4 of 2
    // takes two rounds and ends at 2. Setting CurrentPage to 1 first keeps the nested call out of
    // this loop. The nested calls overwrite all stored places with the automatic ones, even when
    // AutoPlace is false here.
    while (CurrentPage > pages) {
        const int32_t lowered = CurrentPage - 1;
        CurrentPage = 1;
        PlacePictures(true, true);
        CurrentPage = lowered;
    }
    SetPageControls(pages);
    // With 11 chapters, 8 to a page, page 2 gives first = 9 and last = min(16, 11) = 11.
    const int32_t first = (CurrentPage - 1) * ChaptersPerPage + 1;
    const int32_t last = std::min(first + ChaptersPerPage - 1, NumOfChapters);
    if (AutoPlace) {
        const QList<QPointF> places = AutoPlaces();
        // Places are set for the buttons of all pages, not just the one shown, so a later page
        // turn needs no new layout.
        for (int k = 1; k <= NumOfChapters; ++k) {
            ChapterLeft[k] = float(places[k].x());
            ChapterTop[k] = float(places[k].y());
        }
    }
    // The list may be shorter than NumOfChapters, hence the second bound; element 0, the template,
    // is left hidden.
    for (int k = 1; k <= NumOfChapters && k < buttons.size(); ++k) {
        const bool onPage = k >= first && k <= last;
        if (onPage) buttons[k]->move(CLng(ChapterLeft[k]), CLng(ChapterTop[k]));
        buttons[k]->setVisible(onPage);
    }
    if (AlsoResizeForm) Form_Resize();
}

void PagedButtonsWindow::Button_MouseDown(int Index, int Button, float X, float Y) {
    // Kept for the whole drag: the move starts from this point and the snapping measures from it.
    GrabX = X;
    GrabY = Y;
    FrameButton(*ResizeBorder1, *PictureButtons()[Index], Button, *mnuFrame, *mnuButton);
}

void PagedButtonsWindow::Button_MouseMove(int Button) {
    // Button 1 is the left one. The move is carried out by the frame on the button it holds, so
    // nothing happens until a press has framed one.
    if (Button == 1 && ResizeBorder1->ToControl()) ResizeBorder1->StartActionMove(GrabX, GrabY);
}

void PagedButtonsWindow::Button_DblClick(int Index) {
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Type anything you want"), ButtonCaption(Index), this);
    // Without an answer the caption stays; an empty answer is still an answer and is passed on.
    if (!answer) return;
    SetButtonCaption(Index, *answer);
    Form_Resize();
}

void PagedButtonsWindow::ResizeBorder1_OnAction(bool IsMove) {
    // Only moves cling to the guides; a resize passes through here unchanged.
    if (IsMove) Editor->SnapFramedControl(*ResizeBorder1, QPointF(GrabX, GrabY), SnappedGuideH, SnappedGuideV);
}

// ---- Window events ---------------------------------------------------------

void PagedButtonsWindow::Form_Click() { DropButtonSelection(); }

void PagedButtonsWindow::DropButtonSelection() { DropButtonFrame(*ResizeBorder1, *mnuFrame); }

void PagedButtonsWindow::mousePressEvent(QMouseEvent* event) {
    // The base class handles the press first; any press that reaches the window then counts as a
    // click beside the buttons and drops the frame.
    QDialog::mousePressEvent(event);
    Form_Click();
}
