#pragma once
// Device-independent bitmaps in memory and our own reader and writer of the
// Windows BMP layout. Pixels stay as the file holds them: rows bottom-up, each
// padded to 4 bytes, 1, 4 or 8 bits of colour-table index or 16 (5-5-5), 24 or
// 32 bits of blue, green, red. Needs Qt Core only, so the tools can share it.
//
// The reader takes uncompressed bitmaps of every depth with a 40-byte or longer
// information header, short colour tables and top-down rows; everything else
// (other compressions, a table longer than the depth allows, sizes that are 0,
// negative or past the limits below, data missing from the file) is refused.

#include "platform/wholefile.h"

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <vector>

// The largest width or height, and the largest pixel block, a bitmap may have.
constexpr int64_t kMaxDibSide = 32767;
constexpr int64_t kMaxDibImageBytes = int64_t(512) << 20;
// The largest picture file read (LoadPicture in gdi.h, ReadBmpFile): the largest
// pixel block with a megabyte for a bitmap's headers and colour table. Any other
// format is compressed, and Qt's readers decode fewer pixels than that (their
// allocation limit), so a larger file holds no picture the program can show; a
// menu page is 720 x 576 pixels, a photograph some tens of megabytes.
constexpr int64_t kPictureFileCeiling = kMaxDibImageBytes + (int64_t(1) << 20);

struct DibImage {
    int32_t width = 0;
    int32_t height = 0;  // always positive here: rows bottom-up
    uint16_t bitCount = 0;
    // Depths 1, 4 and 8: 2, 16 or 256 entries, each read as a 32-bit value
    // red * 65536 + green * 256 + blue (the bytes blue, green, red, 0). Empty otherwise.
    std::vector<uint32_t> colors;
    std::vector<uint8_t> bits;

    bool IsNull() const { return bitCount == 0; }
    int64_t BytesPerLine() const;
    int64_t ImageSize() const { return BytesPerLine() * height; }
    // Row y counted from the top of the picture.
    uint8_t* TopRow(int y) { return bits.data() + (height - 1 - y) * BytesPerLine(); }
    const uint8_t* TopRow(int y) const { return bits.data() + (height - 1 - y) * BytesPerLine(); }
};

// ((bitCount * width + 31) \ 32) * 4, in 64 bits.
int64_t DibBytesPerLine(int bitCount, int64_t width);
bool IsDibDepth(int bitCount);
// Number of colour-table entries of a depth: 2, 16, 256, or 0 above 8 bits.
int DibTableSize(int bitCount);

// A bitmap with all pixels 0 and an all-black table; nothing for a depth that is
// not 1, 4, 8, 16, 24 or 32 or a size outside 1 to the limits.
std::optional<DibImage> NewDib(int64_t width, int64_t height, int bitCount);

// The values of an information header as it stands, before they are checked.
struct DibHeaderFields {
    uint32_t size = 0;  // of the information header, 40 or more
    int32_t width = 0;
    int32_t height = 0;  // negative for rows top-down
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

// A BMP file: "BM", the 14-byte file header, the information header, the table and the pixels.
std::optional<DibImage> ReadBmp(QByteArrayView file);
// The information header of a BMP file, for a reader that gives its own reason
// for a refusal; nothing when the file does not start with "BM" and an
// information header of 40 bytes or more with one plane.
std::optional<DibHeaderFields> ReadBmpHeaderFields(QByteArrayView file);
// Nothing when the file cannot be read, is larger than any bitmap we take, or
// holds none; only a bitmap file is read, into a buffer of its size.
std::optional<DibImage> ReadBmpFile(const QString& path);
// The same from an open file, read from its start.
std::optional<DibImage> ReadBmpFile(QIODevice& file);
// Why a file that starts as a BMP of pixels stored as rows (uncompressed or in
// bit fields) holds no picture any reader may show: its header declares a
// picture past the ceiling of the pictures read (PictureTooLarge), or its
// pixels end before the last row its header gives, or its headers are cut off
// ("The bitmap ends before its last row"), rows no reader may make up. Empty
// otherwise.
QString BmpFileRefusal(QIODevice& file, int64_t ceiling);
// The bytes a picture of width x height pixels is counted at against the
// ceiling of the pictures read, whatever its kind: rows of whole 32-bit words
// at bitsPerPixel, and at no fewer than 32 bits a pixel, as Qt's readers count
// a picture against their allocation limit (it is drawn at that depth).
int64_t CountedPictureBytes(int64_t width, int64_t height, int bitsPerPixel = 32);
// Why a picture of width x height pixels is not read where at most ceiling
// bytes are (CountedPictureBytes): "Picture too large: " with its size and both
// amounts (DataSizeText). Empty where it is within the ceiling.
QString PictureTooLarge(int64_t width, int64_t height, int64_t ceiling, int bitsPerPixel = 32);
// A packed bitmap: the information header, the table (depths up to 8) and the pixels right after it.
std::optional<DibImage> ReadPackedDib(QByteArrayView packed);

// The 40-byte information header of the bitmap: compression 0, resolutions and colour counts 0.
QByteArray DibInfoHeader(const DibImage& dib);
// Information header, 2^depth table entries (depths up to 8) and the pixels.
QByteArray PackedDibBytes(const DibImage& dib);
// The 14-byte file header followed by the packed bitmap.
QByteArray BmpFileBytes(const DibImage& dib);
// Writes the BMP file at path whole, as ReplaceFile writes a file: a failure,
// with the system's reason, leaves an existing file as it was.
FileWriteResult WriteBmpFile(const QString& path, const DibImage& dib);
