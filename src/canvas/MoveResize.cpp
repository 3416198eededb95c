#include "canvas/MoveResize.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/CopyPaste.h"
#include "canvas/GuideLines.h"
#include "canvas/GuideSnap.h"
#include "canvas/LabelExBorder.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "services/SharedState.h"

#include <QRegularExpression>

namespace {

const QString kDefaultPosition = QStringLiteral("6 6 -12 -12");
// The four pieces of a position text: cut at its first three blanks, each
// beginning with a number; the default position for any other text.
OverlayPosition PositionFromTag(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d|\\.\\d)"));
    QStringList pieces = text.split(' ');
    if (pieces.size() < 4) return ParseOverlayPosition(kDefaultPosition);
    pieces[3] = pieces.mid(3).join(' ');
    pieces.resize(4);
    for (const QString& piece : pieces)
        if (!number.match(piece).hasMatch()) return ParseOverlayPosition(kDefaultPosition);
    return {RecordWhole(pieces[0]), RecordWhole(pieces[1]), RecordWhole(pieces[2]), RecordWhole(pieces[3])};
}

QString PositionText(const QRect& button, const QRect& overlay) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(button.x() - overlay.x())
        .arg(button.y() - overlay.y())
        .arg(button.width() - overlay.width())
        .arg(button.height() - overlay.height());
}

// Stores a position text as the Position of button Index's ExtraInfo; a record
// that does not parse starts anew with the overlay kind in hand as its Shape.
void WritePosition(const Form1& form, int32_t Index, const QString& position) {
    const LabelExBorder* label = CanvasLabel(form, Index);
    TreeNode* button = label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
    if (!button) return;
    const QString& shape = Canvas().CurrentShapeName;
    if (shape.isEmpty()) WriteOverlayRecord(*button, {}, {{"Position", position}});
    else
        WriteOverlayRecord(*button, {{"Shape", shape}}, {{"Position", position}});
}

QPointF PointerOnPage(const Form1& form) { return form.Picture1->mapFromGlobal(QPointF(PointerPosition())); }

void MovePointerOnPage(const Form1& form, const QPointF& page) {
    SetPointerPosition(form.Picture1->mapToGlobal(QPoint(RoundToWhole(page.x()), RoundToWhole(page.y()))));
}

// Snaps one edge pair of the dragged button to the first guide in reach; with
// none in reach, a button that was snapped follows the pointer again.
// horizontal: the top and bottom edges against the lineH guides.
void SnapToGuides(Form1& form, QWidget& button, bool horizontal) {
    CanvasState& state = Canvas();
    const QPointF pointer = PointerOnPage(form);
    const GuideSnapStep step =
        SnapToGuides(static_cast<float>(horizontal ? pointer.y() : pointer.x()),
                     horizontal ? state.PressY : state.PressX, horizontal ? button.height() : button.width(),
                     GuidePositions(form, horizontal), horizontal ? state.SnapLineH : state.SnapLineV);
    if (step.edge) {
        if (horizontal) button.move(button.x(), *step.edge);
        else
            button.move(*step.edge, button.y());
    }
    if (step.pointer)
        MovePointerOnPage(form, horizontal ? QPointF(pointer.x(), *step.pointer) : QPointF(*step.pointer, pointer.y()));
}

// The other members of the multi-selection follow the frame's change, each
// written into the tree at once: the left, then the top (or width, then height).
void MoveMembers(Form1& form, bool IsMove, int32_t dX, int32_t dY) {
    const int32_t selected = Canvas().SelectedButtonIndex;
    for (const bool across : {true, false}) {
        const int32_t delta = across ? dX : dY;
        if (delta == 0) continue;
        for (LabelExBorder* member : CanvasButtons(form)) {
            const int32_t index = member->property("Index").toInt();
            if (member->Appearance() != 1 || index == selected) continue;
            QRect place = member->geometry();
            if (IsMove) place.translate(across ? delta : 0, across ? 0 : delta);
            else if (across && place.width() + delta > 0)
                place.setWidth(place.width() + delta);
            else if (!across && place.height() + delta > 0)
                place.setHeight(place.height() + delta);
            else
                continue;
            member->setGeometry(place);
            PlaceShapeFromTag(form, index, IsMove);
            form.UpDateTree(member, IsMove, false);
        }
    }
}

}  // namespace

void ResizeBorder1_BeforeAction(Form1& form) {
    // A released frame changes nothing.
    if (!form.ResizeBorder1->ToControl()) return;
    UndoAddUnlessSuppressed(form);
    Canvas().ChangeSnapshotTaken = true;
}

void ResizeBorder1_OnAction(Form1& form, bool IsMove, int32_t dX, int32_t dY) {
    CanvasState& state = Canvas();
    QWidget* button = form.ResizeBorder1->ToControl();
    if (state.SelectedButtonIndex < 1 || !button) return;
    // An arrow-key step has no press: its snapshot comes before its first write.
    if (!state.ChangeSnapshotTaken) ResizeBorder1_BeforeAction(form);
    if (IsMove) {
        SnapToGuides(form, *button, true);
        SnapToGuides(form, *button, false);
    }
    if (state.SelectedCount > 0) MoveMembers(form, IsMove, dX, dY);
    const int32_t index = button->property("Index").toInt();
    AddPropertiesButton(form, index, true);
    PlaceShapeFromTag(form, index, IsMove);
}

void ResizeBorder1_AfterAction(Form1& form, bool IsMove) {
    CanvasState& state = Canvas();
    if (!state.ChangeSnapshotTaken) UndoAddUnlessSuppressed(form);
    state.ChangeSnapshotTaken = false;
    if (state.SelectedButtonIndex >= 1) {
        if (LabelExBorder* label = CanvasLabel(form, state.SelectedButtonIndex)) form.UpDateTree(label, IsMove, true);
        Shared().FileChanged = true;
        return;
    }
    const QWidget* framed = form.ResizeBorder1->ToControl();
    const int32_t index = framed ? framed->property("Index").toInt() : 0;
    TransPaint* overlay = CanvasShape(form, index);
    const LabelExBorder* label = CanvasLabel(form, index);
    // Only a framed overlay has a position to store: a framed button that is not
    // the selected one is left alone.
    if (index < 1 || !overlay || !label || framed != overlay) return;
    SetControlTag(*overlay, PositionText(label->geometry(), overlay->geometry()));
    WritePosition(form, index, ControlTag(*overlay));
    Shared().FileChanged = true;
    if (form.ResizeBorder1->isVisible()) form.ResizeBorder1->setFocus();
}

void ResizeBorder1_KeyDown(Form1& form, int16_t KeyCode, int16_t) {
    if (KeyCode == vbKeyDelete) form.DeleteButton();
    else if (KeyCode == vbKeyF4)
        mnuCopySize_Click(form);
    else if (KeyCode == vbKeyF5)
        mnuPasteSize_Click(form);
}

void PlaceShapeFromTag(Form1& form, int32_t Index, bool IsMove) {
    TransPaint* overlay = CanvasShape(form, Index);
    const LabelExBorder* label = CanvasLabel(form, Index);
    if (!overlay || !label) return;
    if (ControlTag(*overlay).isEmpty()) SetControlTag(*overlay, kDefaultPosition);
    const QRect place = PlaceOverlay(label->geometry(), PositionFromTag(ControlTag(*overlay)));
    if (IsMove) overlay->Move(place.x(), place.y(), overlay->width(), overlay->height());
    else
        overlay->Move(place);
}

void PlaceShapeToPos(Form1& form, int32_t Index, int32_t x, int32_t Y, int32_t Width, int32_t Height) {
    TransPaint* overlay = CanvasShape(form, Index);
    const LabelExBorder* label = CanvasLabel(form, Index);
    if (!overlay || !label) return;
    overlay->Move(x, Y, Width, Height);
    SetControlTag(*overlay, PositionText(label->geometry(), QRect(x, Y, Width, Height)));
    WritePosition(form, Index, ControlTag(*overlay));
}
