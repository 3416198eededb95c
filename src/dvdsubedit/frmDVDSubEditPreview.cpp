/*
 * Turns one stored button set into bordered labels on a fixed-size dialog. ShowSet reads entry 0
 * of the set as a header, has PreviewPlace scale each following frame to twips, keeps that exact
 * place in places_ and puts a label at its whole-pixel rounding. Key presses go through
 * Form_KeyDown.
 */
#include "dvdsubedit/frmDVDSubEditPreview.h"

#include "platform/controls.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

int Pixels(double twips) { return static_cast<int>(RoundHalfEven(twips / TwipsPerPixel)); }

QLabel* NewElement(QWidget* parent, int index) {
    auto* label = new QLabel(parent);
    label->setObjectName("Label1");
    label->setProperty("Index", index);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

}  // namespace

QRectF PreviewPlace(const ButtonRect& header, const ButtonRect& frame) {
    const double width = header.Left, height = header.Top;
    const auto SW = static_cast<float>(frmDVDSubEditPreview::InnerWidth);
    const auto SH = static_cast<float>(frmDVDSubEditPreview::InnerHeight);
    // The header's Left and Top hold the captured picture's width and height. With a width of 720,
    // a frame from 180 to 360 gets x 2351.25 and width 2351.25 of the 9405 twips.
    return {frame.Left / width * SW, frame.Top / height * SH, (frame.Right - frame.Left) / width * SW,
            (frame.Bottom - frame.Top) / height * SH};
}

frmDVDSubEditPreview::frmDVDSubEditPreview(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmDVDSubEditPreview");
    setWindowTitle("Preview buttons from DVDSubEdit");
    setFont(QFont("Arial", 8));
    setFixedSize(Pixels(InnerWidth), Pixels(InnerHeight));
    Label1 << NewElement(this, 0);
    LoadTextForDesign(*this);
}

void frmDVDSubEditPreview::ShowSet(int32_t s) {
    const ButtonSetStore& store = ButtonSets();
    const ButtonRect& header = store.ButtonSetRects[s][0];
    // The header's Right is the number of frames; at 0 no label is added.
    for (int32_t n = 1; n <= header.Right; ++n) {
        const QRectF place = PreviewPlace(header, store.ButtonSetRects[s][n]);
        places_ << place;
        QLabel* label = NewElement(this, n);
        label->setGeometry(Pixels(place.x()), Pixels(place.y()), Pixels(place.width()), Pixels(place.height()));
        label->show();
        // Element 0 already exists, so frame n's label lands at index n, while its place is at n -
        // 1.
        Label1 << label;
    }
    Label1[0]->hide();
}

void frmDVDSubEditPreview::Form_KeyDown(int KeyCode, int) {
    if (KeyCode == vbKeyReturn || KeyCode == vbKeyEscape) accept();
}

void frmDVDSubEditPreview::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(VirtualKeyCode(*event), ShiftState(event->modifiers()));
}
