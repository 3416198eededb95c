#include "platform/gdi.h"

#include "platform/colors.h"
#include "platform/picturefile.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <QFontMetrics>
#include <QPainter>
#include <unordered_map>

namespace {

// ---- Pixels of bitmaps

QRgb Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// The colour of pixel x of a bitmap row.
QRgb DibPixel(const DibImage& dib, const uint8_t* row, int x) {
    switch (dib.bitCount) {
    case 1: return Opaque(dib.colors[(row[x >> 3] >> (7 - (x & 7))) & 1]);
    case 4: return Opaque(dib.colors[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF]);
    case 8: return Opaque(dib.colors[row[x]]);
    case 16: {
        // Five bits a channel, read as the platform reads them: 31 is 248.
        const int value = row[2 * x] | row[2 * x + 1] << 8;
        return qRgb(((value >> 10) & 31) << 3, ((value >> 5) & 31) << 3, (value & 31) << 3);
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

int DibIndex(const DibImage& dib, const uint8_t* row, int x) {
    switch (dib.bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;
    default: return row[x];
    }
}

void SetDibIndex(const DibImage& dib, uint8_t* row, int x, int index) {
    switch (dib.bitCount) {
    case 1: {
        const int bit = 7 - (x & 7);
        row[x >> 3] = uint8_t((row[x >> 3] & ~(1 << bit)) | (index & 1) << bit);
        break;
    }
    case 4: {
        const int shift = x & 1 ? 0 : 4;
        row[x >> 1] = uint8_t((row[x >> 1] & ~(0xF << shift)) | (index & 0xF) << shift);
        break;
    }
    default: row[x] = uint8_t(index);
    }
}

void SetDibColor(const DibImage& dib, uint8_t* row, int x, QRgb color) {
    switch (dib.bitCount) {
    case 16: {
        const int value = (qRed(color) >> 3) << 10 | (qGreen(color) >> 3) << 5 | qBlue(color) >> 3;
        row[2 * x] = uint8_t(value);
        row[2 * x + 1] = uint8_t(value >> 8);
        break;
    }
    case 24:
        row[3 * x] = uint8_t(qBlue(color));
        row[3 * x + 1] = uint8_t(qGreen(color));
        row[3 * x + 2] = uint8_t(qRed(color));
        break;
    default:
        row[4 * x] = uint8_t(qBlue(color));
        row[4 * x + 1] = uint8_t(qGreen(color));
        row[4 * x + 2] = uint8_t(qRed(color));
        row[4 * x + 3] = 0;
    }
}

// The colours of width pixels of a 24-bit row, read four bytes a pixel: blue,
// green, red and the next pixel's first byte, which the alpha replaces. The
// last pixel is read alone, so nothing past the bitmap is touched.
void Row24Pixels(const uint8_t* row, QRgb* line, int width) {
    for (int x = 0; x < width - 1; ++x) {
        uint32_t bgr;
        std::memcpy(&bgr, row + 3 * x, sizeof bgr);
        line[x] = 0xFF000000u | bgr;
    }
    if (width > 0) line[width - 1] = qRgb(row[3 * width - 1], row[3 * width - 2], row[3 * width - 3]);
}

// The pixels of an area of a bitmap as 32-bit colour.
QImage DibPixels(const DibImage& dib, const QRect& area) {
    QImage pixels(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const uint8_t* row = dib.TopRow(area.top() + y);
        QRgb* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        // Every decoded movie frame is 24-bit: its rows go without the per-pixel depth switch.
        if (dib.bitCount == 24) Row24Pixels(row + 3 * area.left(), line, area.width());
        else
            for (int x = 0; x < area.width(); ++x) line[x] = DibPixel(dib, row, area.left() + x);
    }
    return pixels;
}

// ---- Drawing on a target

QRect Bounds(const DeviceContext& dc) { return QRect(QPoint(0, 0), dc.Size()); }

// Runs draw on the pixels of area (clipped to the target) as a 32-bit image whose
// origin is the target's, then stores what changed.
template <typename Draw>
void DrawOn(DeviceContext& dc, const QRect& area, Draw draw) {
    const QRect clipped = area & Bounds(dc);
    if (clipped.isEmpty()) return;
    const QImage before = dc.Pixels(clipped);
    QImage drawn = before.copy();
    draw(drawn, clipped.topLeft());
    dc.StorePixels(clipped, drawn, before);
    dc.Changed();
}

// A painter without smoothing whose coordinates are the target's.
template <typename Paint>
void PaintOn(DeviceContext& dc, const QRect& area, Paint paint) {
    DrawOn(dc, area, [&](QImage& pixels, QPoint origin) {
        QPainter painter(&pixels);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(-origin);
        paint(painter);
    });
}

// Fills the rectangles with one colour, each clipped to the target.
void FillRects(DeviceContext& dc, const std::vector<QRect>& rects, QRgb color) {
    std::vector<QRect> inside;
    for (const QRect& rect : rects)
        if (const QRect part = rect & Bounds(dc); !part.isEmpty()) inside.push_back(part);
    if (inside.empty()) return;
    dc.Fill(inside, color);
    dc.Changed();
}

// The square a pen of width pixels covers around a pixel.
QRect PenSquare(int x, int y, int width) { return QRect(x - width / 2, y - width / 2, width, width); }

int PenWidth(int width) { return std::max(1, width); }

// The pixels a one-pixel pen covers for the rectangle (x1, y1) to (x2, y2): its right and bottom edges left out.
QRect OnePixelOutline(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

// The pixels of the one-pixel line from (x1, y1) towards (x2, y2), the end left out.
std::vector<QPoint> LinePixels(int x1, int y1, int x2, int y2) {
    std::vector<QPoint> pixels;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1; x != x2 || y != y2;) {
        pixels.emplace_back(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    return pixels;
}

// ---- Text

struct TextLine {
    QString text;
    int width = 0;
};

void AddLine(std::vector<TextLine>& lines, QStringView text, const QFontMetrics& metrics) {
    const QString line = text.left(kLongestLine).toString();
    lines.push_back({line, metrics.horizontalAdvance(line)});
}

// Splits a paragraph into lines no wider than maxWidth, breaking between words,
// until there are mostLines; a word wider than the line stands alone on its line.
void WrapParagraph(QStringView paragraph, const QFontMetrics& metrics, int maxWidth, size_t mostLines,
                   std::vector<TextLine>& lines) {
    QString line;
    for (const QStringView whole : paragraph.tokenize(u' ')) {
        if (lines.size() == mostLines) return;
        const QStringView word = whole.left(kLongestLine);
        QString longer = line;
        if (!line.isEmpty()) longer += QLatin1Char(' ');
        longer += word;
        if (!line.isEmpty() && (longer.size() > kLongestLine || metrics.horizontalAdvance(longer) > maxWidth)) {
            AddLine(lines, line, metrics);
            line = word.toString();
        } else {
            line = longer;
        }
    }
    if (lines.size() < mostLines) AddLine(lines, line, metrics);
}

// The first mostLines lines of a text: those below them are never shown.
std::vector<TextLine> TextLines(const QString& text, const QFontMetrics& metrics, int maxWidth, bool wordBreak,
                                size_t mostLines) {
    std::vector<TextLine> lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    for (const QStringView paragraph : QStringView(normalised).tokenize(u'\n')) {
        if (lines.size() == mostLines) break;
        if (wordBreak) WrapParagraph(paragraph, metrics, maxWidth, mostLines, lines);
        else
            AddLine(lines, paragraph, metrics);
    }
    return lines;
}

// ---- Copies

// The source column (or row) of each destination column: dropped or repeated, never blended.
std::vector<int> SourceSteps(int count, int srcStart, int srcCount) {
    std::vector<int> steps(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) steps[size_t(i)] = srcStart + int(int64_t(i) * srcCount / count);
    return steps;
}

bool SameTable(const DibImage* a, const DibImage* b) {
    return a && b && a->bitCount <= 8 && a->bitCount == b->bitCount && a->colors == b->colors;
}

}  // namespace

// ---- Colours

QRgb DrawingColor(int32_t color) { return ControlColor(std::max(0, TranslateColor(color))).rgb(); }

int PaletteMap::Lookup(uint32_t rgb) {
    for (size_t i = 0; i < table_.size(); ++i)
        if ((table_[i] & 0xFFFFFF) == rgb) return int(i);
    const auto known = nearest_.constFind(rgb);
    return known != nearest_.constEnd() ? *known : *nearest_.insert(rgb, Nearest(rgb));
}

int PaletteMap::Nearest(uint32_t rgb) const {
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < table_.size(); ++i) {
        const int dr = qRed(table_[i]) - qRed(rgb);
        const int dg = qGreen(table_[i]) - qGreen(rgb);
        const int db = qBlue(table_[i]) - qBlue(rgb);
        const int64_t distance = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

// ---- Pictures

QImage DibToImage(const DibImage& dib) {
    if (dib.IsNull()) return QImage();
    QImage picture;
    if (dib.bitCount <= 8) {
        picture = QImage(dib.width, dib.height, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (const uint32_t entry : dib.colors) table.append(Opaque(entry));
        picture.setColorTable(table);
        for (int y = 0; y < dib.height; ++y) {
            uchar* line = picture.scanLine(y);
            const uint8_t* row = dib.TopRow(y);
            for (int x = 0; x < dib.width; ++x) line[x] = uchar(DibIndex(dib, row, x));
        }
    } else {
        picture = DibPixels(dib, QRect(0, 0, dib.width, dib.height));
    }
    picture.setText(kBitCountKey, QString::number(dib.bitCount));
    return picture;
}

std::optional<DibImage> ImageToDib(const QImage& picture, int bitCount) {
    std::optional<DibImage> dib = NewDib(picture.width(), picture.height(), bitCount);
    if (!dib) return std::nullopt;
    if (bitCount <= 8) {
        const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
        const QList<QRgb> table = indexed.colorTable();
        for (qsizetype i = 0; i < table.size() && size_t(i) < dib->colors.size(); ++i)
            dib->colors[size_t(i)] = table[i] & 0xFFFFFF;
        PaletteMap palette(dib->colors);
        for (int y = 0; y < dib->height; ++y) {
            const uchar* line = indexed.constScanLine(y);
            uint8_t* row = dib->TopRow(y);
            for (int x = 0; x < dib->width; ++x) {
                const int index = line[x] < dib->colors.size() ? line[x] : palette.IndexOf(table.value(line[x]));
                SetDibIndex(*dib, row, x, index);
            }
        }
    } else {
        const QImage colours = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < dib->height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
            uint8_t* row = dib->TopRow(y);
            for (int x = 0; x < dib->width; ++x) SetDibColor(*dib, row, x, line[x]);
        }
    }
    return dib;
}

int PictureBitCount(const QImage& picture) {
    const int kept = picture.text(kBitCountKey).toInt();
    if (IsDibDepth(kept)) return kept;
    switch (picture.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8: return 8;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555: return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return 24;
    default: return 32;
    }
}

QImage LoadPicture(const QString& path, QString* why) {
    RegularFile file(path, kPictureFileCeiling);
    if (file.open(QIODevice::ReadOnly)) return LoadPicture(file, why);
    if (why) *why = file.errorString();
    return QImage();
}

QImage LoadPicture(QIODevice& file, QString* why) {
    // Qt's readers would draw what a file cut short does not hold, and refuse a
    // large one without saying why; a bitmap past the ceiling of every kind is
    // refused from its header, before it is read.
    if (const QString refusal = BmpFileRefusal(file, PixelCeiling()); !refusal.isEmpty()) {
        if (why) *why = refusal;
        return QImage();
    }
    if (const std::optional<DibImage> dib = ReadBmpFile(file)) return DibToImage(*dib);
    return ReadWholePicture(file, why);
}

// ---- Bitmap handles

namespace {

struct BitmapHandles {
    std::unordered_map<int, QImage> pictures;  // node-based: addresses survive other insertions
    int last = 0;
};

BitmapHandles& Handles() {
    static BitmapHandles handles;
    return handles;
}

}  // namespace

int RegisterBitmapHandle(const QImage& picture) {
    BitmapHandles& handles = Handles();
    handles.pictures.emplace(++handles.last, picture);
    return handles.last;
}

void ReleaseBitmapHandle(int handle) { Handles().pictures.erase(handle); }

QImage* BitmapOfHandle(int handle) {
    const auto found = Handles().pictures.find(handle);
    return found == Handles().pictures.end() ? nullptr : &found->second;
}

void ResetBitmapHandles() { Handles() = BitmapHandles(); }

// ---- Drawing targets

QFont FontFromLogFont(const LogFont& font) {
    QFont qfont(font.faceName);
    qfont.setPixelSize(std::max(1, std::abs(font.height)));
    qfont.setWeight(QFont::Weight(std::clamp(int(font.weight), 100, 900)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    qfont.setStyleStrategy(QFont::NoAntialias);
    return qfont;
}

LogFont DeviceContext::SelectFont(const LogFont& font) { return std::exchange(font_, font); }

int DeviceContext::SetStretchBltMode(int mode) { return mode < 1 || mode > 4 ? 0 : std::exchange(stretchMode_, mode); }

QImage DibContext::Pixels(const QRect& area) const { return DibPixels(dib_, area); }

void DibContext::StorePixels(const QRect& area, const QImage& drawn, const QImage& before) {
    PaletteMap palette(dib_.colors);
    // Calls store(row, x, colour) for every pixel that changed; one loop per depth keeps it quick.
    const auto changed = [&](auto store) {
        for (int y = 0; y < area.height(); ++y) {
            uint8_t* row = dib_.TopRow(area.top() + y);
            const QRgb* now = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            const QRgb* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            for (int x = 0; x < area.width(); ++x)
                if (now[x] != was[x]) store(row, area.left() + x, now[x]);
        }
    };
    switch (dib_.bitCount) {
    case 4:
        changed([&](uint8_t* row, int x, QRgb color) {
            uint8_t& byte = row[x >> 1];
            const int index = palette.IndexOf(color);
            byte = uint8_t(x & 1 ? (byte & 0xF0) | index : (byte & 0x0F) | index << 4);
        });
        break;
    case 8: changed([&](uint8_t* row, int x, QRgb color) { row[x] = uint8_t(palette.IndexOf(color)); }); break;
    case 1: changed([&](uint8_t* row, int x, QRgb color) { SetDibIndex(dib_, row, x, palette.IndexOf(color)); }); break;
    default: changed([&](uint8_t* row, int x, QRgb color) { SetDibColor(dib_, row, x, color); });
    }
}

void DibContext::Fill(const std::vector<QRect>& rects, QRgb color) {
    const int index = dib_.bitCount <= 8 ? PaletteMap(dib_.colors).IndexOf(color) : 0;
    for (const QRect& rect : rects) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            uint8_t* row = dib_.TopRow(y);
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (dib_.bitCount <= 8) SetDibIndex(dib_, row, x, index);
                else
                    SetDibColor(dib_, row, x, color);
            }
        }
    }
}

QImage ImageContext::Pixels(const QRect& area) const {
    return Target().copy(area).convertToFormat(QImage::Format_RGB32);
}

void ImageContext::StorePixels(const QRect& area, const QImage& drawn, const QImage& /*before*/) {
    QImage& image = *Rgb32Image();
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(image.scanLine(area.top() + y) + area.left() * 4, drawn.constScanLine(y), size_t(area.width()) * 4);
}

void ImageContext::Fill(const std::vector<QRect>& rects, QRgb color) {
    QImage& image = *Rgb32Image();
    for (const QRect& rect : rects) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + rect.left(), line + rect.right() + 1, color);
        }
    }
}

QImage* ImageContext::Rgb32Image() {
    QImage& image = Target();
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    return &image;
}

QImage& MemoryContext::Target() const {
    QImage* selected = BitmapOfHandle(handle_);
    return selected ? *selected : own_;
}

// ---- Drawing operations

void DrawLine(DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int32_t color) {
    const int pen = PenWidth(width);
    std::vector<QRect> squares;
    for (const QPoint& pixel : LinePixels(x1, y1, x2, y2)) squares.push_back(PenSquare(pixel.x(), pixel.y(), pen));
    FillRects(dc, squares, DrawingColor(color));
}

void DrawRectangle(DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int32_t color) {
    const QRect outline = OnePixelOutline(x1, y1, x2, y2);
    if (outline.isEmpty()) return;
    const int pen = PenWidth(width);
    const QRect topLeft = PenSquare(outline.left(), outline.top(), pen);
    const QRect bottomRight = PenSquare(outline.right(), outline.bottom(), pen);
    const QRect area = topLeft | bottomRight;
    const std::vector<QRect> bands = {
        QRect(area.topLeft(), QPoint(area.right(), topLeft.bottom())),
        QRect(QPoint(area.left(), bottomRight.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(topLeft.right(), area.bottom())),
        QRect(QPoint(bottomRight.left(), area.top()), area.bottomRight()),
    };
    FillRects(dc, bands, DrawingColor(color));
}

void DrawEllipse(DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int32_t color) {
    const QRect outline = OnePixelOutline(x1, y1, x2, y2);
    if (outline.isEmpty()) return;
    const int pen = PenWidth(width);
    // The path runs through the pixels of the one-pixel outline: through their
    // centres for odd pens, along their left and top edges for even ones. Qt
    // draws a one-pixel aliased outline through the pixels' top-left corners.
    const double shift = pen > 1 && pen % 2 ? 0.5 : 0;
    const QRectF path = QRectF(outline).adjusted(0, 0, -1, -1).translated(shift, shift);
    const QRect area = outline.adjusted(-pen, -pen, pen, pen);
    PaintOn(dc, area, [&](QPainter& painter) {
        painter.setPen(QPen(QColor(DrawingColor(color)), pen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(path);
    });
}

void FillRect(DeviceContext& dc, const QRect& rect, int32_t color) { FillRects(dc, {rect}, DrawingColor(color)); }

void FrameRect(DeviceContext& dc, const QRect& rect, int32_t color) {
    if (rect.isEmpty()) return;
    const std::vector<QRect> edges = {
        QRect(rect.left(), rect.top(), rect.width(), 1),
        QRect(rect.left(), rect.bottom(), rect.width(), 1),
        QRect(rect.left(), rect.top(), 1, rect.height()),
        QRect(rect.right(), rect.top(), 1, rect.height()),
    };
    FillRects(dc, edges, DrawingColor(color));
}

namespace {

// A text laid out in a font: its lines and what drawing them needs.
struct TextLayout {
    QFont font;
    std::vector<TextLine> lines;
    int lineHeight = 0;
    int ascent = 0;
};

// The layout of a text in a rectangle of that width and height, as far down as
// the first line that passes its bottom. The layout asked last is kept: an
// outlined caption is the same text measured, then drawn many times over, only
// moved, in rectangles of other heights that show the same lines.
const TextLayout& LayOut(const QString& text, const LogFont& logFont, int maxWidth, int height, bool wordBreak) {
    struct Asked {
        QString text;
        LogFont font;
        int maxWidth;
        bool wordBreak;
        bool operator==(const Asked&) const = default;
    };
    thread_local std::optional<Asked> last;
    thread_local TextLayout layout;
    thread_local size_t laidOutTo = 0;  // the most lines the kept layout was asked for
    const auto mostLines = [&] { return size_t(std::max(height, 0) / std::max(layout.lineHeight, 1)) + 1; };
    Asked asked{text, logFont, maxWidth, wordBreak};
    if (last == asked) {
        // The kept lines are the first of the text, all of them where it held fewer than it was asked for.
        const size_t kept = layout.lines.size(), most = mostLines();
        if (kept == most || (kept < laidOutTo && kept <= most)) return layout;
    }
    layout.font = FontFromLogFont(logFont);
    const QFontMetrics metrics(layout.font);
    layout.lineHeight = metrics.height();
    layout.ascent = metrics.ascent();
    laidOutTo = mostLines();
    layout.lines = TextLines(text, metrics, maxWidth, wordBreak, laidOutTo);
    last = std::move(asked);
    return layout;
}

QRect TextBox(const TextRect& rect) {
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

// The laid-out lines in color, each aligned within rect and clipped to it.
void PaintTextLines(QPainter& painter, const TextLayout& layout, const TextRect& rect, int flags, int32_t color) {
    painter.setFont(layout.font);
    painter.setPen(QColor(DrawingColor(color)));
    painter.setClipRect(TextBox(rect));
    int top = rect.Top;
    for (const TextLine& line : layout.lines) {
        int left = rect.Left;
        if (flags & DT_CENTER) left += (rect.Right - rect.Left - line.width) / 2;
        else if (flags & DT_RIGHT)
            left = rect.Right - line.width;
        painter.drawText(QPoint(left, top + layout.ascent), line.text);
        top += layout.lineHeight;
    }
}

}  // namespace

int DrawText(DeviceContext& dc, const QString& text, TextRect& rect, int flags) {
    const TextLayout& layout =
        LayOut(text, dc.Font(), rect.Right - rect.Left, rect.Bottom - rect.Top, (flags & DT_WORDBREAK) != 0);
    const int height = text.isEmpty() ? 0 : int(layout.lines.size()) * layout.lineHeight;
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : layout.lines) widest = std::max(widest, line.width);
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    PaintOn(dc, TextBox(rect),
            [&](QPainter& painter) { PaintTextLines(painter, layout, rect, flags, dc.TextColor()); });
    return height;
}

void DrawTexts(DeviceContext& dc, const QString& text, const std::vector<TextDraw>& draws, int flags) {
    if (draws.empty()) return;
    const TextRect& first = draws.front().rect;
    QRect area;
    int tallest = 0;
    for (const TextDraw& draw : draws) {
        area |= TextBox(draw.rect);
        tallest = std::max(tallest, draw.rect.Bottom - draw.rect.Top);
    }
    const TextLayout& layout = LayOut(text, dc.Font(), first.Right - first.Left, tallest, (flags & DT_WORDBREAK) != 0);
    PaintOn(dc, area, [&](QPainter& painter) {
        for (const TextDraw& draw : draws) PaintTextLines(painter, layout, draw.rect, flags & ~DT_CALCRECT, draw.color);
    });
}

int StretchBlt(DeviceContext& dst, int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc,
               int srcWidth, int srcHeight, uint32_t rop) {
    if (rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    const std::vector<int> columns = SourceSteps(width, xSrc, srcWidth);
    const std::vector<int> rows = SourceSteps(height, ySrc, srcHeight);
    const QRect source = QRect(xSrc, ySrc, srcWidth, srcHeight) & Bounds(src);
    if (source.isEmpty()) return 1;
    const QRect target(x, y, width, height);
    if (SameTable(src.Dib(), dst.Dib())) {
        const DibImage& from = *src.Dib();
        DibImage& to = *dst.Dib();
        const QRect clipped = target & Bounds(dst);
        for (int ty = clipped.top(); ty <= clipped.bottom(); ++ty) {
            const int sy = rows[size_t(ty - y)];
            if (sy < source.top() || sy > source.bottom()) continue;
            const uint8_t* fromRow = from.TopRow(sy);
            uint8_t* toRow = to.TopRow(ty);
            for (int tx = clipped.left(); tx <= clipped.right(); ++tx) {
                const int sx = columns[size_t(tx - x)];
                if (sx >= source.left() && sx <= source.right())
                    SetDibIndex(to, toRow, tx, DibIndex(from, fromRow, sx));
            }
        }
        dst.Changed();
        return 1;
    }
    // A bitmap source is read only where the stretch samples it: a large frame
    // shrunk to a thumbnail is never converted whole.
    const DibImage* dib = src.Dib();
    const QImage pixels = dib ? QImage() : src.Pixels(source);
    // Target row ty from column tx on, count pixels; unsampled pixels are left alone.
    const auto sampleRow = [&](QRgb* to, int ty, int tx, int count) {
        const int sy = rows[size_t(ty - y)];
        if (sy < source.top() || sy > source.bottom()) return;
        const uint8_t* dibRow = dib ? dib->TopRow(sy) : nullptr;
        const QRgb* from = dib ? nullptr : reinterpret_cast<const QRgb*>(pixels.constScanLine(sy - source.top()));
        const int first = columns[size_t(tx - x)];
        // An unscaled span inside the source is copied a row at a time.
        if (width == srcWidth && first >= source.left() && first + count - 1 <= source.right()) {
            if (!dib) std::memcpy(to, from + (first - source.left()), size_t(count) * sizeof(QRgb));
            else if (dib->bitCount == 24)
                Row24Pixels(dibRow + 3 * first, to, count);
            else
                for (int i = 0; i < count; ++i) to[i] = DibPixel(*dib, dibRow, first + i);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const int sx = columns[size_t(tx + i - x)];
            if (sx < source.left() || sx > source.right()) continue;
            to[i] = dib ? DibPixel(*dib, dibRow, sx) : from[sx - source.left()];
        }
    };
    // A 32-bit target is written in place, without a copy of its pixels before and after.
    if (QImage* image = dst.Rgb32Image()) {
        const QRect clipped = target & Bounds(dst);
        if (clipped.isEmpty()) return 1;
        for (int ty = clipped.top(); ty <= clipped.bottom(); ++ty)
            sampleRow(reinterpret_cast<QRgb*>(image->scanLine(ty)) + clipped.left(), ty, clipped.left(),
                      clipped.width());
        dst.Changed();
        return 1;
    }
    DrawOn(dst, target, [&](QImage& drawn, QPoint origin) {
        for (int row = 0; row < drawn.height(); ++row)
            sampleRow(reinterpret_cast<QRgb*>(drawn.scanLine(row)), origin.y() + row, origin.x(), drawn.width());
    });
    return 1;
}

int BitBlt(DeviceContext& dst, int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc,
           uint32_t rop) {
    return StretchBlt(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

namespace {

// Twice a vertex's position: pixel centres, at half pixels, become whole numbers.
struct Doubled {
    int64_t x;
    int64_t y;
};

Doubled DoubledPosition(const TriVertex& vertex) { return {int64_t(vertex.x) * 2, int64_t(vertex.y) * 2}; }

// Twice the signed area of (a, b, p), positive when p lies to the inner side of
// the edge a -> b of a triangle whose corners run clockwise on screen. The
// doubled 32-bit coordinates need more than 64 bits once multiplied.
__int128 EdgeSide(const Doubled& a, const Doubled& b, const Doubled& p) {
    return __int128(b.x - a.x) * (p.y - a.y) - __int128(b.y - a.y) * (p.x - a.x);
}

// A top edge (level, running right) or a left edge (running up) of such a triangle.
bool TopOrLeftEdge(const Doubled& a, const Doubled& b) { return (b.y == a.y && b.x > a.x) || b.y < a.y; }

bool CoversCentre(__int128 side, const Doubled& a, const Doubled& b) {
    return side > 0 || (side == 0 && TopOrLeftEdge(a, b));
}

QRgb Interpolated(const std::array<const TriVertex*, 3>& corners, const std::array<double, 3>& weights) {
    auto channel = [&](uint16_t TriVertex::*part) {
        double value = 0;
        for (size_t i = 0; i < 3; ++i) value += weights[i] * (corners[i]->*part);
        return std::clamp(int(std::lround(value)), 0, 0xFFFF) >> 8;
    };
    return qRgb(channel(&TriVertex::Red), channel(&TriVertex::Green), channel(&TriVertex::Blue));
}

void FillGradientTriangle(DeviceContext& dc, const TriVertex& v1, const TriVertex& v2, const TriVertex& v3) {
    std::array<const TriVertex*, 3> corners = {&v1, &v2, &v3};
    std::array<Doubled, 3> at = {DoubledPosition(v1), DoubledPosition(v2), DoubledPosition(v3)};
    const __int128 area = EdgeSide(at[0], at[1], at[2]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(corners[1], corners[2]);
        std::swap(at[1], at[2]);
    }
    const double whole = double(area < 0 ? -area : area);
    // The pixels whose centres can lie inside, within the target.
    const QSize size = dc.Size();
    const int64_t left = std::max<int64_t>(std::min({v1.x, v2.x, v3.x}), 0);
    const int64_t top = std::max<int64_t>(std::min({v1.y, v2.y, v3.y}), 0);
    const int64_t right = std::min<int64_t>(std::max({v1.x, v2.x, v3.x}), size.width() - 1);
    const int64_t bottom = std::min<int64_t>(std::max({v1.y, v2.y, v3.y}), size.height() - 1);
    if (left > right || top > bottom) return;
    const QRect box{QPoint(int(left), int(top)), QPoint(int(right), int(bottom))};
    DrawOn(dc, box, [&](QImage& pixels, QPoint origin) {
        for (int row = 0; row < pixels.height(); ++row) {
            QRgb* line = reinterpret_cast<QRgb*>(pixels.scanLine(row));
            for (int column = 0; column < pixels.width(); ++column) {
                const Doubled centre = {int64_t(origin.x() + column) * 2 + 1, int64_t(origin.y() + row) * 2 + 1};
                const __int128 w1 = EdgeSide(at[1], at[2], centre);
                const __int128 w2 = EdgeSide(at[2], at[0], centre);
                const __int128 w3 = EdgeSide(at[0], at[1], centre);
                if (!CoversCentre(w1, at[1], at[2]) || !CoversCentre(w2, at[2], at[0]) ||
                    !CoversCentre(w3, at[0], at[1]))
                    continue;
                line[column] = Interpolated(corners, {double(w1) / whole, double(w2) / whole, double(w3) / whole});
            }
        }
    });
}

}  // namespace

bool GradientFill(DeviceContext& dc, std::span<const TriVertex> vertices, std::span<const GradientTriangle> mesh,
                  uint32_t mode) {
    if (mode != GRADIENT_FILL_TRIANGLE) return false;
    for (const GradientTriangle& triangle : mesh)
        for (const uint32_t number : {triangle.Vertex1, triangle.Vertex2, triangle.Vertex3})
            if (number >= vertices.size()) return false;
    for (const GradientTriangle& triangle : mesh)
        FillGradientTriangle(dc, vertices[triangle.Vertex1], vertices[triangle.Vertex2], vertices[triangle.Vertex3]);
    return true;
}
