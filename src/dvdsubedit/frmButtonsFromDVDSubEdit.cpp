/*
 * Runs the import window: it builds the controls, keeps the row of set numbers in step with
 * ButtonSets(), and passes paste, preview and nudging on to other modules. The sets live in the
 * store and outlast the window, while the window's mode is held only in Command5's caption.
 * Commands that need the main window hide this one, show the main window, do their work and call
 * ReturnToMode, which restores both windows from that caption. Mouse events of the labels and the
 * icon reach their handlers through eventFilter.
 */
#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"

#include "canvas/CanvasLayout.h"
#include "dvdsubedit/ButtonNudge.h"
#include "dvdsubedit/ButtonSetPaste.h"
#include "dvdsubedit/ButtonSetStore.h"
#include "dvdsubedit/frmDVDSubEditPreview.h"
#include "dvdsubedit/frmDVDSubEditSettings.h"
#include "dvdsubedit/SetNumberLabel.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/sound.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

namespace {

// Serves both as the window's object name and as the key under which Msg looks up its messages.
const char* const kName = "frmButtonsFromDVDSubEdit";

// Becomes null by itself when the window is deleted, so it never dangles.
QPointer<frmButtonsFromDVDSubEdit> loaded;

// The window's icon and drag icon: a pen drawn across 24 x 24 pixels.
QPixmap PenPicture() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is drawn upright around the origin and turned by the painter. The nib's tip at (0,
    // 11) lands near (4, 20), the lower left of the picture.
    p.translate(12, 12);
    p.rotate(45);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(40, 90, 200));
    p.drawRect(QRectF(-3, -10, 6, 14));  // barrel
    p.setBrush(QColor(220, 170, 30));
    p.drawRect(QRectF(-3, -11.5, 6, 2.5));  // cap band
    QPainterPath nib;
    nib.moveTo(-3, 4);
    nib.lineTo(3, 4);
    nib.lineTo(0, 11);
    nib.closeSubpath();
    p.setBrush(QColor(245, 235, 210));
    p.drawPath(nib);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(0, 9.5), 0.9, 0.9);
    return picture;
}

// A triangle pointing left, right, up or down on an arrow command.
QIcon TrianglePicture(Qt::ArrowType direction) {
    QPixmap picture(9, 9);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    // Built once, on the first call. A direction that is not in the table gives an empty polygon
    // and so a blank icon.
    static const QHash<int, QPolygonF> shapes = {
        {Qt::LeftArrow, QPolygonF({{7.5, 0.5}, {7.5, 8.5}, {1.5, 4.5}})},
        {Qt::RightArrow, QPolygonF({{1.5, 0.5}, {1.5, 8.5}, {7.5, 4.5}})},
        {Qt::UpArrow, QPolygonF({{0.5, 7.5}, {8.5, 7.5}, {4.5, 1.5}})},
        {Qt::DownArrow, QPolygonF({{0.5, 1.5}, {8.5, 1.5}, {4.5, 7.5}})},
    };
    p.drawPolygon(shapes.value(direction));
    return QIcon(picture);
}

// The four arrows of a frame, left to right: left, right, up, down.
std::array<QPushButton*, 4> NewArrows(QWidget* holder, const std::array<const char*, 4>& names) {
    static const std::array<Qt::ArrowType, 4> directions = {Qt::LeftArrow, Qt::RightArrow, Qt::UpArrow, Qt::DownArrow};
    // In twips, two pairs with a gap between them: the second arrow ends at 360 + 375 = 735 and
    // the third starts at 810. The last ends at 1170 + 375 = 1545, the full width of the holder.
    static const std::array<int, 4> lefts = {0, 360, 810, 1170};
    std::array<QPushButton*, 4> arrows{};
    for (size_t i = 0; i < arrows.size(); ++i) {
        arrows[i] = Named(new QPushButton(holder), names[i]);
        arrows[i]->setIcon(TrianglePicture(directions[i]));
        PlaceInTwips(*arrows[i], lefts[i], 0, 375, 315);
    }
    return arrows;
}

// A caption too wide for its button goes on two lines, broken at the last blank that lets the first fit.
void WrapCaption(QPushButton& button) {
    // Measures the button as it stands, so it must already have its final size, font and text.
    const QString text = button.text();
    const QFontMetrics metrics(button.font());
    // Keeps 8 pixels of the width free of text.
    const int room = button.width() - 8;
    if (text.contains('\n') || metrics.horizontalAdvance(text) <= room) return;
    // Tries the breaks from the right, so the first line gets as many words as fit. Stopping at
    // blank 0 also keeps the search start from becoming -1, which lastIndexOf takes as the end of
    // the text. If no break fits, the caption stays on one line; the second line is not measured.
    for (qsizetype blank = text.lastIndexOf(' '); blank > 0; blank = text.lastIndexOf(' ', blank - 1)) {
        if (metrics.horizontalAdvance(text.left(blank)) <= room) {
            button.setText(text.left(blank) + '\n' + text.mid(blank + 1));
            return;
        }
    }
}

// These labels are never shown: they only hold texts that the code copies to visible controls or
// compares with them.
QLabel* NewHiddenLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->hide();
    return label;
}

int16_t ButtonOf(const QMouseEvent& event) { return static_cast<int16_t>(ButtonNumber(event)); }

}  // namespace

void ShowButtonsFromDVDSubEdit(Form1& form) {
    if (!loaded) {
        // The window has no parent, so the main window does not delete it; the connection below
        // does. That connection has the window as its context and ends with it, so a window closed
        // earlier is not deleted a second time.
        loaded = new frmButtonsFromDVDSubEdit(form);
        // The window is a top level of its own; it goes when the main window goes.
        QObject::connect(&form, &QObject::destroyed, loaded.data(), [window = loaded.data()] { delete window; });
    }
    loaded->ShowInMode();
}

frmButtonsFromDVDSubEdit* ButtonsFromDVDSubEditWindow() { return loaded.data(); }

// Frame1 and Frame2 must be initialised before Picture4 and Picture3, which take them as parents;
// the order of the member declarations ensures this. The set numbers and the arrows are created in
// the body.
frmButtonsFromDVDSubEdit::frmButtonsFromDVDSubEdit(Form1& mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      Label3(Named(new QLabel("Buttons from DVDSubEdit loaded (max  = 10)", this), "Label3")),
      Picture1(Named(new QLabel(this), "Picture1")),
      Label1(Named(new QLabel("Drag this icon and drop it to DVDSubEdit menu picture. In order to see the settings "
                              "for DVDSubEdit hit the button at the right",
                              this),
                   "Label1")),
      Command1(Named(new QPushButton(">>", this), "Command1")),
      Command2(Named(new QPushButton("Create new menu", this), "Command2")),
      Command4(Named(new QPushButton("Preview active buttons", this), "Command4")),
      Command3(Named(new QPushButton("Paste active buttons to menu", this), "Command3")),
      Command5(Named(new QPushButton("Show Main window", this), "Command5")),
      Command14(Named(new QPushButton("?", this), "Command14")),
      chkPasteOverlays(Named(new QCheckBox("Paste also the overlays", this), "chkPasteOverlays")),
      Frame1(Named(new QGroupBox("Move buttons", this), "Frame1")),
      Frame2(Named(new QGroupBox("Resize buttons", this), "Frame2")),
      Picture4(Named(new QWidget(Frame1), "Picture4")),
      Picture3(Named(new QWidget(Frame2), "Picture3")),
      chkForce(Named(new QCheckBox("Force width/height = ", this), "chkForce")),
      Text1(Named(new QLineEdit("1.8", this), "Text1")),
      status(Named(new QLabel(this), "status")),
      Picture2(Named(new PictureBox(this), "Picture2")),
      lblReady(NewHiddenLabel(this, "lblReady", "Ready")),
      lblMinimize(NewHiddenLabel(this, "lblMinimize", "Hide Main window")),
      lblRestore(NewHiddenLabel(this, "lblRestore", "Show Main window")),
      form_(mainWindow) {
    setObjectName(kName);
    setWindowTitle("Buttons from DVDSubEdit");
    // Closing deletes the window, so nothing kept in its members survives to the next opening; the
    // sets do, because they are in the store.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont("Arial", 8));
    setFixedSize(5070 / TwipsPerPixel, 4350 / TwipsPerPixel);
    setWindowIcon(QIcon(PenPicture()));

    PlaceInTwips(*Label3, 630, 60, 3525, 255);
    Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setToolTip("Right click to clear all buttons");
    for (int16_t n = 1; n <= MaxButtonSets; ++n) {
        Label2[n] = new SetNumberLabel(n, this);
        // The ten numbers span the width of Label3 above them: the first starts at 630, and the
        // last at 630 + 360 * 9 = 3870 ends at 4155, as Label3 does.
        PlaceInTwips(*Label2[n], 630 + 360 * (n - 1), 360, 285, 255);
        // A label has no click signal, so its mouse events are picked up by this window's
        // eventFilter.
        Label2[n]->installEventFilter(this);
    }
    Label2[1]->setToolTip("Click to select (make active). Right click to clear these buttons");
    Label3->installEventFilter(this);

    PlaceInTwips(*Picture1, 90, 960, 465, 435);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->installEventFilter(this);
    PlaceInTwips(*Label1, 720, 870, 3705, 675);
    Label1->setWordWrap(true);
    PlaceInTwips(*Command1, 4500, 1020, 465, 375);
    PlaceInTwips(*Command2, 90, 1680, 2085, 315);
    PlaceInTwips(*Command4, 2610, 1680, 2355, 315);
    PlaceInTwips(*Command3, 90, 2040, 2085, 495);
    PlaceInTwips(*Command5, 2610, 2220, 2355, 315);
    PlaceInTwips(*Command14, 90, 2550, 375, 255);
    PlaceInTwips(*chkPasteOverlays, 540, 2580, 2445, 195);
    chkPasteOverlays->setChecked(true);

    PlaceInTwips(*Frame1, 90, 2820, 1725, 555);
    PlaceInTwips(*Frame2, 1890, 2820, 1725, 555);
    for (QWidget* holder : {Picture4, Picture3}) PlaceInTwips(*holder, 90, 180, 1545, 315);
    const auto moves = NewArrows(Picture4, {"Command10", "Command11", "Command12", "Command13"});
    Command10 = moves[0], Command11 = moves[1], Command12 = moves[2], Command13 = moves[3];
    const auto sizes = NewArrows(Picture3, {"Command6", "Command7", "Command8", "Command9"});
    Command6 = sizes[0], Command7 = sizes[1], Command8 = sizes[2], Command9 = sizes[3];

    PlaceInTwips(*chkForce, 180, 3660, 2085, 255);
    PlaceInTwips(*Text1, 2340, 3660, 1275, 315);
    // Matches chkForce, which starts unchecked; from then on chkForce_Click keeps the two in step.
    Text1->setEnabled(false);
    PlaceInTwips(*status, 0, 4080, 5055, 255);
    status->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceInTwips(*Picture2, 3510, 2940, 1455, 1095);
    Picture2->hide();

    connect(Command1, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command5_Click);
    connect(Command14, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command14_Click);
    connect(Command10, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command13_Click);
    connect(Command6, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmButtonsFromDVDSubEdit::Command9_Click);
    // A change made by code runs the handler as a click does.
    connect(chkForce, &QCheckBox::toggled, this, &frmButtonsFromDVDSubEdit::chkForce_Click);
    // Comes last because it fills in texts and looks on controls that must all exist and be placed
    // by now.
    Form_Load();
}

QString frmButtonsFromDVDSubEdit::Msg(int number, const QString& english) { return GetMsg(kName, number, english); }

// The order matters: the texts are loaded first, and only then is a caption wrapped or a text
// copied from one control to another.
void frmButtonsFromDVDSubEdit::Form_Load() {
    Picture1->setPixmap(windowIcon().pixmap(24, 24));
    // The store may still hold sets from an earlier opening, and their numbers are drawn as loaded
    // again. None of them is active, since new labels start with appearance 0.
    for (int16_t n = 1; n <= MaxButtonSets; ++n) {
        if (n <= ButtonSets().ButtonSetCount) SetLoadedLook(n);
        else
            SetEmptyLook(n);
    }
    LoadTextForDesign(*this);
    WrapCaption(*Command3);
    status->setText(lblReady->text());
    // Starts in the mode with the main window hidden, because MainWindowShownMode compares this
    // caption with lblMinimize. The two hidden texts must therefore differ in every language.
    Command5->setText(lblRestore->text());
    // Only number 1 is given a tooltip of its own; the others copy it after the texts are loaded,
    // so all ten read the same.
    for (int n = 2; n <= MaxButtonSets; ++n) Label2[n]->setToolTip(Label2[1]->toolTip());
}

// Leaves the appearance alone, so an active number stays active. Enabling matters beyond the look,
// because eventFilter passes on clicks only for enabled numbers.
void frmButtonsFromDVDSubEdit::SetLoadedLook(int16_t Index) {
    SetNumberLabel& number = *Label2[Index];
    number.setEnabled(true);
    number.SetBorderStyle(1);
    number.SetButtonFaceBackground();
}

// Does not clear the appearance either; a caller that removes the set must also call
// SetAppearance(0), or ActiveSet would still return this number.
void frmButtonsFromDVDSubEdit::SetEmptyLook(int16_t Index) {
    SetNumberLabel& number = *Label2[Index];
    number.setEnabled(false);
    number.SetBorderStyle(0);
    number.SetButtonFaceBackground();
}

int32_t frmButtonsFromDVDSubEdit::ActiveSet() const {
    for (int n = 1; n <= MaxButtonSets; ++n)
        if (Label2[n]->Appearance() == 1) return n;
    return 0;
}

bool frmButtonsFromDVDSubEdit::MainWindowShownMode() const { return Command5->text() == lblMinimize->text(); }

// A shown window cannot change its modality: it is hidden first, which also
// ends a modal showing in progress.
void frmButtonsFromDVDSubEdit::ShowInMode() {
    hide();
    // Application-modal keeps the user's input from the main window while this window is open over
    // it.
    setWindowModality(MainWindowShownMode() ? Qt::ApplicationModal : Qt::NonModal);
    show();
}

// Undoes the temporary showing of the main window by Command2_Click and Command3_Click when the
// mode says it should be hidden.
void frmButtonsFromDVDSubEdit::ReturnToMode() {
    if (MainWindowShownMode()) form_.show();
    else
        form_.hide();
    ShowInMode();
}

void frmButtonsFromDVDSubEdit::Label2_MouseDown(int16_t Index, int16_t Button, int16_t, float, float) {
    if (Index < 1 || Index > MaxButtonSets) return;
    if (Button == 1) {
        // All ten numbers are set on each click, which keeps at most one of them active.
        for (int n = 1; n <= MaxButtonSets; ++n) {
            Label2[n]->SetAppearance(n == Index ? 1 : 0);
            Label2[n]->SetButtonFaceBackground();
        }
    } else if (Button == 2 && Index <= ButtonSets().ButtonSetCount) {
        RemoveSet(Index);
    }
}

// Needs k between 1 and the set count. Each higher set is copied down one place and the last is
// emptied: with 4 sets and k = 2, set 3 goes to 2, set 4 to 3, and number 4 becomes empty. For the
// last set the copying loop does not run.
void frmButtonsFromDVDSubEdit::RemoveSet(int32_t k) {
    ButtonSetStore& store = ButtonSets();
    const int32_t c = store.ButtonSetCount;
    // Picture slots stay null until first used, but cloning needs an object on both sides, so a
    // missing one is created here.
    auto picture = [&store](int32_t s, int32_t j) -> cDIB& {
        auto& slot = store.ButtonSetPictures[s][j];
        if (!slot) slot = std::make_unique<cDIB>();
        return *slot;
    };
    for (int32_t s = k; s < c; ++s) {
        // Starts at slot 0 so that the header with picture size and button count moves along with
        // the buttons.
        for (int32_t j = 0; j <= MaxButtonsInSet; ++j) {
            store.ButtonSetRects[s][j] = store.ButtonSetRects[s + 1][j];
            picture(s + 1, j).CloneTo(picture(s, j));
        }
    }
    for (int32_t j = 0; j <= MaxButtonsInSet; ++j) picture(c, j).Destroy();
    // It is the highest number that becomes empty, not k, since the numbers in use must stay
    // without gaps.
    SetEmptyLook(static_cast<int16_t>(c));
    Label2[c]->SetAppearance(0);
    store.ButtonSetCount = c - 1;
}

void frmButtonsFromDVDSubEdit::Label3_MouseDown(int16_t Button, int16_t, float, float) {
    if (Button != 2) return;
    ButtonSetStore& store = ButtonSets();
    for (int16_t n = 1; n <= MaxButtonSets; ++n) {
        SetEmptyLook(n);
        Label2[n]->SetAppearance(0);
        // Frees the pictures but keeps their objects for later sets. The rectangles can stay as
        // they are, because a set count of 0 puts them out of use.
        for (auto& picture : store.ButtonSetPictures[n])
            if (picture) picture->Destroy();
    }
    store.ButtonSetCount = 0;
}

// The caption is changed before ShowInMode, which reads the mode from it. If the main window was
// hidden, it is shown, the caption becomes lblMinimize's text and this window returns
// application-modal.
void frmButtonsFromDVDSubEdit::Command5_Click() {
    hide();
    if (form_.isVisible()) {
        form_.hide();
        Command5->setText(lblRestore->text());
    } else {
        form_.show();
        Command5->setText(lblMinimize->text());
    }
    ShowInMode();
}

void frmButtonsFromDVDSubEdit::Command2_Click() {
    // Hiding also lifts this window's modality, which would otherwise block the main window during
    // the command.
    hide();
    form_.show();
    form_.mnuAddMenu_Click();
    PicCon_Resize(form_);
    ReturnToMode();
}

void frmButtonsFromDVDSubEdit::Command1_Click() { ShowDVDSubEditSettings(*this); }
// The main window is shown while the buttons are added, so that the canvas shows them.
void frmButtonsFromDVDSubEdit::Command3_Click() {
    // Checked before any window is touched, so a missing active set leaves both windows as they
    // are.
    const int32_t s = ActiveSet();
    if (s == 0) {
        ActiveSetMissing();
        return;
    }
    hide();
    form_.show();
    PasteButtonSet(form_, s, chkPasteOverlays->isChecked());
    ReturnToMode();
}

void frmButtonsFromDVDSubEdit::Command14_Click() {
    const QString folder = DVDSubEditOverlayFolder() + "/";
    MsgBox(Msg(7, "Overlays are saved in folder \"" + folder + "\".") + "\r\n" +
               Msg(8,
                   "The name is \"<objectID for active menu>_<a number>.bmp\" and if the name exist program will "
                   "replace it,") +
               "\r\n" + Msg(9, "so be carefull if you are working with many menu files."),
           vbOKOnly, QString(), this);
}

// Only reports; the caller has to return by itself.
void frmButtonsFromDVDSubEdit::ActiveSetMissing() {
    MsgBox(Msg(1, "Active buttons not found. Just click a number above to select the buttons to paste"), vbOKOnly,
           QString(), this);
}
// The preview changes nothing: neither the sets, nor the canvas, nor the windows' modes.
void frmButtonsFromDVDSubEdit::Command4_Click() {
    // Unlike the paste, this leaves the main window as it is, so no ReturnToMode is needed.
    const int32_t s = ActiveSet();
    if (s == 0) {
        ActiveSetMissing();
        return;
    }
    frmDVDSubEditPreview preview(this);
    preview.ShowSet(s);
    ShowModal(preview, this);
}
// The move arrows change a marked button's Left or Top: left and up pass -1, right and down pass
// 1.
void frmButtonsFromDVDSubEdit::Command10_Click() { NudgeMarkedButtons(form_, NudgedSide::Left, -1); }
void frmButtonsFromDVDSubEdit::Command11_Click() { NudgeMarkedButtons(form_, NudgedSide::Left, 1); }
void frmButtonsFromDVDSubEdit::Command12_Click() { NudgeMarkedButtons(form_, NudgedSide::Top, -1); }
void frmButtonsFromDVDSubEdit::Command13_Click() { NudgeMarkedButtons(form_, NudgedSide::Top, 1); }
// The resize arrows work on Width and Height instead: left and up pass -1, right and down pass 1.
void frmButtonsFromDVDSubEdit::Command6_Click() { NudgeMarkedButtons(form_, NudgedSide::Width, -1); }
void frmButtonsFromDVDSubEdit::Command7_Click() { NudgeMarkedButtons(form_, NudgedSide::Width, 1); }
void frmButtonsFromDVDSubEdit::Command8_Click() { NudgeMarkedButtons(form_, NudgedSide::Height, -1); }
void frmButtonsFromDVDSubEdit::Command9_Click() { NudgeMarkedButtons(form_, NudgedSide::Height, 1); }

// The main window is shown before the close is let through: with no window
// left visible the application would quit.
void frmButtonsFromDVDSubEdit::Form_Unload() {
    form_.show();
    hide();
    // Lets the pending show and hide events be handled before the resize below. User input is held
    // back, so no click can start another command in the middle of closing.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    PicCon_Resize(form_);
}

// Deletion after a close is deferred, so the pointer would still be set for a while; clearing it
// here keeps an opening in that interval from reusing a window about to go.
void frmButtonsFromDVDSubEdit::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
    // Unloaded: the next opening loads the window afresh.
    if (loaded == this) loaded = nullptr;
}

bool frmButtonsFromDVDSubEdit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Past this test the event is known to be a mouse event, which the cast below relies on.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    const QPointF at = mouse.position();
    const auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    const int shift = ShiftState(mouse.modifiers());
    // A press on the icon does nothing yet; the drag begins with the first move while the left
    // button is held.
    if (watched == Picture1) {
        if (type == QEvent::MouseMove) Picture1_MouseMove(ButtonNumber(mouse), shift, x, y);
        if (type == QEvent::MouseButtonRelease) Picture1_MouseUp(ButtonNumber(mouse), shift, x, y);
        // False lets the label handle the event as well; the filter only listens.
        return false;
    }
    if (type != QEvent::MouseButtonPress) return false;
    if (watched == Label3) Label3_MouseDown(ButtonOf(mouse), static_cast<int16_t>(shift), x, y);
    for (int16_t n = 1; n <= MaxButtonSets; ++n) {
        // An empty number takes no clicks.
        if (watched == Label2[n] && Label2[n]->isEnabled())
            Label2_MouseDown(n, ButtonOf(mouse), static_cast<int16_t>(shift), x, y);
    }
    return false;
}
