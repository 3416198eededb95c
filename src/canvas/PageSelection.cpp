/*
 * Turns presses, moves and releases on the empty page into a dropped selection, a rubber-band
 * selection or a new button. A left press clears the selection and may start a band; moves stretch
 * it from the press point, and the release decides what it becomes. The handlers share the press
 * point, the band rectangle and the BandStarted flag in the canvas state, so a left release
 * without a started band selects and adds nothing. LoadRubberBand must have run first, since the
 * handlers look the band widget up on the page.
 */
#include "canvas/PageSelection.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "overlays/TransPaint.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/vbcompat.h"
#include "properties/frmProp.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int16_t kShiftAlone = 1;

// The band's outline, which lets the mouse through to the page.
class BandShape : public QWidget {
public:
    explicit BandShape(QWidget* page) : QWidget(page) {
        setObjectName(QStringLiteral("shB"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect outline = rect().adjusted(0, 0, -1, -1);
        // White under black dashes keeps the outline visible on light and dark pictures alike.
        painter.setPen(Qt::white);
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(outline);
    }
};

QWidget& Band(const Form1& form) { return *form.Picture1->findChild<QWidget*>(QStringLiteral("shB")); }

void PlaceBand(const Form1& form, const CanvasRect& place) {
    Canvas().shB = place;
    Band(form).setGeometry(RoundToWhole(place.Left), RoundToWhole(place.Top), RoundToWhole(place.Width),
                           RoundToWhole(place.Height));
}

// Rectangles that share no more than an edge do not meet.
bool Meet(const QRect& a, const QRect& b) {
    // Left plus width is used because QRect::right() is one less. A button from 0 with width 10
    // and a band from 10 compare 10 < 10, no hit; a band without width or height hits nothing
    // either.
    return std::max(a.left(), b.left()) < std::min(a.left() + a.width(), b.left() + b.width()) &&
           std::max(a.top(), b.top()) < std::min(a.top() + a.height(), b.top() + b.height());
}

// The buttons the band touches make the multi-selection, its anchor the highest
// index hit; one button alone is selected as by a click.
void SelectWithBand(Form1& form) {
    CanvasState& state = Canvas();
    const CanvasRect& band = state.shB;
    const int left = RoundToWhole(band.Left);
    const int top = RoundToWhole(band.Top);
    // The far edges are rounded, not the size: left 10.4 and width 5.3 give 10 to 16, six pixels,
    // where rounding the width alone would give five.
    const QRect caught(left, top, RoundToWhole(band.Left + band.Width) - left,
                       RoundToWhole(band.Top + band.Height) - top);
    state.SelectedCount = 0;
    LabelExBorder* single = nullptr;
    for (LabelExBorder* button : CanvasButtons(form)) {
        const bool hit = Meet(button->geometry(), caught);
        button->SetAppearance(hit ? 1 : 0);
        button->SetForeColor(Settings().defButtonColor);
        if (!hit) continue;
        ++state.SelectedCount;
        // Overwritten at each hit, so the last button hit remains; with no hit the former value
        // stays.
        state.AnchorIndex = button->property("Index").toInt();
        single = button;
    }
    form.frmProp->Properties1->setEnabled(state.SelectedCount == 1);
    if (state.SelectedCount == 1) {
        // The mark and the count are taken back before the click, which therefore starts without a
        // multi-selection.
        single->SetAppearance(0);
        single->SetForeColor(Settings().defButtonColor);
        state.SelectedCount = 0;
        Label1_Click(form, static_cast<int16_t>(single->property("Index").toInt()));
    } else {
        for (const char* key : {"shapeLineWidth", "shapeName", "buttonDel"})
            form.ToolbarPicButton(QLatin1String(key))->setEnabled(state.SelectedCount >= 1);
    }
}

// The band becomes a new button, and the add-button mode ends.
void AddButtonFromBand(Form1& form) {
    form.Picture1->unsetCursor();
    Band(form).hide();
    // Canvas().shB still holds the drawn rectangle here; hiding the widget does not change it.
    form.AddButtonToMenu();
    Canvas().AddButtonMode = false;
    form.ToolbarPicButton(QStringLiteral("buttonAdd"))->setChecked(false);
}

// The pop-up menu of the empty page: the commands that need a button greyed or hidden.
void ShowPageMenu(Form1& form) {
    for (const char* name : {"mnuButtonMenu", "mnuOverlays"}) form.Item(QLatin1String(name))->setVisible(true);
    EnableItems(form,
                {"mnuOverlays", "mnuRemoveButton2", "mnuCopySize", "mnuPasteSize", "mnuResetOverlayPos", "mnuCopySize2",
                 "mnuPasteSize2", "mnuCopyButtons2"},
                false);
    for (const char* name : {"mnuAlign", "mnuSize", "mnuCopyButtons"})
        form.Item(QLatin1String(name))->setVisible(false);
    form.Item(QStringLiteral("mnuButtonMenu"))->menu()->popup(PointerPosition());
}

}  // namespace

void LoadRubberBand(Form1& form) { new BandShape(form.Picture1); }

void Picture1_MouseDown(Form1& form, int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != 1) return;
    CanvasState& state = Canvas();
    // Shift is compared whole: Shift with Ctrl is 3 and starts no band.
    if (state.AddButtonMode || Shift == kShiftAlone) {
        PlaceBand(form, {X, Y, 0, 0});
        state.PressX = X;
        state.PressY = Y;
        state.BandStarted = true;
        Band(form).show();
        Band(form).raise();
    } else {
        state.BandStarted = false;
    }
    DropMultiSelection(form);
    form.ResizeBorder1->SetToControl(nullptr);
    frmProp& window = *form.frmProp;
    window.Properties1->setEnabled(false);
    DisableButtonActions(form);
    // The framed overlay goes with the selected button's: nothing stays shown.
    for (const int32_t index : {state.SelectedButtonIndex, state.SelectedShapeIndex})
        if (TransPaint* overlay = CanvasShape(form, index)) overlay->setVisible(IsOnVisibleShape(X + 1, Y + 1));
    // Cleared only now, since the loop above needs both indexes to find the overlays.
    state.SelectedShapeIndex = 0;
    state.SelectedButtonIndex = 0;
    if (state.PickButtonMode) {
        state.PickButtonMode = false;
        for (int line = 3; line <= 6; ++line) window.Properties1->SetLabelForeColor(line, 0);
    }
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"})
        form.ToolbarPicButton(key)->setEnabled(false);
    form.Item(QStringLiteral("mnuRemoveButton"))->setEnabled(false);
    form.frmPropText->hide();
}

void Picture1_MouseMove(Form1& form, int16_t Button, int16_t Shift, float X, float Y) {
    const CanvasState& state = Canvas();
    // Outside add-button mode, letting go of Shift in mid-drag freezes the band; with Shift held
    // again the next move stretches it.
    if (Button != 1 || !state.BandStarted || !(state.AddButtonMode || Shift == kShiftAlone)) return;
    // The band may be drawn in any direction: a press at (50, 40) and a pointer at (20, 70) give
    // left 20, top 40 and a size of 30 by 30.
    PlaceBand(form, {std::min(state.PressX, X), std::min(state.PressY, Y), std::fabs(X - state.PressX),
                     std::fabs(Y - state.PressY)});
}

void Picture1_MouseUp(Form1& form, int16_t Button, int16_t Shift, float, float) {
    CanvasState& state = Canvas();
    if (Button == 2) {
        Picture1_MouseDown(form, 1, 0, 0, 0);
        ShowPageMenu(form);
        return;
    }
    if (Button != 1) return;
    EnableItems(form, {"mnuCopySize2", "mnuPasteSize2", "mnuCopyButtons2"}, false);
    const bool started = state.BandStarted;
    // Cleared before acting, so that a later release without its own press finds no band.
    state.BandStarted = false;
    if (!started) return;
    if (state.AddButtonMode) {
        AddButtonFromBand(form);
        return;
    }
    // If Shift was let go before the button, the band just vanishes and selects nothing.
    if (Shift == kShiftAlone) SelectWithBand(form);
    // A band ends with the release of its press, selecting or not.
    Band(form).hide();
    DisableButtonActions(form);
}

void Picture1_KeyDown(Form1& form, int16_t KeyCode, int16_t Shift) { ResizeBorder1_KeyDown(form, KeyCode, Shift); }
