/*
 * Turns drawing calls with fractional coordinates into whole-pixel paint calls for the subclass,
 * and breaks text into lines for measuring and drawing. Measuring, drawing and FirstLineLength all
 * go through Wrap, so they agree on where lines break for the same text and width. Wrap in turn
 * gets its widths from the subclass's ShownWidth, after StripPrefixes has taken the prefix
 * characters out.
 */
#include "helpviewer/MarkupSurface.h"

#include "platform/vbcompat.h"

#include <algorithm>

namespace {

constexpr int vbErrInvalidPropertyValue = 380;

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int Pixel(double value) { return static_cast<int>(RoundHalfEven(value)); }

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// A later prefix replaces an earlier one: "a&bc&d" gives "abcd" with index 3. A single "&" at the
// very end is dropped.
PrefixedText StripPrefixes(const QString& text) {
    PrefixedText result;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            result.shown += text[i];
            continue;
        }
        if (++i == text.size()) break;
        if (text[i] != '&') result.underlined = result.shown.size();
        result.shown += text[i];
    }
    return result;
}

void MarkupSurface::SetDrawStyle(int style) {
    // The check comes before the assignment, so a refused value leaves the old style in force.
    if (style < vbSolid || style > vbInsideSolid)
        throw VbError(vbErrInvalidPropertyValue, QString(), QStringLiteral("Invalid property value"));
    drawStyle_ = style;
}

void MarkupSurface::Cls() {
    PaintClear();
    CurrentX = 0;
    CurrentY = 0;
}

void MarkupSurface::Line(double x1, double y1, double x2, double y2) {
    const QPoint from(Pixel(x1), Pixel(y1));
    QPoint to(Pixel(x2), Pixel(y2));
    // The position moves before the early return, so a line of no length still sets it, and it
    // keeps the unrounded values.
    CurrentX = x2;
    CurrentY = y2;
    if (from == to) return;
    // The end point is left out: straight lines stop one pixel short of it.
    if (from.x() == to.x()) to.ry() -= Sign(to.y() - from.y());
    else if (from.y() == to.y())
        to.rx() -= Sign(to.x() - from.x());
    PaintLine(from, to);
}

void MarkupSurface::Box(double x1, double y1, double x2, double y2) {
    QRect box = QRect(QPoint(Pixel(x1), Pixel(y1)), QPoint(Pixel(x2), Pixel(y2))).normalized();
    // A wide pen draws the outline centred on the box's edges.
    const int grow = drawWidth_ / 2;
    PaintBox(box.adjusted(-grow, -grow, grow, grow));
    CurrentX = x2;
    CurrentY = y2;
}

void MarkupSurface::Circle(double x, double y, double radius) {
    PaintCircle(QPoint(Pixel(x), Pixel(y)), Pixel(radius));
    CurrentX = x;
    CurrentY = y;
}

int MarkupSurface::LineWidth(const QString& line) { return ShownWidth(StripPrefixes(line).shown); }

// Takes as many words per line as fit. With 8-pixel characters and a width of 40, "ab cdefgh"
// gives "ab", which consumes 3 characters with its blank, then "cdefg" and "h". Empty text still
// gives one empty line, so callers may use front() unchecked.
std::vector<MarkupSurface::WrappedLine> MarkupSurface::Wrap(const QString& text, int maxWidth) {
    std::vector<WrappedLine> lines;
    const int n = text.size();
    int pos = 0;
    do {
        int paraEnd = pos;
        while (paraEnd < n && text[paraEnd] != '\n' && text[paraEnd] != '\r') ++paraEnd;
        // The longest part ending before a blank, or the whole paragraph, that fits.
        int lineEnd = -1;
        for (int b = pos + 1; b <= paraEnd; ++b) {
            // Only the first blank after a word, or the paragraph's end, is a place to break.
            if (b < paraEnd && (text[b] != ' ' || text[b - 1] == ' ')) continue;
            if (LineWidth(text.mid(pos, b - pos)) > maxWidth) break;
            lineEnd = b;
        }
        if (lineEnd < 0 && pos == paraEnd) lineEnd = pos;  // an empty line
        if (lineEnd < 0) {
            // The first word alone is too wide: break it between characters, at least one.
            lineEnd = pos + 1;
            // Blanks at the start stay on the line; only a blank after a word character ends it.
            bool seenWord = text[pos] != ' ';
            while (lineEnd < paraEnd && !(seenWord && text[lineEnd] == ' ') &&
                   LineWidth(text.mid(pos, lineEnd + 1 - pos)) <= maxWidth) {
                seenWord = seenWord || text[lineEnd] != ' ';
                ++lineEnd;
            }
        }
        int next = lineEnd;
        while (next < paraEnd && text[next] == ' ') ++next;
        // The line break belongs to the line it ends, with CR LF taken as one. A break that ends
        // the text adds no empty line.
        if (next == paraEnd && next < n) next += text.mid(next, 2) == QStringLiteral("\r\n") ? 2 : 1;
        lines.push_back({pos, lineEnd - pos, next - pos, LineWidth(text.mid(pos, lineEnd - pos))});
        pos = next;
    } while (pos < n);
    return lines;
}

// Right is the wrapping limit on the way in and the measured edge on the way out, so it must be
// set again before the rectangle measures other text.
void MarkupSurface::MeasureText(TextRect& rect, const QString& text) {
    const std::vector<WrappedLine> lines = Wrap(text, rect.Right - rect.Left);
    int widest = 0;
    for (const WrappedLine& line : lines) widest = std::max(widest, line.width);
    rect.Right = rect.Left + widest;
    rect.Bottom = rect.Top + static_cast<int>(lines.size()) * TextHeight();
}

void MarkupSurface::DrawText(const TextRect& rect, const QString& text) {
    // Right and Bottom lie just outside the rectangle, while QRect's corners are inside it, hence
    // the minus one.
    const QRect clip(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
    const int lineHeight = TextHeight();
    int y = rect.Top;
    for (const WrappedLine& line : Wrap(text, rect.Right - rect.Left)) {
        if (y + lineHeight > rect.Bottom) break;  // a partly visible line is not drawn
        PaintText(rect.Left, y, text.mid(line.start, line.length), clip);
        y += lineHeight;
    }
}

int MarkupSurface::DrawTextLine(const TextRect& rect, const QString& text) {
    const WrappedLine first = Wrap(text, rect.Right - rect.Left).front();
    if (rect.Top + TextHeight() <= rect.Bottom)
        PaintText(rect.Left, rect.Top, text.mid(first.start, first.length),
                  QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)));
    // Returned even when the line was too tall to be painted, so a caller can still move on
    // through the text.
    return first.consumed;
}
