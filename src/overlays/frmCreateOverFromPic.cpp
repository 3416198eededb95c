/*
 * Runs the dialog that turns a picture file into an overlay bitmap with a chosen see-through
 * colour. Command1_Click loads the file into picture_ and shows it in Picture1; a click there
 * reduces picture_ to dib16 around the clicked colour and shows the result in Picture2.
 * Command2_Click and Command3_Click then change only the colour table of dib16, not its pixels.
 * The buttons that need dib16 are enabled only after such a click, and the user's decision is left
 * in Shared().DialogOK.
 */
#include "overlays/frmCreateOverFromPic.h"

#include "overlays/ColorReduction.h"
#include "overlays/OverlayMenus.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/FrameNew.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString kPictureFilter = QStringLiteral("*.bmp;*.jpg;*.gif|*.bmp;*.jpg;*.gif");

// Returns the control with its own type, so that each one can be created, named and positioned
// within the constructor's initialiser list.
template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    return control;
}

// A colour-table entry (red*65536 + green*256 + blue) as a colour value.
int32_t EntryColor(uint32_t entry) { return int32_t(((entry >> 16) & 0xFF) | (entry & 0xFF00) | (entry & 0xFF) << 16); }
// Swapping the outer two bytes is its own inverse, so one function serves both directions:
// 0x0000FF becomes 0xFF0000 and the reverse.
uint32_t ColorEntry(int32_t color) { return EntryColor(uint32_t(color)); }

void SetSwatchColor(QLabel& swatch, int32_t color) {
    // The property holds the exact colour value for SwatchColor to read back; the palette below
    // only displays it.
    swatch.setProperty("BackColor", color);
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, ControlColor(color));
    swatch.setPalette(palette);
}

QLabel* Swatch(QLabel* swatch) {
    // Without the automatic fill the palette's Window colour would not be painted.
    swatch->setAutoFillBackground(true);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAlignment(Qt::AlignCenter);
    // Makes move events arrive with no button held, which the colour tool tips depend on.
    swatch->setMouseTracking(true);
    return swatch;
}

}  // namespace

// 0 until SetSwatchColor has run, as an unset property converts to 0.
int32_t SwatchColor(const QLabel& swatch) { return swatch.property("BackColor").toInt(); }

frmCreateOverFromPic::frmCreateOverFromPic(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblFileName(Placed(new QLabel(this), "lblFileName", 8, 10, 478, 17)),
      Command1(Placed(new QPushButton(QStringLiteral("..."), this), "Command1", 494, 6, 33, 23)),
      Label1(Placed(new QLabel(QStringLiteral("Click to select transparent color"), this), "Label1", 8, 40, 257, 17)),
      Picture1(Placed(new PictureBox(this), "Picture1", 10, 62, 253, 249)),
      Label3(Placed(new QLabel(QStringLiteral("New picture"), this), "Label3", 270, 40, 100, 17)),
      Command2(Placed(new QPushButton(QStringLiteral("Show with default colors"), this), "Command2", 377, 34, 150, 23)),
      Picture2(Placed(new PictureBox(this), "Picture2", 272, 62, 253, 249)),
      Label2(Placed(new QLabel(QStringLiteral("Current transparent color"), this), "Label2", 8, 323, 160, 17)),
      lblTrans(Placed(Swatch(new QLabel(QStringLiteral("none"), this)), "lblTrans", 170, 321, 50, 20)),
      Label4(Placed(new QLabel(QStringLiteral("Transparent color here"), this), "Label4", 270, 323, 140, 17)),
      lblTrans2(Placed(Swatch(new QLabel(QStringLiteral("none"), this)), "lblTrans2", 412, 321, 30, 20)),
      Command3(Placed(new QPushButton(QStringLiteral("Set from pic"), this), "Command3", 446, 319, 81, 23)),
      FrameNew1(Placed(new FrameNew(this), "FrameNew1", 8, 346, 519, 8)),
      Label5(Placed(new QLabel(this), "Label5", 8, 356, 340, 30)),
      OKButton(Placed(new QPushButton(QStringLiteral("OK"), this), "OKButton", 362, 358, 80, 26)),
      CancelButton(Placed(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton", 447, 358, 80, 26)) {
    setObjectName("frmCreateOverFromPic");
    setWindowTitle(QStringLiteral("Create Overlay from picture"));
    // The controls have fixed coordinates and no layout, so the window must not change size.
    setFixedSize(533, 392);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    lblFileName->setTextFormat(Qt::PlainText);
    Command2->setToolTip(QStringLiteral("It's not the best you can see"));
    Command3->setToolTip(QStringLiteral("Set as transparent color, picture's back color"));
    for (PictureBox* box : {Picture1, Picture2}) {
        auto* border = new QFrame(this);  // the boxes' sunken border
        border->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Two pixels larger than the box on each side and then lowered behind it, so only the rim
        // shows.
        border->setGeometry(box->geometry().adjusted(-2, -2, 2, 2));
        border->lower();
        // A system colour value, not a plain colour: Command3_Click has to translate it before
        // use.
        box->SetBackColor(SystemColorValue(SysColor::ButtonFace));
        box->SetSize(box->width(), box->height());  // its image at once: the window may stay hidden
        box->Cls();
        box->setMouseTracking(true);
        // The form handles the boxes' mouse events itself, in eventFilter.
        box->installEventFilter(this);
    }
    for (QLabel* swatch : {lblTrans, lblTrans2}) swatch->installEventFilter(this);
    // There is no dib16 before the first colour is picked.
    EnablePreview(false);

    connect(Command1, &QPushButton::clicked, this, &frmCreateOverFromPic::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCreateOverFromPic::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmCreateOverFromPic::Command3_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmCreateOverFromPic::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmCreateOverFromPic::CancelButton_Click);
    Form_Load();
}

frmCreateOverFromPic::~frmCreateOverFromPic() = default;

void frmCreateOverFromPic::Form_Load() {
    Label5->setText(QStringLiteral("New overlay picture will be saved in\r\n") + OverlaysFolder());
    FrameNew1->SetCaption(QString());
    LoadTextForDesign(*this);
}

// Nothing is replaced until the file has loaded: after a failure the old picture, its name and the
// preview all remain.
bool frmCreateOverFromPic::LoadSourcePicture(const QString& path) {
    QString why;
    const QImage loaded = LoadPicture(path, &why);
    if (loaded.isNull()) {
        MsgBox(FileErrorText(path, why), vbOKOnly | vbExclamation);
        return false;
    }
    picture_ = loaded;
    pictureFile_ = path;
    lblFileName->setText(path);
    Picture1->Cls();
    // The context needs an image it may write to, so it gets a copy that leaves picture_
    // untouched; QImage shares the pixels until one side changes.
    QImage shown = picture_;
    const ImageContext source(shown);
    // Copied without scaling: of a picture larger than the box only the top left part shows, and
    // only colours there can be clicked.
    BitBlt(Picture1->hdc(), 0, 0, shown.width(), shown.height(), source, 0, 0, SRCCOPY);
    return true;
}

void frmCreateOverFromPic::EnablePreview(bool enabled) {
    for (QPushButton* button : {OKButton, Command2, Command3}) button->setEnabled(enabled);
}

// Needs a dib16: callers test for it or have just set it. The bitmap covers only its own area, so
// whatever was in the box beyond it stays unless the caller clears it first.
void frmCreateOverFromPic::PaintPicture2() {
    dib16->Paint(Picture2->hdc(), 0, 0);
    Picture2->update();
}

void frmCreateOverFromPic::Picture1_MouseDown(int16_t /*Button*/, int16_t /*Shift*/, float x, float Y) {
    const QPoint at{int(x), int(Y)};
    if (!Picture1->Image().valid(at)) return;
    // Read from the box's image, not from picture_, so a click beside a small picture picks the
    // box's background colour.
    const int32_t picked = ColorValue(Picture1->Image().pixelColor(at));
    // Held apart until it is known to have worked; on failure the swatches and the earlier dib16
    // stay as they were. The reduction starts from picture_ each time, so repeated clicks do not
    // build on one another.
    std::unique_ptr<cDIB> reduced = CreateDIB16FromPic(picture_, picked);
    if (!reduced) {
        ReportPictureTooLarge();
        return;
    }
    SetSwatchColor(*lblTrans, picked);
    lblTrans->setText(QString());
    dib16 = std::move(reduced);
    PaintPicture2();
    std::vector<uint32_t> table;
    dib16->GetColorTable(table);
    // Entry 0 is the see-through colour of the new picture. It is read back from the table, so
    // this swatch shows what the bitmap really holds, beside the picked colour in lblTrans.
    // GetColorTable must have filled the vector for this access to be valid.
    SetSwatchColor(*lblTrans2, EntryColor(table[0]));
    lblTrans2->setText(QString());
    EnablePreview(true);
}

void frmCreateOverFromPic::Command1_Click() {
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.Filename = Settings().LastFolderUsed;
    dialog.InitDir = lblFileName->text();
    // Makes Cancel raise a VbError, which the catch below turns into a return with the form
    // unchanged.
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Select picture");
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist;
    dialog.Filter = kPictureFilter;
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return; }
    // Takes the full path of the file, not just its folder, and does so even if the load then
    // fails. The next dialog starts with it as its file name.
    Settings().LastFolderUsed = dialog.Filename;
    if (!LoadSourcePicture(dialog.Filename)) return;
    // The next picture may be smaller than the last, and painting it would not cover the remains.
    Picture2->Cls();
    // dib16 still holds the result for the previous picture; disabled buttons keep it from being
    // changed or accepted until a colour is picked in the new one.
    EnablePreview(false);
    // The text also tells ShowSwatchColor that no colour is chosen; the old background colour
    // remains stored.
    lblTrans->setText(QStringLiteral("none"));
    lblTrans2->setText(QStringLiteral("none"));
}

void frmCreateOverFromPic::Command2_Click() {
    if (!dib16) return;
    std::vector<uint32_t> table;
    dib16->GetColorTable(table);
    const std::vector<uint32_t> overlay = OverlayBaseTable();
    // Only the first four entries are replaced, and the rest keep the colours found by the
    // reduction. The table must have at least four entries for this copy.
    std::copy(overlay.begin(), overlay.begin() + 4, table.begin());
    dib16->SetColorTable(table);
    Picture2->Cls();
    PaintPicture2();
    // The same blue that entry 0 has just received, in the byte order of a colour value.
    SetSwatchColor(*lblTrans2, kOverlaySeeThrough);
}

void frmCreateOverFromPic::Command3_Click() {
    if (!dib16) return;
    // The box's colour is a system colour value, whose bytes are not red, green and blue; it must
    // be translated before ColorEntry can swap them.
    const int32_t background = TranslateColor(Picture2->BackColor());
    std::vector<uint32_t> table;
    dib16->GetColorTable(table);
    // Pixels of index 0 now have the colour of the box around them and seem to vanish in the
    // preview.
    table[0] = ColorEntry(background);
    dib16->SetColorTable(table);
    PaintPicture2();
    SetSwatchColor(*lblTrans2, background);
}

void frmCreateOverFromPic::OKButton_Click() {
    Shared().DialogOK = true;
    // hide() sets no result code of the dialog, so DialogOK is what tells the caller that OK was
    // chosen.
    hide();
}

void frmCreateOverFromPic::CancelButton_Click() {
    Shared().DialogOK = false;
    reject();
}

// The close box is Cancel: without a choice there is nothing to save.
void frmCreateOverFromPic::closeEvent(QCloseEvent* event) {
    Shared().DialogOK = false;
    QDialog::closeEvent(event);
}

bool frmCreateOverFromPic::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Moves only update the tool tip and still go on to the base class below.
        if (watched == Picture1 || watched == Picture2) ShowPointAndColor(*static_cast<PictureBox*>(watched), at);
        else if (watched == lblTrans || watched == lblTrans2)
            ShowSwatchColor(*static_cast<QLabel*>(watched));
    } else if (event->type() == QEvent::MouseButtonPress && watched == Picture1) {
        const auto& press = *static_cast<QMouseEvent*>(event);
        Picture1_MouseDown(int16_t(ButtonNumber(press)), int16_t(ShiftState(press.modifiers())),
                           float(press.position().x()), float(press.position().y()));
        // The press is used up here, so the picture box does not receive it. Presses on Picture2
        // and the swatches pass through.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCreateOverFromPic::ShowPointAndColor(PictureBox& box, const QPoint& at) {
    // While a button is held, moves are reported even outside the box, where there is no pixel to
    // read.
    if (!box.Image().valid(at)) return;
    box.setToolTip(
        QStringLiteral("%1, %2 - Color = %3").arg(at.x()).arg(at.y()).arg(ColorValue(box.Image().pixelColor(at))));
}

void frmCreateOverFromPic::ShowSwatchColor(QLabel& swatch) {
    // Empty text marks a swatch whose colour is set; with "none" in it the tool tip is removed.
    // The number is a decimal colour value: pure red shows as 255, pure blue as 16711680.
    swatch.setToolTip(swatch.text().isEmpty() ? QStringLiteral("Color = %1").arg(SwatchColor(swatch)) : QString());
}
