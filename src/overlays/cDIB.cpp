/*
 * Keeps one bitmap as a pair, the pixel data in dib_ and a drawing context dc_ built over it. The
 * loaders turn their source into a DibImage and hand it to Adopt, which sets both halves; Destroy
 * clears both, so a null dc_ marks an empty object. A source rejected before the call to Destroy
 * leaves the old bitmap in place, while a failure after it leaves the object empty. Drawing goes
 * through dc_, whereas Reset and the colour-table members change dib_ directly.
 */
#include "overlays/cDIB.h"

#include "platform/app.h"
#include "platform/colors.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace {

constexpr int vbErrFileNotFound = 53;
constexpr char kBmpMimeType[] = "image/bmp";
constexpr int kInfoHeaderSize = 40;
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kMaxFaceNameLength = 31;

// MulDiv: a * b / c rounded to the nearest, halves away from zero.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    // The 64-bit product cannot overflow for 32-bit factors. Half of c is added away from zero
    // before the truncating division, which needs c > 0: 11 * 96 / 72 gives (1056 + 36) / 72 = 15,
    // not the truncated 14.
    const int64_t product = a * b;
    return int32_t((product < 0 ? product - c / 2 : product + c / 2) / c);
}

// -1 stands for a missing file or a folder, so a result of 0 means an existing file without
// content.
int64_t FileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

}  // namespace

std::vector<uint32_t> OverlayBaseTable() {
    std::vector<uint32_t> table(16, 0);
    // Must stay the same blue as kOverlaySeeThrough, which holds it in the reverse byte order.
    table[0] = 0x0000FF;
    table[1] = 0xFF0000;
    table[2] = 0xFFFF00;
    table[3] = 0xFFFFFF;
    return table;
}

int32_t cDIB::Adopt(DibImage dib) {
    // The move comes first because the context is built on the member, not on the parameter.
    // Callers have already run Destroy, so no older context is left over the replaced pixels.
    dib_ = std::move(dib);
    dc_ = std::make_unique<DibContext>(dib_);
    return dib_.bitCount;
}

int32_t cDIB::Create(int32_t NewWidth, int32_t NewHeight, int32_t NewBPP) {
    // The old bitmap goes before the new size and depth are tried, so a refused request leaves the
    // object empty.
    Destroy();
    std::optional<DibImage> dib = NewDib(NewWidth, NewHeight, NewBPP);
    if (!dib) return 0;
    Adopt(std::move(*dib));
    return -1;
}

int32_t cDIB::CreateFromBitmapFile(const QString& Filename) {
    if (!QFileInfo::exists(Filename)) throw VbError(vbErrFileNotFound, AppExeName(), QStringLiteral("File not found"));
    // This and the missing-file error come before Destroy and keep the old bitmap; a file that has
    // content but cannot be read as a BMP loses it.
    if (FileSize(Filename) == 0) return 0;
    Destroy();
    std::optional<DibImage> dib = ReadBmpFile(Filename);
    return dib ? Adopt(std::move(*dib)) : 0;
}

int32_t cDIB::CreateFromResourceBitmap(const QString& /*Filename*/, int32_t ResID) {
    const QString path = ResourceFilePath(ResID, QStringLiteral("bmp"));
    // Only an empty file stops here. A missing one has size -1, so it goes on, drops the old
    // bitmap and fails in the read.
    if (FileSize(path) == 0) return 0;
    Destroy();
    std::optional<DibImage> dib = ReadBmpFile(path);
    return dib ? Adopt(std::move(*dib)) : 0;
}

int32_t cDIB::CreateFromStdPicture(const QImage& image, bool Force32bpp) {
    if (image.isNull()) return 0;
    Destroy();
    std::optional<DibImage> dib = ImageToDib(image, Force32bpp ? 32 : PictureBitCount(image));
    return dib ? Adopt(std::move(*dib)) : 0;
}

int32_t cDIB::CreateFromClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return 0;
    if (data->hasFormat(kBmpMimeType)) {
        // Parsed before Destroy, so bytes that cannot be read cost nothing: the old bitmap stays
        // and the clipboard's picture is tried next.
        if (std::optional<DibImage> dib = ReadBmp(data->data(kBmpMimeType))) {
            Destroy();
            return Adopt(std::move(*dib));
        }
    }
    if (!data->hasImage()) return 0;
    // A conversion that yields a null image is turned away there before its Destroy, which keeps
    // the old bitmap here too.
    return CreateFromStdPicture(qvariant_cast<QImage>(data->imageData()));
}

int32_t cDIB::CopyToClipboard() {
    if (!dc_) return 0;
    auto data = std::make_unique<QMimeData>();
    data->setData(kBmpMimeType, BmpFileBytes(dib_));
    data->setImageData(image());
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
    // Header, colour table at 4 bytes an entry, and pixels, without the BMP file header: 16 x 16
    // at 4 bits gives 40 + 16 * 4 + 128 = 232.
    return int32_t(kInfoHeaderSize + dib_.colors.size() * 4 + dib_.bits.size());
}

int32_t cDIB::CloneTo(cDIB& oDIB) {
    if (!dc_) return 0;
    // Without this test, Create would destroy the very pixels that are to be copied.
    if (&oDIB == this) return BPP();
    if (oDIB.Create(Width(), Height(), BPP()) == 0) return 0;
    // Create has given the target the same size and depth, so the bytes fit row for row; its table
    // is still black until the next line.
    oDIB.dib_.bits = dib_.bits;
    oDIB.SetColorTable(dib_.colors);
    return oDIB.BPP();
}

bool cDIB::Save(const QString& Filename) { return bool(SaveSayingWhy(Filename)); }

// Without a bitmap dib_ is null, which the writer refuses.
FileWriteResult cDIB::SaveSayingWhy(const QString& Filename) { return WriteBmpFile(Filename, dib_); }

void cDIB::Destroy() {
    // The context goes first, before the pixels it draws on are replaced.
    dc_.reset();
    dib_ = DibImage();
}

int32_t cDIB::LoadBlt(const DeviceContext& hSrcDC, int32_t x, int32_t Y, int32_t nWidth, int32_t nHeight) {
    if (!dc_) return 0;
    return BitBlt(*dc_, 0, 0, nWidth == 0 ? Width() : nWidth, nHeight == 0 ? Height() : nHeight, hSrcDC, x, Y, SRCCOPY);
}

int32_t cDIB::Paint(DeviceContext& hdc, int32_t x, int32_t Y, uint32_t ROP, int32_t StretchBltMode) {
    // The zeros for the source size make Stretch use the bitmap's own, so source and destination
    // are equal and nothing is scaled.
    return Stretch(hdc, x, Y, Width(), Height(), 0, 0, 0, 0, ROP, StretchBltMode);
}

int32_t cDIB::Stretch(DeviceContext& hdc, int32_t x, int32_t Y, int32_t nWidth, int32_t nHeight, int32_t xSrc,
                      int32_t ySrc, int32_t nSrcWidth, int32_t nSrcHeight, uint32_t ROP, int32_t StretchBltMode) {
    if (!dc_) return 0;
    const int previous = hdc.SetStretchBltMode(StretchBltMode);
    const int result = StretchBlt(hdc, x, Y, nWidth, nHeight, *dc_, xSrc, ySrc, nSrcWidth == 0 ? Width() : nSrcWidth,
                                  nSrcHeight == 0 ? Height() : nSrcHeight, ROP);
    // A previous mode of 0 is taken to mean that there is none to restore.
    if (previous != 0) hdc.SetStretchBltMode(previous);
    return result;
}

void cDIB::Cls(int32_t ColorRef) {
    if (dc_) FillRect(*dc_, QRect(0, 0, Width(), Height()), ColorRef);
}

// With a colour table a zero byte means index 0, not black: under OverlayBaseTable the bitmap
// turns blue. An empty object has no bytes, so dc_ need not be tested.
void cDIB::Reset() { std::fill(dib_.bits.begin(), dib_.bits.end(), uint8_t(0)); }

void cDIB::GetBestFitInfo(int32_t SrcW, int32_t SrcH, int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy,
                          int32_t& bfW, int32_t& bfH, bool StretchFit) const {
    if (SrcW <= DstW && SrcH <= DstH && !StretchFit) {
        bfW = SrcW;
        bfH = SrcH;
    } else {
        const float widthRatio = float(DstW) / float(SrcW);
        const float heightRatio = float(DstH) / float(SrcH);
        // The smaller ratio decides, and the side it belongs to takes the destination's size
        // exactly, free of rounding. A 200 x 100 source in 100 x 100 has ratios 0.5 and 1, so it
        // becomes 100 x 50 at (0, 25).
        if (widthRatio < heightRatio) {
            bfW = DstW;
            bfH = CLng(double(widthRatio) * SrcH);
        } else {
            bfH = DstH;
            bfW = CLng(double(heightRatio) * SrcW);
        }
    }
    // Integer division: an odd remainder leaves the extra pixel at the right or bottom.
    bfx = (DstW - bfW) / 2;
    bfy = (DstH - bfH) / 2;
}

bool cDIB::CreateFromPackedDIBPointer(QByteArrayView pDIB) {
    // The bit count is a 16-bit field at offset 14 of the information header; the size test must
    // come first so that the read stays inside the data.
    if (pDIB.size() < kInfoHeaderSize || qFromLittleEndian<quint16>(pDIB.data() + 14) < 16) return false;
    Destroy();
    std::optional<DibImage> dib = ReadPackedDib(pDIB);
    if (!dib) return false;
    Adopt(std::move(*dib));
    return true;
}

QImage cDIB::image() const { return dc_ ? dc_->Pixels(QRect(0, 0, Width(), Height())) : QImage(); }

void cDIB::SetTextColor(int32_t color) {
    if (dc_) dc_->SetTextColor(IsSystemColorValue(color) ? TranslateColor(color) : color);
}

void cDIB::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t LineWidth, int32_t LineColor) {
    // The :: is needed, since the member of the same name hides the drawing function.
    if (dc_) ::DrawLine(*dc_, x1, y1, x2, y2, LineWidth, LineColor);
}

void cDIB::DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t LineWidth, int32_t LineColor) {
    if (dc_) DrawRectangle(*dc_, x1, y1, x2, y2, LineWidth, LineColor);
}

void cDIB::DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t LineWidth, int32_t LineColor) {
    if (dc_) ::DrawEllipse(*dc_, x1, y1, x2, y2, LineWidth, LineColor);
}

void cDIB::SetColorTable(const std::vector<uint32_t>& entries) {
    // The table never grows: surplus entries are ignored, and a bitmap without a table takes none.
    // The mask below clears the top byte, leaving the three colour bytes.
    const size_t count = std::min(entries.size(), dib_.colors.size());
    for (size_t i = 0; i < count; ++i) dib_.colors[i] = entries[i] & 0xFFFFFF;
}

void cDIB::GetColorTable(std::vector<uint32_t>& entries) const {
    // Without a table the caller's vector is left as it is, possibly empty, so its elements must
    // not be used unchecked. In a longer vector the elements past the table keep their values.
    if (dib_.colors.empty()) return;
    if (entries.size() < dib_.colors.size()) entries.resize(dib_.colors.size());
    std::copy(dib_.colors.begin(), dib_.colors.end(), entries.begin());
}

void cDIB::SetFont(const QFont& font, uint8_t charset) {
    if (dc_) dc_->SelectFont(FontToLogFont(font, charset));
}

LogFont cDIB::FontToLogFont(const QFont& font, uint8_t charset) const {
    LogFont description;
    description.faceName = font.family().left(kMaxFaceNameLength);
    // A font sized in pixels has no positive point size; its pixels are converted at 96 dpi, so 16
    // pixels become 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / kScreenDpi;
    // Points are made whole before scaling. Negative, as in a GDI font description, means the
    // height of the characters and not of the line cell: 12 points give -16.
    description.height = -MulDiv(CLng(points), kScreenDpi, kPointsPerInch);
    description.weight = font.bold() ? 700 : 400;
    description.italic = font.italic();
    description.underline = font.underline();
    description.strikeOut = font.strikeOut();
    description.charSet = charset;
    return description;
}

void cDIB::DrawFrame(const TextRect& rectangle, int32_t count, int32_t color) {
    if (!dc_) return;
    const int32_t plain = IsSystemColorValue(color) ? TranslateColor(color) : color;
    // QRect counts its corner points as inside, while Right and Bottom lie just past the
    // rectangle, hence the -1.
    QRect ring(QPoint(rectangle.Left, rectangle.Top), QPoint(rectangle.Right - 1, rectangle.Bottom - 1));
    for (int32_t i = 0; i < count; ++i) {
        // Grown before drawing, so even the first ring lies outside: Left 10 and Right 20 put its
        // sides at 9 and 20.
        ring.adjust(-1, -1, 1, 1);
        FrameRect(*dc_, ring, plain);
    }
}

void cDIB::DrawOutlinedText(const QString& text, const TextRect& rectangle, int32_t hAlign, int32_t vAlign,
                            bool wordWrap, int32_t outlineWidth, int32_t outlineColor) {
    if (!dc_) return;
    int flags = wordWrap ? DT_WORDBREAK : 0;
    if (hAlign == 1) flags |= DT_CENTER;
    else if (hAlign != 0)
        flags |= DT_RIGHT;
    // Measuring overwrites the rectangle it is given, so it works on a copy. Only the vertical
    // result is used below; the box keeps its full width for the horizontal alignment.
    TextRect measured = rectangle;
    ::DrawText(*dc_, text, measured, flags | DT_CALCRECT);
    TextRect box = rectangle;
    // Text as tall as the rectangle or taller is not moved and starts at the top. With Top 0,
    // Bottom 100 and text 40 high, d is 60: the middle box runs from 30 to 70, the bottom one from
    // 60 to 100.
    if (measured.Bottom < rectangle.Bottom) {
        const int32_t d = rectangle.Bottom - measured.Bottom;
        if (vAlign == 1) {
            box.Top = measured.Top + d / 2;
            box.Bottom = measured.Bottom + d / 2;
        } else if (vAlign == 2) {
            box.Top = measured.Top + d;
        }
    }
    // The outline is the text moved every way by up to outlineWidth, the text itself over it.
    std::vector<TextDraw> draws;
    // The number of draws grows with the square of the width: 1 gives 9 outline copies, 2 gives
    // 25. The order of the list matters, as the text itself has to come last.
    for (int32_t dx = -outlineWidth; dx <= outlineWidth; ++dx)
        for (int32_t dy = -outlineWidth; dy <= outlineWidth; ++dy)
            draws.push_back({{box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy}, outlineColor});
    draws.push_back({box, TextColor()});
    DrawTexts(*dc_, text, draws, flags);
}

bool cDIB::TextFits(const QString& text, const TextRect& rectangle, bool wordWrap, int32_t& excess) {
    if (!dc_) return false;
    TextRect measured = rectangle;
    ::DrawText(*dc_, text, measured, DT_CALCRECT | DT_CENTER | (wordWrap ? DT_WORDBREAK : 0));
    // Height is tested first, so excess is written only when the width alone is too large; on
    // every other path it keeps the caller's value.
    if (measured.Bottom > rectangle.Bottom) return false;
    if (measured.Right > rectangle.Right) {
        excess = measured.Right - rectangle.Right;
        return false;
    }
    return true;
}
