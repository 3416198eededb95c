#pragma once
// Text overlays: a button whose record has Shape "*Text" is highlighted by its
// text, drawn by the generator "CreateText" in the record's font, outline and
// shadow. CreateTextOverlay carries a button's text settings into the text
// palette (frmPropText) and, unless asked for the palette only, draws the
// button's overlay with them; the palette writes changes back into the record.

#include <cstdint>
#include <QFont>
#include <QString>

class ExtraInfo;
class Form1;

// A text overlay's font. Qt's fonts carry no character set, so it travels beside.
struct TextFont {
    QFont font;
    int32_t charset = 1;
};

// A text overlay's settings.
struct TextSettings {
    QString text;
    int32_t outline = 0;
    QString shadow;
    TextFont font;
};
// The settings a record holds. A missing attribute (every attribute of a record
// that does not parse) reads as: Text the program's name, Outline missingOutline,
// Shadow missingShadow, Font "Arial", FontSize 18, FontCharset 1. An Outline
// outside 0 to 7 reads as 1.
TextSettings ReadTextSettings(const ExtraInfo& record, int32_t missingOutline, const QString& missingShadow);

// The font a record describes: Font is the name, then ",B" when bold and ",I"
// when italic ("Arial,B,I"); a size of 0 or less leaves Qt's default size.
TextFont RecordTextFont(const QString& Font, float FontSize, int32_t FontCharset);
// The record's Font text of a font: its name, ",B" when bold, ",I" when italic.
QString FontRecordText(const QFont& font);
// The palette's font caption: the Font text, a line break (CR LF) and the size.
QString FontCaption(const QFont& font);

// Fills the text palette from the record of canvas button Index, read by
// ReadTextSettings with Outline 0 and an empty Shadow for missing attributes
// (message 44 first for a record that does not parse); a non-empty Text
// replaces the record's text. Filling the palette runs its change handlers,
// which write into the selected button. Unless PaletteOnly, the button's
// overlay is then drawn with these settings. Disables the line-width button of
// the canvas toolbar.
void CreateTextOverlay(Form1& form, int32_t Index, bool PaletteOnly, const QString& Text);
