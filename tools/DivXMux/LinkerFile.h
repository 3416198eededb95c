#pragma once
// The linker file of a menu's highlights: four colours, the sub-palette that
// maps the four subtitle colours onto them, and one line per highlight bitmap
// with its time span, its file and the rectangle of the frame it covers.
//
//   0 = (0, 0, 0)
//   1 = (255, 0, 0)
//   ...
//   SUBPALETTE (0 1 2 3)
//   00:00:00.000<TAB>00:00:00.000<TAB>"name.bmp"<TAB>(0 0 719 575)

#include <array>
#include <cstdint>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

struct LinkerColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct LinkerRect {
    int left = 0;
    int top = 0;
    int right = 0;  // inclusive
    int bottom = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

struct LinkerBitmap {
    int64_t startMs = 0;
    int64_t endMs = 0;
    QString name;  // as written, relative to the linker file's folder unless absolute
    LinkerRect rect;
    int line = 0;
};

struct LinkerFile {
    std::array<LinkerColour, 4> colours{};      // black until a line sets them
    std::array<int, 4> subPalette{0, 1, 2, 3};  // subtitle colour k shows colours[subPalette[k]]
    std::vector<LinkerBitmap> bitmaps;
    // Subtitle colour k as the palette entry a subtitle encoder takes: 0xAARRGGBB,
    // colour 0 transparent.
    uint32_t SubtitleArgb(int k) const;
};

// Parses the text of a linker file. Each line that cannot be read adds one
// reason "<source>:<line>: <what>: <line text>"; nothing comes back then.
std::optional<LinkerFile> ParseLinkerFile(const QByteArray& text, const QString& source, QStringList& reasons);
