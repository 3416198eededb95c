/*
 * Converts between a record's font and text attributes and Qt's fonts, and fills the text palette
 * from a button's record. CreateTextOverlay finds the button's node through its canvas label,
 * reads the record with ReadTextSettings and passes the result to the palette and, if asked, to
 * the overlay control. RecordTextFont and FontRecordText are each other's counterpart for name,
 * bold and italic; size and character set travel separately.
 */
#include "overlays/TextOverlays.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/frmPropText.h"
#include "services/LangDoc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The result indexes the palette's Check1 buttons; a Shadow without corner letters, such as "4",
// gives 3.
int CornerOption(const QString& shadow) {
    const QString corner = ShadowCorner(shadow);
    return corner == QLatin1String("LT")   ? 0
           : corner == QLatin1String("RT") ? 1
           : corner == QLatin1String("RB") ? 2
                                           : 3;
}

}  // namespace

TextSettings ReadTextSettings(const ExtraInfo& record, int32_t missingOutline, const QString& missingShadow) {
    auto attr = [&](const char* name, const QString& missing) {
        return record.Has(name) ? record.Attr(name) : missing;
    };
    TextSettings settings;
    settings.text = attr("Text", AppTitle());
    settings.outline = record.Has("Outline") ? RecordWhole(record.Attr("Outline")) : missingOutline;
    // The test comes after the default is filled in, so it covers missingOutline too.
    if (settings.outline < 0 || settings.outline > 7) settings.outline = 1;  // outside the palette's list
    settings.shadow = attr("Shadow", missingShadow);
    settings.font = RecordTextFont(attr("Font", QStringLiteral("Arial")),
                                   record.Has("FontSize") ? RecordFontSize(record.Attr("FontSize")) : 18,
                                   record.Has("FontCharset") ? RecordWhole(record.Attr("FontCharset")) : 1);
    return settings;
}

TextFont RecordTextFont(const QString& Font, float FontSize, int32_t FontCharset) {
    TextFont result;
    // The name ends at the first comma, and the style marks are searched for separately:
    // "Arial,I,B" gives Arial in bold and italic just as "Arial,B,I" does.
    result.font.setFamily(Font.section(',', 0, 0));
    result.font.setBold(Font.contains(QLatin1String(",B")));
    result.font.setItalic(Font.contains(QLatin1String(",I")));
    // Qt rejects a point size that is not above 0, so such a value is never passed on.
    if (FontSize > 0) result.font.setPointSizeF(FontSize);
    result.charset = FontCharset;
    return result;
}

// Bold comes before italic, so fonts with the same name and styles give the same text and an
// unchanged font does not alter the record.
QString FontRecordText(const QFont& font) {
    return font.family() + (font.bold() ? QStringLiteral(",B") : QString()) +
           (font.italic() ? QStringLiteral(",I") : QString());
}

QString FontCaption(const QFont& font) {
    return FontRecordText(font) + QStringLiteral("\r\n") + SingleText(float(font.pointSizeF()));
}

void CreateTextOverlay(Form1& form, int32_t Index, bool PaletteOnly, const QString& Text) {
    const LabelExBorder* label = CanvasLabel(form, Index);
    const TreeNode* button = label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
    // Without a label or a tree node the palette and the toolbar stay untouched.
    if (!button) return;
    const ExtraInfo record(button->Tag());
    // The message does not end the call; the palette is then filled with the defaults.
    if (!record.Parsed())
        MsgBox(GetMsg(QStringLiteral("Form1"), 44, QStringLiteral("Error in Text overlay")), vbOKOnly);
    // The settings are copied out before the palette is touched, since its change handlers may
    // rewrite the record while it is being filled; the drawing below uses this copy.
    TextSettings settings = ReadTextSettings(record, 0, QString());
    if (!Text.isEmpty()) settings.text = Text;

    frmPropText& palette = *form.frmPropText;
    palette.SetLabelFont(settings.font);
    palette.lblFont->setText(FontCaption(settings.font.font));
    palette.Combo1->setCurrentIndex(settings.outline);
    palette.SetText(settings.text);
    // The palette shows a Shadow in two parts: "4RB" puts 4 into txt3D and checks option 2.
    palette.txt3D->setText(NumberText(Val(settings.shadow)));
    palette.Check1[size_t(CornerOption(settings.shadow))]->setChecked(true);
    // The line width is passed as 0 because "CreateText" does not use it.
    if (!PaletteOnly)
        if (TransPaint* overlay = CanvasShape(form, Index))
            overlay->SetDIBFromFunc(QStringLiteral("CreateText"), 0, settings.text, settings.outline, settings.shadow,
                                    settings.font.font);
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))->setEnabled(false);
}
