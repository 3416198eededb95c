/*
 * Gives the target buttons a generated overlay: a shape, or a text edited in the text palette.
 * SetSpecialOverlay picks the targets and keeps the selection; for each of them
 * ApplySpecialOverlay reads the old settings, writes the new Shape into the record and draws.
 * Shapes are drawn directly and hide the palette, while texts go through ApplyTextOverlay, which
 * fills the palette and lets it write the record.
 */
#include "overlays/SpecialOverlays.h"

#include "canvas/CanvasButtons.h"
#include "canvas/MenuCanvas.h"
#include "mainwindow/Form1.h"
#include "mainwindow/MainState.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/OverlayMenus.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TextOverlays.h"
#include "overlays/TransPaint.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/Undo.h"
#include "properties/frmPropText.h"
#include "services/Module1.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A generated overlay's settings as this command reads a record, with its own
// values for missing attributes (all of them for a record that does not parse).
struct SpecialSettings {
    int32_t lineWidth = 3;
    QString text;
    int32_t outline = 1;
    QString shadow;
    TextFont font;
};

SpecialSettings ReadSpecialSettings(const ExtraInfo& record) {
    // The default stands in only for an absent attribute; one that is present but empty stays
    // empty.
    auto attr = [&](const char* name, const QString& missing) {
        return record.Has(name) ? record.Attr(name) : missing;
    };
    auto whole = [&](const char* name, int32_t missing) {
        return record.Has(name) ? RecordWhole(record.Attr(name)) : missing;
    };
    SpecialSettings settings;
    settings.lineWidth = whole("width", 3);
    settings.text = attr("Text", AppTitle());
    settings.outline = whole("Outline", 1);
    // "4" names no corner, so ShadowCorner reads it as "LB".
    settings.shadow = attr("Shadow", QStringLiteral("4"));
    settings.font =
        RecordTextFont(attr("Font", QStringLiteral("Arial")),
                       record.Has("FontSize") ? RecordFontSize(record.Attr("FontSize")) : 18, whole("FontCharset", 1));
    return settings;
}

// The text path: the palette filled from the record, shown, and made to write the record.
void ApplyTextOverlay(Form1& form, int32_t index, const SpecialSettings& settings, const QString& text) {
    frmPropText& palette = *form.frmPropText;
    palette.SetLabelFont(settings.font);
    CanvasShape(form, index)
        ->SetDIBFromFunc(QStringLiteral("CreateText"), settings.lineWidth, settings.text, settings.outline,
                         settings.shadow, settings.font.font);
    // This call fills the palette from the record with its own defaults, Outline 0 and an empty
    // Shadow. The lines after it set outline, depth and text again, so that a record without these
    // attributes shows this command's 1 and 4 instead.
    CreateTextOverlay(form, index, true, text);
    palette.Combo1->setCurrentIndex(settings.outline);
    palette.txt3D->setText(NumberText(Val(settings.shadow)));
    palette.SetText(settings.text);
    palette.Text1->selectAll();
    // A text handed in needs no typing, so the palette is opened and focused only when none was
    // given.
    if (text.isEmpty()) {
        palette.show();
        palette.Text1->setFocus();
    }
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))->setEnabled(false);
    // The palette writes into the selected button, so this one must be selected before
    // ApplyTextProps stores the palette's values.
    MainState().SelectedButtonIndex = index;
    palette.ApplyTextProps(palette.Text(), palette.LabelFont(), palette.Combo1->currentIndex(), palette.ShadowText());
}

void ApplySpecialOverlay(Form1& form, int32_t index, const QString& kind, QAction* item, const QString& text) {
    MainWindowState& state = MainState();
    state.CurrentShapeName = "*" + kind;
    if (item) CheckOverlayItem(*item);
    TreeNode* button = GetNodeByKey("k" + ControlTag(*CanvasLabel(form, index)));
    // The current shape name and the check mark have already changed here, even when the button
    // has no node.
    if (!button) return;
    SpecialSettings settings = ReadSpecialSettings(ExtraInfo(button->Tag()));
    TransPaint& overlay = *CanvasShape(form, index);
    // In a record that parses only Shape is replaced, so width, text and font outlast a change of
    // kind and return when the earlier kind is chosen again.
    WriteOverlayRecord(
        *button, {{"Shape", state.CurrentShapeName}, {"width", QStringLiteral("3")}, {"Position", ControlTag(overlay)}},
        {{"Shape", state.CurrentShapeName}});
    // The outline becomes the index in Combo1 and must lie in 0 to 7; a recorded 9 is used as 1.
    if (settings.outline < 0 || settings.outline > 7) settings.outline = 1;
    if (!text.isEmpty()) settings.text = text;
    // A kind that is not known gives an empty generator name, for which the overlay shows nothing.
    const QString generator = GetFuncToCallFromSpecialOverlay(state.CurrentShapeName);
    if (generator == QLatin1String("CreateText")) {
        ApplyTextOverlay(form, index, settings, text);
        return;
    }
    overlay.SetDIBFromFunc(generator, settings.lineWidth);
    form.frmPropText->hide();
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))->setEnabled(true);
}

}  // namespace

void SetSpecialOverlay(Form1& form, const QString& Kind, QAction* MenuItem, const QString& Text) {
    UndoAddUnlessSuppressed(form);
    MainWindowState& state = MainState();
    // Collected once before the loop, so the clicks simulated below cannot change the list being
    // walked.
    const QList<int32_t> targets = OverlayTargets(form);
    if (state.SelectedCount <= 0) {
        for (const int32_t index : targets) ApplySpecialOverlay(form, index, Kind, MenuItem, Text);
        return;
    }
    const int32_t before = state.SelectedButtonIndex;
    for (const int32_t index : targets) {
        Label1_Click(form, int16_t(index));
        ApplySpecialOverlay(form, index, Kind, MenuItem, Text);
    }
    if (!targets.isEmpty()) CanvasShape(form, targets.last())->hide();
    // The loop moves the selection from target to target; the earlier button is put back and
    // clicked again, or 0 is stored when there was none.
    state.SelectedButtonIndex = before > 0 ? before : 0;
    if (before > 0) Label1_Click(form, int16_t(before));
}
