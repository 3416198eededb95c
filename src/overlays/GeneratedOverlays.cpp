/*
 * Gives a generated overlay to one or several canvas buttons. The command takes the undo snapshot
 * and the list of targets first, then runs the same step for each target: read the button's
 * record, write the new kind into it, and have the overlay redrawn by the generator that belongs
 * to the kind. A text leaves that step for a path of its own through the text palette. The
 * selected button index in the canvas state changes along the way, so a multi-selection saves it
 * first and puts it back, or clears it, at the end.
 */
#include "overlays/GeneratedOverlays.h"
#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/OverlayMenus.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TextOverlays.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The text path: the palette filled from the record, shown, and made to write the record.
void ApplyTextOverlay(Form1& form, int32_t index, int32_t lineWidth, const TextSettings& settings,
                      const QString& text) {
    frmPropText& palette = *form.frmPropText;
    palette.SetLabelFont(settings.font);
    CanvasShape(form, index)
        ->SetDIBFromFunc(QStringLiteral("CreateText"), lineWidth, settings.text, settings.outline, settings.shadow,
                         settings.font.font);
    CreateTextOverlay(form, index, true, text);
    palette.Combo1->setCurrentIndex(settings.outline);
    // Val reads the leading number, so a shadow of "4RB" shows as 4 in this field, without its
    // corner letters.
    palette.txt3D->setText(NumberText(Val(settings.shadow)));
    palette.SetText(settings.text);
    palette.SelectText();
    if (text.isEmpty()) {
        palette.show();
        palette.Text1->setFocus();
    }
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))->setEnabled(false);
    Canvas().SelectedButtonIndex = index;
    // The values are read back from the palette's controls, so the controls must be filled before
    // this call.
    palette.ApplyTextProps(palette.Text(), palette.LabelFont(), palette.Combo1->currentIndex(), palette.ShadowText());
}

void ApplySpecialOverlay(Form1& form, int32_t index, const QString& kind, QAction* item, const QString& text) {
    CanvasState& state = Canvas();
    // The star sets generated kinds apart from bitmap names: "Oval" becomes "*Oval", the form that
    // OverlayMenuItem looks up.
    state.CurrentShapeName = "*" + kind;
    if (item) CheckOverlayItem(*item);
    TreeNode* button = GetNodeByKey("k" + ControlTag(*CanvasLabel(form, index)));
    if (!button) return;
    // This command's values for missing attributes: width 3, Outline 1, Shadow "4".
    const ExtraInfo record(button->Tag());
    // Width and text settings come from the record as it was before the write below, so a button
    // that already had a width keeps it in the redraw.
    const int32_t lineWidth = record.Has("width") ? RecordWhole(record.Attr("width")) : 3;
    TextSettings settings = ReadTextSettings(record, 1, QStringLiteral("4"));
    TransPaint& overlay = *CanvasShape(form, index);
    WriteOverlayRecord(
        *button, {{"Shape", state.CurrentShapeName}, {"width", QStringLiteral("3")}, {"Position", ControlTag(overlay)}},
        {{"Shape", state.CurrentShapeName}});
    // A text handed in wins over the recorded one; an empty one leaves the recorded text in place.
    if (!text.isEmpty()) settings.text = text;
    const QString generator = GetFuncToCallFromSpecialOverlay(state.CurrentShapeName);
    if (generator == QLatin1String("CreateText")) {
        ApplyTextOverlay(form, index, lineWidth, settings, text);
        return;
    }
    overlay.SetDIBFromFunc(generator, lineWidth);
    form.frmPropText->hide();
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))->setEnabled(true);
}

}  // namespace

void SetSpecialOverlay(Form1& form, const QString& Kind, QAction* MenuItem, const QString& Text) {
    UndoAddUnlessSuppressed(form);
    CanvasState& state = Canvas();
    const QList<int32_t> targets = OverlayTargets(form);
    if (state.SelectedCount <= 0) {
        for (const int32_t index : targets) ApplySpecialOverlay(form, index, Kind, MenuItem, Text);
        return;
    }
    // Saved before the loop, because the text path overwrites the selected index with each target
    // it handles.
    const int32_t before = state.SelectedButtonIndex;
    for (const int32_t index : targets) {
        Label1_Click(form, int16_t(index));
        ApplySpecialOverlay(form, index, Kind, MenuItem, Text);
    }
    if (!targets.isEmpty()) CanvasShape(form, targets.last())->hide();
    // Index 0 means that no button was selected, so there is nothing to click again.
    if (before > 0) {
        state.SelectedButtonIndex = before;
        Label1_Click(form, int16_t(before));
        return;
    }
    // Filling the buttons selected each in turn; with none selected before, none
    // may look selected after: no frame, no property lines that would edit no button.
    state.SelectedButtonIndex = 0;
    form.ResizeBorder1->SetToControl(nullptr);
    form.frmProp->Properties1->setEnabled(false);
    DisableButtonActions(form);
}
