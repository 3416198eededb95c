#pragma once
// Drawing where the program draws with GDI: drawing targets that stand for
// device contexts, the GDI geometry of lines, rectangles and ellipses, text,
// fills, copies with StretchBlt, pictures and bitmap handles.
//
// A drawing target is either a device-independent bitmap in the BMP layout
// (DibContext) or a 32-bit image (ImageContext: picture boxes; MemoryContext:
// memory device contexts with a selected bitmap). Every operation draws on the target's pixels as 32-bit colour
// without antialiasing (text too, at a fixed 96 dpi) and stores back only the
// pixels it changed; on a bitmap with a colour table a changed pixel takes the
// first table entry of exactly its colour, or the nearest one when none matches,
// so drawing with a table colour writes that entry's index.

#include "platform/bmpfile.h"

#include <array>
#include <cstdint>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <span>
#include <utility>
#include <vector>

// ---- Colours ---------------------------------------------------------------

// The colour a drawing operation draws a colour value in: the plain colour it
// stands for (TranslateColor), black for a value that stands for none.
QRgb DrawingColor(int32_t color);

// Finds the table entry of a colour: the first entry of exactly that colour, else the nearest.
class PaletteMap {
public:
    explicit PaletteMap(const std::vector<uint32_t>& table) : table_(table) {}
    int IndexOf(QRgb color) {
        const uint32_t rgb = color & 0xFFFFFF;
        Slot& slot = slots_[(rgb * 2654435761u) >> 24];
        if (slot.rgb != rgb) slot = {rgb, Lookup(rgb)};
        return slot.index;
    }

private:
    struct Slot {
        uint32_t rgb = 0xFFFFFFFFu;  // no colour
        int index = 0;
    };
    int Lookup(uint32_t rgb);
    int Nearest(uint32_t rgb) const;

    const std::vector<uint32_t>& table_;
    std::array<Slot, 256> slots_;  // the colours met last, by a hash of the colour
    QHash<uint32_t, int> nearest_;
};

// ---- Pictures --------------------------------------------------------------

// Pictures are QImages. One made from a bitmap keeps the bitmap's depth as this text key.
inline constexpr char kBitCountKey[] = "BitCount";
// A paletted bitmap as an 8-bit indexed image with its table, any other as 32-bit colour.
QImage DibToImage(const DibImage& dib);
// A bitmap of the picture at a depth: up to 8 bits it takes the picture's table
// and indices (an index past the table takes the entry nearest its colour),
// above that its colours. Nothing for a depth or size a bitmap cannot have.
std::optional<DibImage> ImageToDib(const QImage& picture, int bitCount);
// The depth of the bitmap a picture came from, else the depth of its format.
int PictureBitCount(const QImage& picture);
// A picture file: a BMP through our reader (keeping its depth), anything else
// through Qt's image readers, taken only where every row came from the file
// (ReadWholePicture). A null image when neither reads it, for a BMP cut short,
// a JPEG, PNG or GIF cut short or damaged, a JPEG past the pixels' ceiling, a
// file whose read fails, and for a name that leads to no regular file or to one
// larger than kPictureFileCeiling (RegularFile), with the reason in why: the
// system's words, what the name leads to, the size and the ceiling, what the
// file lacks, or the reader's.
QImage LoadPicture(const QString& path, QString* why = nullptr);
// The same, from a file its caller opened.
QImage LoadPicture(QIODevice& file, QString* why = nullptr);

// Bitmap handles: in-memory pictures registered under a number (never 0) until released.
int RegisterBitmapHandle(const QImage& picture);
void ReleaseBitmapHandle(int handle);
// The registered picture itself, to draw on; nullptr for an unknown handle. The
// address stays valid until the handle is released.
QImage* BitmapOfHandle(int handle);
void ResetBitmapHandles();

// ---- Drawing targets -------------------------------------------------------

// A font description: face name, character height in pixels (negative: the em
// height; the character set is kept but draws nothing different).
struct LogFont {
    QString faceName = QStringLiteral("System");
    int32_t height = -16;
    int32_t weight = 700;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 0;

    bool operator==(const LogFont&) const = default;
};
// The Qt font that draws a description: monochrome glyphs, no smoothing.
QFont FontFromLogFont(const LogFont& font);

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr int COLORONCOLOR = 3;

class DeviceContext {
public:
    virtual ~DeviceContext() = default;
    virtual QSize Size() const = 0;

    // The text colour as a program colour value.
    int32_t TextColor() const { return textColor_; }
    void SetTextColor(int32_t color) { textColor_ = color; }
    const LogFont& Font() const { return font_; }
    // Returns the font it replaces.
    LogFont SelectFont(const LogFont& font);
    int StretchBltMode() const { return stretchMode_; }
    // Returns the mode it replaces; 0 for a mode outside 1 to 4.
    int SetStretchBltMode(int mode);

    // The pixels of an area inside the target as 32-bit colour, top row first.
    virtual QImage Pixels(const QRect& area) const = 0;
    // Stores the pixels of drawn that differ from before (both as Pixels gave them) at area.
    virtual void StorePixels(const QRect& area, const QImage& drawn, const QImage& before) = 0;
    // Sets every pixel of the rectangles (inside the target) to one colour; on a
    // bitmap with a table, to the index of that colour.
    virtual void Fill(const std::vector<QRect>& rects, QRgb color) = 0;
    // The 32-bit image behind the target, for copies written straight into it;
    // null when the target must go through Pixels and StorePixels.
    virtual QImage* Rgb32Image() { return nullptr; }
    // The bitmap behind the target, for copies that keep colour-table indices.
    virtual const DibImage* Dib() const { return nullptr; }
    virtual DibImage* Dib() { return nullptr; }
    // Called after every change of the pixels.
    virtual void Changed() {}

private:
    int32_t textColor_ = 0;
    LogFont font_;
    int stretchMode_ = 1;
};

// Draws on a bitmap held elsewhere.
class DibContext : public DeviceContext {
public:
    explicit DibContext(DibImage& dib) : dib_(dib) {}
    QSize Size() const override { return {dib_.width, dib_.height}; }
    QImage Pixels(const QRect& area) const override;
    void StorePixels(const QRect& area, const QImage& drawn, const QImage& before) override;
    void Fill(const std::vector<QRect>& rects, QRgb color) override;
    const DibImage* Dib() const override { return &dib_; }
    DibImage* Dib() override { return &dib_; }

private:
    DibImage& dib_;
};

// Draws on a 32-bit image held elsewhere.
class ImageContext : public DeviceContext {
public:
    explicit ImageContext(QImage& image) : image_(&image) {}
    QSize Size() const override { return Target().size(); }
    QImage Pixels(const QRect& area) const override;
    void StorePixels(const QRect& area, const QImage& drawn, const QImage& before) override;
    void Fill(const std::vector<QRect>& rects, QRgb color) override;
    QImage* Rgb32Image() override;

protected:
    ImageContext() = default;
    virtual QImage& Target() const { return *image_; }

private:
    QImage* image_ = nullptr;
};

// A memory device context: draws on the registered bitmap selected into it,
// looked up by its handle at every use; without one, or once that bitmap has
// been released, on a 1 x 1 bitmap of its own.
class MemoryContext : public ImageContext {
public:
    // Returns the handle it replaces, 0 for its own bitmap.
    int SelectBitmap(int handle) { return std::exchange(handle_, handle); }
    int Bitmap() const { return handle_; }

protected:
    QImage& Target() const override;

private:
    int handle_ = 0;
    mutable QImage own_{1, 1, QImage::Format_RGB32};
};

// ---- Drawing operations ----------------------------------------------------
// Coordinates are pixels; a rectangle's right and bottom edges lie just outside it.
// Colours are program colour values; system colours are translated.

// A line in a solid pen of width pixels (0 counts as 1) from (x1, y1) to (x2, y2),
// the end point left out. A wider pen is a square of width pixels centred on each
// pixel of the one-pixel line (one more to the left and above for even widths).
void DrawLine(DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int32_t color);
// The outline of a rectangle with a hollow brush: a one-pixel pen covers columns
// x1 to x2 - 1 and rows y1 to y2 - 1, a wider one is centred on that outline.
void DrawRectangle(DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int32_t color);
// The ellipse inscribed in that outline, under the same rule.
void DrawEllipse(DeviceContext& dc, int x1, int y1, int x2, int y2, int width, int32_t color);
void FillRect(DeviceContext& dc, const QRect& rect, int32_t color);
// A one-pixel border just inside the rectangle.
void FrameRect(DeviceContext& dc, const QRect& rect, int32_t color);

// DrawText flags.
constexpr int DT_CENTER = 0x1;
constexpr int DT_RIGHT = 0x2;
constexpr int DT_WORDBREAK = 0x10;
constexpr int DT_CALCRECT = 0x400;

struct TextRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The most characters a line of text is laid out with: more than any picture
// the program draws is wide in pixels. The rest of a longer one lies beyond
// every edge, and shaping a line of megabytes would hold the window for a minute.
inline constexpr qsizetype kLongestLine = 2000;

// Text in the target's font and text colour, on a transparent background, lines
// broken at line breaks and, with DT_WORDBREAK, between words that pass the
// right edge; each line aligned left, centred or right within the rectangle and
// clipped to it. "&" is drawn as it stands. Only what the rectangle can show is
// laid out: the lines down to the first that passes its bottom, each of at most
// some thousands of characters, far more than it is wide. With DT_CALCRECT
// nothing is drawn: Right and Bottom become the extent of those lines, which is
// the text's where it fits the rectangle. Returns their height.
int DrawText(DeviceContext& dc, const QString& text, TextRect& rect, int flags);

struct TextDraw {
    TextRect rect;
    int32_t color = 0;  // a program colour value
};
// One text drawn at several rectangles of the same width, each in its colour and
// over the ones before, through one pass over the target's pixels. It gives what
// DrawText in turn gives wherever every colour met maps to a table entry of its
// own (always on a 32-bit target).
void DrawTexts(DeviceContext& dc, const QString& text, const std::vector<TextDraw>& draws, int flags);

// Copies the source rectangle onto the destination rectangle (SRCCOPY only).
// Rows and columns are dropped or repeated, never blended; source pixels outside
// the source leave the destination as it was. Between bitmaps with the same depth
// and colour table the indices themselves are copied. Returns 0 when nothing
// could be copied (another raster operation, an empty or negative size).
int StretchBlt(DeviceContext& dst, int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc,
               int srcWidth, int srcHeight, uint32_t rop);
int BitBlt(DeviceContext& dst, int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc,
           uint32_t rop);

// ---- Gradients -------------------------------------------------------------

// A corner of a gradient: a position in the target's pixels and 16-bit colour
// channels (an 8-bit part c given as c * 256); alpha is not drawn.
struct TriVertex {
    int32_t x = 0;
    int32_t y = 0;
    uint16_t Red = 0;
    uint16_t Green = 0;
    uint16_t Blue = 0;
    uint16_t Alpha = 0;
};

// A triangle of a gradient: three vertex numbers.
struct GradientTriangle {
    uint32_t Vertex1 = 0;
    uint32_t Vertex2 = 0;
    uint32_t Vertex3 = 0;
};

constexpr uint32_t GRADIENT_FILL_TRIANGLE = 2;

// Fills each triangle of mesh with the colours of its corners interpolated
// linearly across it; a pixel takes the high byte of each interpolated channel.
// A pixel belongs to a triangle when its centre lies inside, or on a top or left
// edge, so triangles that share an edge paint its pixels once. Only the triangle
// mode is drawn: another mode, or a vertex number past the vertices, returns
// false and leaves the target as it was.
bool GradientFill(DeviceContext& dc, std::span<const TriVertex> vertices, std::span<const GradientTriangle> mesh,
                  uint32_t mode);
