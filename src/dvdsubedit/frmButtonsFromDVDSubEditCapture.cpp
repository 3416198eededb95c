// The capture by a drag of the window's icon onto another window.

#include "dvdsubedit/ButtonSetStore.h"
#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"
#include "dvdsubedit/Module2.h"
#include "dvdsubedit/SetNumberLabel.h"
#include "platform/capture.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"

#include <cmath>
#include <limits>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int LeftButton = 1;
constexpr int32_t Blue = 0xFF0000;  // blue*65536 + green*256 + red

// The button pictures' table (entries are red*65536 + green*256 + blue): blue,
// red and green, then black.
std::vector<uint32_t> ButtonPictureTable() {
    // A 4-bit picture has 16 colours. The byte order is the reverse of that of Blue above, so
    // 0x0000FF here and 0xFF0000 there are the same colour.
    std::vector<uint32_t> table(16, 0);
    table[0] = 0x0000FF;
    table[1] = 0xFF0000;
    table[2] = 0x00FF00;
    return table;
}

// A forced height needs a ratio that gives a 32-bit height for this width.
bool UsableRatio(float ratio, int width) {
    // Zero is refused before the division. A width of 720 with ratio 1.8 gives 400 and passes;
    // with ratio 0.0000001 it gives about 7.2 billion, more than 32 bits hold, and fails.
    if (ratio == 0) return false;
    const double height = RoundHalfEven(double(width) / double(ratio));
    return std::isfinite(height) && std::abs(height) <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void frmButtonsFromDVDSubEdit::Picture1_MouseMove(int Button, int, float, float) {
    if (Button != LeftButton) return;
    // The cursor is pushed once per drag, however many moves follow, to match the single restore
    // in Picture1_MouseUp.
    if (!Dragging) {
        const QCursor* current = QApplication::overrideCursor();
        SavedMouseIcon = current ? std::optional<QCursor>(*current) : std::nullopt;
        // No hot spot is given, so the pointer's position is the centre of the icon, not the tip
        // of the pen.
        QApplication::setOverrideCursor(QCursor(Picture1->pixmap()));
        Dragging = true;
    }
    CaptureMouse(*Picture1);
    const CaptureTarget under = WindowAtCursor();
    status->setText(QString::number(under.Handle()) + " - " + under.Title());
}

void frmButtonsFromDVDSubEdit::Picture1_MouseUp(int Button, int, float, float) {
    if (Button != LeftButton) return;
    // The drag ends before any message: a grab kept through one would send every
    // later click to the icon, and the next drag would show no icon.
    if (Dragging) QApplication::restoreOverrideCursor();
    SavedMouseIcon.reset();
    status->setText(lblReady->text());
    ReleaseMouseCapture();
    Dragging = false;

    ButtonSetStore& store = ButtonSets();
    // Tested before anything is captured: an eleventh set would lie outside the store's tables.
    if (store.ButtonSetCount == MaxButtonSets) {
        MsgBox(Msg(2, "Maximum buttons loaded. Please right click on a number to clear"), vbOKOnly, QString(), this);
        return;
    }
    const CaptureTarget target = WindowAtCursor();
    if (!target.IsValid()) {
        if (!CaptureAvailable()) {
            MsgBox(Msg(10,
                       "Windows of other programs can be captured only in an X11 session. Start the program "
                       "under X11 (for example with QT_QPA_PLATFORM=xcb) and try again."),
                   vbOKOnly, QString(), this);
            return;
        }
        Beep();
        MsgBox(Msg(3, "Can not find the window"), vbOKOnly, QString(), this);
        return;
    }

    // Handles pending events, such as repaints due after the drag, before the target is raised.
    QCoreApplication::processEvents();
    target.Outermost().BringToFront();
    WaitForCaptureSettle();
    if (target.Widget() == this) {
        Beep();
        if (MsgBox(Msg(4, "Are you sure you want to apply the command to this window?"),
                   vbYesNo | vbQuestion | vbDefaultButton2, QString(), this) == vbNo)
            return;
    }
    // Takes this window off the screen so that it does not cover the target in the copy.
    hide();
    // Another program repaints what this window covered only once it is gone.
    if (!target.IsOurWidget()) WaitForCaptureSettle();
    CaptureWindow(target, *Picture2);
    ShowInMode();
    repaint();

    const bool force = chkForce->isChecked();
    // The ratio can be checked only after the capture, because the width it divides is that of the
    // captured picture. Refusing it here leaves the store unchanged.
    const auto ratio = static_cast<float>(Val(Text1->text()));
    if (force && !UsableRatio(ratio, Picture2->Width())) {
        Picture2->Cls();
        MsgBox(Msg(11, "Force width/height needs a number above 0, for example 1.8"), vbOKOnly, QString(), this);
        return;
    }
    // The new set takes the next free number; if no frame is found, the count is lowered again and
    // the number stays free.
    const int32_t s = ++store.ButtonSetCount;
    const int32_t n = FindColourButtons(Picture2->Image(), ButtonFrameColour, store.ButtonSetRects, s, force, ratio);
    if (n == 0) {
        --store.ButtonSetCount;
        MsgBox(Msg(5, "No buttons found"), vbOKOnly, QString(), this);
        return;
    }
    MsgBox(QString::number(n) + Msg(6, " buttons found"), vbOKOnly, QString(), this);

    for (int32_t j = 1; j <= n; ++j) {
        const ButtonRect& frame = store.ButtonSetRects[s][j];
        auto& picture = store.ButtonSetPictures[s][j];
        if (!picture) picture = std::make_unique<cDIB>();
        // Both corners belong to the frame's lines, hence the - 1: Left 10 and Right 60 leave 49
        // pixels, columns 11 to 59. The scan accepts only sides more than 5 apart, so each size is
        // at least 5.
        const int32_t width = frame.Right - frame.Left - 1, height = frame.Bottom - frame.Top - 1;
        picture->Create(width, height, 4);
        picture->SetColorTable(ButtonPictureTable());
        picture->Cls(Blue);
        // Starts one pixel inside the frame, so the green line is not copied into the button's
        // picture.
        picture->LoadBlt(Picture2->hdc(), frame.Left + 1, frame.Top + 1, width, height);
    }
    Picture2->Cls();
    SetLoadedLook(static_cast<int16_t>(s));
    // Acts as a left click on the new number: the set just captured becomes the active one and the
    // other numbers go flat.
    Label2_MouseDown(static_cast<int16_t>(s), LeftButton, 0, 0, 0);
}

void frmButtonsFromDVDSubEdit::chkForce_Click() { Text1->setEnabled(chkForce->isChecked()); }
