#pragma once
// A generator window's section of the settings file: texts kept whole,
// switches written "-1"/"0" and true when their leading number is not 0,
// numbers written with "." and read back as the number a text starts with
// (whole values rounded, halves to even, held inside 32 bits). The page's
// font sets and caption elements are read and written through it; what is put
// reaches the file with one write, at Write, and a file that cannot take it is
// told once.

#include <cstdint>
#include <QString>

#include "services/ProgramSettings.h"

class PageLabel;
class QWidget;

class PageSection {
public:
    explicit PageSection(const QString& name) : ini_(OpenSettings(name)), writes_(OpenSettingsWrites(name)) {}
    QString Text(const QString& key, const QString& fallback) { return ini_.GetString(key, fallback); }
    double Number(const QString& key, double fallback);
    int32_t WholeNumber(const QString& key, int32_t fallback);
    bool Switch(const QString& key, bool fallback);
    void Put(const QString& key, const QString& value) { writes_.PutString(key, value); }
    void Put(const QString& key, double value);
    // Writes what was put; a failure is told in a box over owner.
    void Write(QWidget* owner) const;

private:
    clsIniFile ini_;
    IniFileWrites writes_;
};

// The whole number a text starts with, held inside 32 bits.
int32_t WholeSetting(const QString& text);

struct FontDefaults {
    bool bold;
    double size;
};

// A font set (name, bold, italic, size, character set, colour) under the keys
// "FontName" ... "FontColor" followed by suffix, into or from its holder.
void ReadFontSet(PageSection& section, PageLabel& holder, const QString& suffix, FontDefaults defaults);
void WriteFontSet(PageSection& section, const PageLabel& holder, const QString& suffix);

struct PageState;
// The two text groups' shadows under "TextShadowColor2", "TextShadowColor3",
// "TextShadowDepth2", "TextShadowDepth3" (0 when missing).
void ReadTextShadows(PageSection& section, PageState& page);
void WriteTextShadows(PageSection& section, const PageState& page);

// A caption element under the keys name followed by "Text", "Picture",
// "Left", "Top", "Width", "Height": a stored picture empties the caption (a
// stored file that holds no picture is passed over); a size the page cannot
// show keeps the element's own.
void ReadCaptionElement(PageSection& section, PageLabel& element, const QString& name, int defaultLeft);
// The picture is written only for an element without caption.
void WriteCaptionElement(PageSection& section, const PageLabel& element, const QString& name);
