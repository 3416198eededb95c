/*
 * Applies a new line width, or the default place, to the overlays of the command's targets. Each
 * command takes its undo snapshot first and then goes from a canvas index to the label's Tag, from
 * there to the tree node and its record. The record is written before the overlay is redrawn or
 * placed, and a target without a tree node gets no record.
 */
#include "overlays/OverlayWidthAndPosition.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"

#include <QAction>
#include <QLabel>

namespace {

// The label's Tag is the node's key without its leading "k". The result can be null, which both
// callers test.
TreeNode* ButtonNode(const Form1& form, int32_t index) {
    return GetNodeByKey("k" + ControlTag(*CanvasLabel(form, index)));
}

// The generator a record's overlay is drawn by for the width menu; empty for a bitmap.
QString WidthGenerator(const ExtraInfo& record) {
    if (!record.Parsed() || !record.Has("Shape")) return QStringLiteral("CreateShape1");
    return GetFuncToCallFromSpecialOverlay(record.Attr("Shape"));
}

}  // namespace

void TickWidth(const Form1& form, int32_t width) {
    for (QAction* item : form.ItemArray(QStringLiteral("mnuOverlayWidthValue"))) {
        const bool ticked = item->property("Index").toInt() == width;
        item->setCheckable(ticked);  // only the ticked item, so the others show no empty box
        item->setChecked(ticked);
    }
}

void mnuOverlayWidthValue_Click(Form1& form, int16_t Index) {
    UndoAddUnlessSuppressed(form);
    const QString width = QString::number(Index);
    for (const int32_t index : OverlayTargets(form)) {
        TreeNode* button = ButtonNode(form, index);
        if (!button) continue;
        const QString generator = WidthGenerator(ExtraInfo(button->Tag()));
        // An empty generator means a bitmap, whose picture has no line width to change.
        if (generator.isEmpty()) continue;
        TransPaint& overlay = *CanvasShape(form, index);
        WriteOverlayRecord(*button,
                           {{"Shape", QStringLiteral("*Shape1")}, {"Position", ControlTag(overlay)}, {"width", width}},
                           {{"width", width}});
        // A call with only a width would reset the control's stored text, font and shadow to their
        // defaults, so a text overlay is left as drawn.
        if (generator != QLatin1String("CreateText")) overlay.SetDIBFromFunc(generator, Index);
        TickWidth(form, Index);
    }
}

void ResetOverlayPos(Form1& form) {
    CanvasState& state = Canvas();
    if (state.SelectedButtonIndex < 1) return;
    UndoAddUnlessSuppressed(form);
    // Negative size differences make the overlay larger: 6 to the left and above with 12 more in
    // width and height leaves a margin of 6 on all four sides.
    const QString position = Settings().DefOverlayPos == 0 ? QStringLiteral("6 6 -12 -12") : QStringLiteral("0 0 0 0");
    for (const int32_t index : OverlayTargets(form)) {
        // The Tag is set first because PlaceShapeFromTag goes by it.
        SetControlTag(*CanvasShape(form, index), position);
        if (TreeNode* button = ButtonNode(form, index))
            WriteOverlayRecord(*button, {{"Shape", state.CurrentShapeName}, {"Position", position}},
                               {{"Position", position}});
        PlaceShapeFromTag(form, index, false);
    }
}
