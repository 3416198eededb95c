/*
 * Turns a menu click or a bitmap path into a menu item and a shape string, then applies both to
 * the target buttons. The menu and path commands go through ApplyToTargets, which takes the undo
 * snapshot and calls SetBitmapOverlay for each index from OverlayTargets; SetOverlayOfOneButton
 * calls SetBitmapOverlay directly. The selection comes from the shared Canvas() state, which also
 * keeps the last shape applied.
 */
#include "overlays/ButtonOverlays.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayMenus.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "project/ProjectTree.h"

#include <QAction>
#include <QLabel>

namespace {

// Index 0 stands for no selection. Both controls must exist because SetBitmapOverlay dereferences
// them unchecked.
bool HasControls(const Form1& form, int32_t index) {
    return index > 0 && CanvasLabel(form, index) && CanvasShape(form, index);
}

// The step every target takes: the picture, the check mark, the record, the toolbar.
void SetBitmapOverlay(Form1& form, int32_t index, const QString& shape, QAction& item) {
    TransPaint& overlay = *CanvasShape(form, index);
    overlay.SetFilename(OverlayBitmapPath(shape));
    CheckOverlayItem(item);
    Canvas().CurrentShapeName = shape;
    // Without a tree node the button still gets its picture; just the record is skipped.
    if (TreeNode* button = GetNodeByKey("k" + ControlTag(*CanvasLabel(form, index))))
        WriteOverlayRecord(*button, {{"Shape", shape}, {"Position", ControlTag(overlay)}}, {{"Shape", shape}});
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))->setEnabled(false);
}

void ApplyToTargets(Form1& form, const QString& shape, QAction& item) {
    // Taken before the loop, so one snapshot covers all targets, and it is taken even when there
    // are none.
    UndoAddUnlessSuppressed(form);
    for (const int32_t index : OverlayTargets(form)) SetBitmapOverlay(form, index, shape, item);
}

}  // namespace

QList<int32_t> OverlayTargets(const Form1& form) {
    const CanvasState& state = Canvas();
    QList<int32_t> targets;
    if (state.SelectedCount > 0) {
        for (int32_t index = 1; index <= HighestCanvasIndex(form); ++index) {
            const LabelExBorder* label = CanvasLabel(form, index);
            if (label && label->property("Appearance").toInt() == 1 && HasControls(form, index)) targets << index;
        }
        // Returns even an empty list, so a multi-selection never falls back to the single button
        // below.
        return targets;
    }
    const int32_t index = state.SelectedButtonIndex != 0 ? state.SelectedButtonIndex : state.SelectedShapeIndex;
    if (HasControls(form, index)) targets << index;
    return targets;
}

void mnuOverlay_Click(Form1& form, int16_t Index) {
    if (QAction* item = form.Item(QStringLiteral("mnuOverlay"), Index)) ApplyToTargets(form, item->text(), *item);
}

void mnuOverlaysInFolder_Click(Form1& form, int32_t FolderNumber, int16_t Index) {
    SetOverlayInFolder(form, FolderNumber, form.Item(QStringLiteral("mnuOverlaysInFolder%1").arg(FolderNumber), Index));
}

void SetOverlayInFolder(Form1& form, int32_t FolderNumber, QAction* Item) {
    if (FolderNumber < 1 || FolderNumber > 7 || !Item) return;
    // Folder "frames" and item "Gold" give the shape "frames\Gold".
    const QString folder = form.Item(QStringLiteral("mnuoverlaysFolder%1").arg(FolderNumber))->text();
    ApplyToTargets(form, folder + '\\' + Item->text(), *Item);
}

void SetThisOverlay(Form1& form, const QString& Path) {
    // "frames\Gold.bmp" splits into folder "frames" and name "Gold", the last four characters
    // being cut; "Star.bmp" has an empty folder.
    const qsizetype separator = Path.indexOf('\\');
    QString name = separator < 0 ? Path : Path.mid(separator + 1);
    if (name.size() > 4) name.chop(4);
    QAction* item = OverlayFileItem(form, separator < 0 ? QString() : Path.left(separator), name);
    if (!item) return;
    // Needed here because ApplyToTargets moves the check mark only when there is a target.
    CheckOverlayItem(*item);
    ApplyToTargets(form, OverlayShapeOf(form, *item), *item);
}

void SetOverlayOfOneButton(Form1& form, int32_t ItemIndex, int32_t ButtonIndex) {
    QAction* item = form.Item(QStringLiteral("mnuOverlay"), ItemIndex);
    if (item && HasControls(form, ButtonIndex)) SetBitmapOverlay(form, ButtonIndex, item->text(), *item);
}
