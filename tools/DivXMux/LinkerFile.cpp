/*
 * Reads the linker text line by line: each non-blank line is recognised as a colour, a SUBPALETTE
 * or a bitmap line and its values are stored in one LinkerFile. The helpers throw LineError at the
 * first fault in a line; ParseLinkerFile catches it there, adds the place and the text, and goes
 * on, so later lines are still checked. One fault is enough for no file to be returned.
 */
#include "LinkerFile.h"

#include <QRegularExpression>

namespace {

// Carries only what is wrong; the source, the line number and the text are added where it is
// caught.
struct LineError {
    QString what;
};

// "hh:mm:ss.mmm" as milliseconds.
int64_t ParseTime(const QString& text) {
    // Hours may run to 99, minutes and seconds to 59, and the milliseconds need all three digits.
    // 01:02:03.004 becomes ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
    static const QRegularExpression form(QStringLiteral("^(\\d\\d):([0-5]\\d):([0-5]\\d)\\.(\\d\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) throw LineError{QStringLiteral("bad time")};
    return ((match.captured(1).toLongLong() * 60 + match.captured(2).toLongLong()) * 60 +
            match.captured(3).toLongLong()) *
               1000 +
           match.captured(4).toLongLong();
}

LinkerRect ParseRect(const QString& text) {
    // At most five digits a number, so the conversions below cannot overflow. A minus sign does
    // not match, which keeps the edges at zero or above.
    static const QRegularExpression form(
        QStringLiteral("^\\(\\s*(\\d{1,5})\\s+(\\d{1,5})\\s+(\\d{1,5})\\s+(\\d{1,5})\\s*\\)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) throw LineError{QStringLiteral("bad rectangle")};
    const LinkerRect rect{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                          match.captured(4).toInt()};
    // Edges are inclusive: right equal to left is a rectangle one pixel wide and is accepted.
    if (rect.right < rect.left || rect.bottom < rect.top) throw LineError{QStringLiteral("bad rectangle")};
    return rect;
}

QString ParseBitmapName(const QString& text) {
    if (text.isEmpty()) throw LineError{QStringLiteral("missing bitmap")};
    // The size test refuses a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        throw LineError{QStringLiteral("bitmap name not in double quotes")};
    const QString name = text.mid(1, text.size() - 2);
    if (name.isEmpty() || name.contains('"')) throw LineError{QStringLiteral("missing bitmap")};
    return name;
}

LinkerBitmap ParseBitmapLine(const QString& line) {
    if (!line.contains('\t')) throw LineError{QStringLiteral("no tab between the fields")};
    const QStringList fields = line.split('\t');
    // Two fields are reported as a missing bitmap; three, or more than four, as a wrong count.
    if (fields.size() < 3) throw LineError{QStringLiteral("missing bitmap")};
    if (fields.size() != 4) throw LineError{QStringLiteral("not four fields")};
    LinkerBitmap bitmap;
    bitmap.startMs = ParseTime(fields[0]);
    bitmap.endMs = ParseTime(fields[1]);
    // Equal times are allowed, as a highlight may have a span of zero.
    if (bitmap.endMs < bitmap.startMs) throw LineError{QStringLiteral("bad time: the end is before the start")};
    bitmap.name = ParseBitmapName(fields[2]);
    bitmap.rect = ParseRect(fields[3]);
    return bitmap;
}

void ParseColourLine(const QRegularExpressionMatch& match, LinkerFile& file) {
    const int index = match.captured(1).toInt();
    if (index > 3) throw LineError{QStringLiteral("colour number over 3")};
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        // A number too large for an int clears ok, so it is refused like one over 255.
        bool ok = false;
        parts[i] = match.captured(2 + i).toInt(&ok);
        if (!ok || parts[i] > 255) throw LineError{QStringLiteral("colour over 255")};
    }
    file.colours[size_t(index)] = {uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2])};
}

// With SUBPALETTE (0 2 1 3), subtitle colour 1 shows colour 2 of the file and subtitle colour 2
// shows colour 1. A later line replaces an earlier one.
void ParseSubPaletteLine(const QString& line, LinkerFile& file) {
    static const QRegularExpression form(
        QStringLiteral("^SUBPALETTE\\s*\\(\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) throw LineError{QStringLiteral("bad SUBPALETTE line")};
    for (int k = 0; k < 4; ++k) {
        const int entry = match.captured(k + 1).toInt();
        if (entry > 3) throw LineError{QStringLiteral("SUBPALETTE names a colour over 3")};
        file.subPalette[size_t(k)] = entry;
    }
}

// Catches lines that were meant as bitmaps but have spaces for tabs: a leading "00:" sends them to
// the bitmap parser, which names the missing tab instead of calling the line unknown.
bool LooksLikeBitmapLine(const QString& line) {
    static const QRegularExpression start(QStringLiteral("^\\d+:"));
    return line.contains('\t') || start.match(line).hasMatch();
}

void ParseLine(const QString& line, LinkerFile& file) {
    static const QRegularExpression colour(
        QStringLiteral("^(\\d+)\\s*=\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*$"));
    // Tried before the tab test, because a colour or SUBPALETTE line may itself contain tabs as
    // spacing and would then be taken for a bitmap.
    if (const QRegularExpressionMatch match = colour.match(line); match.hasMatch()) ParseColourLine(match, file);
    else if (line.startsWith(QLatin1String("SUBPALETTE")))
        ParseSubPaletteLine(line, file);
    else if (LooksLikeBitmapLine(line))
        file.bitmaps.push_back(ParseBitmapLine(line));
    else
        throw LineError{QStringLiteral("unknown line")};
}

}  // namespace

// Needs k from 0 to 3. With the default sub-palette and colour 1 set to (255, 0, 0), k = 1 gives
// 0xFFFF0000; k = 0 keeps its colour but has zero alpha.
uint32_t LinkerFile::SubtitleArgb(int k) const {
    const LinkerColour& colour = colours[size_t(subPalette[size_t(k)])];
    const uint32_t alpha = k == 0 ? 0u : 0xFF000000u;
    return alpha | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
}

std::optional<LinkerFile> ParseLinkerFile(const QByteArray& text, const QString& source, QStringList& reasons) {
    LinkerFile file;
    const qsizetype reasonsBefore = reasons.size();
    const QStringList lines = QString::fromUtf8(text).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        // Counted from 1 with blank lines included, so it matches what an editor shows.
        const int number = int(i + 1);
        try {
            // A grown list is how the loop learns that this line was a bitmap and needs its number
            // and the order check.
            const size_t before = file.bitmaps.size();
            ParseLine(line, file);
            if (file.bitmaps.size() > before) {
                file.bitmaps.back().line = number;
                // Start times must rise strictly, so two bitmaps starting at the same millisecond
                // are refused.
                if (before > 0 && file.bitmaps.back().startMs <= file.bitmaps[before - 1].startMs)
                    throw LineError{QStringLiteral("bad time: not after the bitmap before it")};
            }
        } catch (const LineError& error) {
            reasons << QStringLiteral("%1:%2: %3: %4").arg(source).arg(number).arg(error.what, line);
        }
    }
    if (reasons.size() > reasonsBefore) return std::nullopt;
    return file;
}
