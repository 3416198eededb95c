#pragma once
// The program's device-independent bitmap: pixel memory of a chosen width,
// height and depth in the BMP layout, bound to a drawing target of its own, so
// that the same pixels are drawn on with the GDI operations and read or written
// as bytes. It loads pictures, BMP files, resources, packed bitmaps and the
// clipboard, and saves itself as a BMP file.
//
// Colours given to the drawing members are program colour values (blue*65536 +
// green*256 + red); colour-table entries are the reverse, red*65536 + green*256
// + blue. Every member that needs a bitmap does nothing, and returns 0, false or
// a null picture, while the object holds none.

#include "platform/gdi.h"
#include "platform/wholefile.h"

#include <cstdint>
#include <memory>
#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

// The colour table of every overlay picture the program makes, as entries: pure
// blue (see-through), pure red, yellow and white, then twelve black entries.
std::vector<uint32_t> OverlayBaseTable();
// The see-through colour of the base table (index 0) as a program colour value.
constexpr int32_t kOverlaySeeThrough = 0xFF0000;

class cDIB {
public:
    cDIB() = default;
    cDIB(const cDIB&) = delete;
    cDIB& operator=(const cDIB&) = delete;
    ~cDIB() { Destroy(); }

    // -1 when the bitmap exists, 0 otherwise (a depth other than 1, 4, 8, 16, 24
    // and 32, or a size outside the bitmap limits). Pixels 0, table all black.
    int32_t Create(int32_t NewWidth, int32_t NewHeight, int32_t NewBPP);
    // A BMP file at its own depth; returns the depth, 0 on failure. An empty file
    // leaves the object as it was; a missing one raises error 53 "File not found".
    int32_t CreateFromBitmapFile(const QString& Filename);
    // The program's bitmap resource ResID ("resources/<ResID>.bmp" in the program
    // folder; Filename, the program file, is not needed). As CreateFromBitmapFile,
    // except that a missing resource returns 0.
    int32_t CreateFromResourceBitmap(const QString& Filename, int32_t ResID);
    // A copy of the picture at the depth of the bitmap it came from, or 32 bits.
    // A null picture returns 0 and leaves the object as it was.
    int32_t CreateFromStdPicture(const QImage& image, bool Force32bpp = false);
    // The clipboard's bitmap: our BMP bytes first (keeping the depth), else its
    // picture. Returns the depth; 0, with the object as it was, when there is none.
    int32_t CreateFromClipboard();
    // Puts the bitmap on the clipboard as BMP bytes ("image/bmp") and as a picture.
    // Returns the size of the packed bitmap placed there, 0 without a bitmap.
    int32_t CopyToClipboard();
    // The depth of the copy, 0 when there is nothing to copy or oDIB cannot be created.
    int32_t CloneTo(cDIB& oDIB);
    // Writes the BMP file through a temporary file in the same folder, renamed
    // over Filename when complete: false leaves an existing file as it was.
    bool Save(const QString& Filename);
    // The same, saying why it could not with the system's reason.
    FileWriteResult SaveSayingWhy(const QString& Filename);
    void Destroy();

    // Copies the rectangle at (x, Y) of the source into the bitmap at (0, 0); a
    // width or height of 0 means the bitmap's own. Non-zero on success.
    int32_t LoadBlt(const DeviceContext& hSrcDC, int32_t x = 0, int32_t Y = 0, int32_t nWidth = 0, int32_t nHeight = 0);
    // The whole bitmap at its own size at (x, Y) of hdc.
    int32_t Paint(DeviceContext& hdc, int32_t x = 0, int32_t Y = 0, uint32_t ROP = SRCCOPY,
                  int32_t StretchBltMode = COLORONCOLOR);
    // The source rectangle (0 for its width or height: the bitmap's own) onto the
    // destination rectangle, in the given stretch mode, restored afterwards.
    int32_t Stretch(DeviceContext& hdc, int32_t x, int32_t Y, int32_t nWidth, int32_t nHeight, int32_t xSrc = 0,
                    int32_t ySrc = 0, int32_t nSrcWidth = 0, int32_t nSrcHeight = 0, uint32_t ROP = SRCCOPY,
                    int32_t StretchBltMode = COLORONCOLOR);
    void Cls(int32_t ColorRef = 0);
    // All pixel bytes 0.
    void Reset();
    // Places a source in a destination: unscaled when it fits (unless StretchFit),
    // else scaled by the smaller ratio; centred.
    void GetBestFitInfo(int32_t SrcW, int32_t SrcH, int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy,
                        int32_t& bfW, int32_t& bfH, bool StretchFit = false) const;

    // The drawing target; nullptr without a bitmap.
    DeviceContext* hdc() { return dc_.get(); }
    const DibImage* hDib() const { return dc_ ? &dib_ : nullptr; }
    uint8_t* lpBits() { return dc_ ? dib_.bits.data() : nullptr; }
    int32_t Width() const { return dib_.width; }
    int32_t Height() const { return dib_.height; }
    int32_t BPP() const { return dib_.bitCount; }
    int32_t BytesPerScanLine() const { return int32_t(dib_.BytesPerLine()); }
    int32_t Size() const { return int32_t(dib_.ImageSize()); }

    // A 40-byte information header followed by the pixels; only depths of 16 bits
    // or more are taken (a lower one leaves the object as it was).
    bool CreateFromPackedDIBPointer(QByteArrayView pDIB);
    // A 32-bit copy of the bitmap; later changes do not reach it.
    QImage image() const;

    int32_t TextColor() const { return dc_ ? dc_->TextColor() : 0; }
    // A system colour is translated first.
    void SetTextColor(int32_t color);

    // The GDI line, rectangle outline and ellipse in a solid pen (platform/gdi).
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t LineWidth, int32_t LineColor);
    void DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t LineWidth, int32_t LineColor);
    void DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t LineWidth, int32_t LineColor);

    // Sets table entries from index 0 on, as many as given (up to the table's size).
    void SetColorTable(const std::vector<uint32_t>& entries);
    // Reads the 2^depth entries into entries from its first element on, growing it when short.
    void GetColorTable(std::vector<uint32_t>& entries) const;
    // The font the text members draw with; charset is kept with it.
    void SetFont(const QFont& font, uint8_t charset = 0);
    // count one-pixel outlines just outside the rectangle, each one pixel further out.
    void DrawFrame(const TextRect& rectangle, int32_t count, int32_t color);
    // The text in the rectangle, aligned horizontally (0 left, 1 centre, other
    // right) and vertically (1 middle, 2 bottom, other top), first drawn at every
    // offset up to outlineWidth in the outline colour, then in the text colour.
    void DrawOutlinedText(const QString& text, const TextRect& rectangle, int32_t hAlign, int32_t vAlign, bool wordWrap,
                          int32_t outlineWidth, int32_t outlineColor);
    // True when the text, centred, fits the rectangle; when only its width passes
    // the right edge, excess receives by how much.
    bool TextFits(const QString& text, const TextRect& rectangle, bool wordWrap, int32_t& excess);

private:
    int32_t Adopt(DibImage dib);
    LogFont FontToLogFont(const QFont& font, uint8_t charset) const;

    DibImage dib_;
    std::unique_ptr<DibContext> dc_;
};
