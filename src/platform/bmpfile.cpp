/*
 * Turns BMP files and packed bitmaps into DibImage values and back. Both reading paths meet in one
 * parser, which checks the header, table and pixel range against the data before it allocates,
 * then stores the rows bottom-up. Writing builds the headers and table from the image and adds its
 * pixels as they are. A separate check reads just the headers of an open file to word a reason for
 * refusing it, and shares the row and size arithmetic with the parser.
 */
#include "platform/bmpfile.h"

#include "platform/littleendian.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <QIODevice>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;

// Writes the low byte first whatever the byte order of the machine: 0x1234 becomes 34 12.
void Put16(QByteArray& bytes, uint16_t value) {
    const char le[2] = {char(value), char(value >> 8)};
    bytes.append(le, 2);
}

void Put32(QByteArray& bytes, uint32_t value) {
    const char le[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    bytes.append(le, 4);
}

// Where the pixels of a bitmap start: right after the table, or at an offset from the start of info.
enum class PixelPlace { AfterTable, AtOffset };

// The values of the information header at the start of info; nothing when fewer
// than 40 bytes are there or given as its size, or its planes are not 1.
std::optional<DibHeaderFields> HeaderFields(QByteArrayView info) {
    if (info.size() < kInfoHeaderSize) return std::nullopt;
    // Width and height are signed in the file: a stored 0xFFFFFF9C is a height of -100, 100 rows
    // top-down.
    const DibHeaderFields fields{U32(info, 0),  int32_t(U32(info, 4)), int32_t(U32(info, 8)),
                                 U16(info, 14), U32(info, 16),         U32(info, 32)};
    if (fields.size < kInfoHeaderSize || U16(info, 12) != 1) return std::nullopt;
    return fields;
}

// The length test comes first, so that callers may read the file header's fields and slice it off
// without further checks.
bool StartsAsBmp(QByteArrayView file) {
    return file.size() >= kFileHeaderSize + kInfoHeaderSize && file[0] == 'B' && file[1] == 'M';
}

// Reads the information header at the start of info, its table and its pixels.
// pixelOffset counts from the start of info.
std::optional<DibImage> ParseDib(QByteArrayView info, PixelPlace place, int64_t pixelOffset) {
    const std::optional<DibHeaderFields> fields = HeaderFields(info);
    if (!fields) return std::nullopt;
    const uint32_t headerSize = fields->size;
    const int64_t width = fields->width;
    const int64_t height = fields->height;
    const int bitCount = fields->bitCount;
    const uint32_t colorsUsed = fields->colorsUsed;
    // The header size comes from the file and can be near 4 GB, so it is compared in 64 bits
    // before any offset is built on it.
    if (headerSize > uint64_t(info.size()) || fields->compression != kUncompressed || !IsDibDepth(bitCount))
        return std::nullopt;
    const int tableSize = DibTableSize(bitCount);
    if (tableSize > 0 && colorsUsed > uint32_t(tableSize)) return std::nullopt;
    // Above 8 bits a table of colorsUsed entries may still stand before the pixels.
    const int64_t entries = tableSize > 0 && colorsUsed == 0 ? tableSize : colorsUsed;
    // A full 8-bit table after a 40-byte header ends at 40 + 256 * 4 = 1064.
    const int64_t tableEnd = int64_t(headerSize) + entries * 4;
    const int64_t pixels = place == PixelPlace::AfterTable ? tableEnd : pixelOffset;
    // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart in 32 bits.
    const int64_t rows = height < 0 ? -height : height;
    // The pixels must be in the data before anything is allocated for them.
    if (width < 1 || width > kMaxDibSide || pixels < tableEnd || pixels > info.size() ||
        DibBytesPerLine(bitCount, width) * rows > info.size() - pixels)
        return std::nullopt;
    std::optional<DibImage> dib = NewDib(width, rows, bitCount);
    if (!dib) return std::nullopt;
    // Above 8 bits tableSize is 0, so a table there is skipped and not kept. The mask drops the
    // fourth byte, which carries no colour.
    for (int i = 0; i < entries && i < tableSize; ++i)
        dib->colors[size_t(i)] = U32(info, headerSize + i * 4) & 0xFFFFFF;
    const uchar* source = reinterpret_cast<const uchar*>(info.data()) + pixels;
    // Bottom-up rows already lie as DibImage keeps them, padding included, so one copy does.
    if (height > 0) {
        std::memcpy(dib->bits.data(), source, size_t(dib->ImageSize()));
    } else {
        // Top-down rows are turned over: with 3 rows, the first in the source goes to offset 2 *
        // line.
        const int64_t line = dib->BytesPerLine();
        for (int y = 0; y < dib->height; ++y) std::memcpy(dib->TopRow(y), source + y * line, size_t(line));
    }
    return dib;
}

}  // namespace

int64_t DibImage::BytesPerLine() const { return DibBytesPerLine(bitCount, width); }

// Rounds the bits up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
// words, 32 bytes with 2 of padding.
int64_t DibBytesPerLine(int bitCount, int64_t width) { return (int64_t(bitCount) * width + 31) / 32 * 4; }

bool IsDibDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Expects a depth that IsDibDepth accepts; other small values would still give a count.
int DibTableSize(int bitCount) { return bitCount <= 8 ? 1 << bitCount : 0; }

std::optional<DibImage> NewDib(int64_t width, int64_t height, int bitCount) {
    // Sides within the limit can still make too large a block: 32767 x 32767 fits at 1 bit a
    // pixel, about 128 MB, but not at 32 bits, about 4 GB.
    if (!IsDibDepth(bitCount) || width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide ||
        DibBytesPerLine(bitCount, width) * height > kMaxDibImageBytes)
        return std::nullopt;
    DibImage dib;
    dib.width = int32_t(width);
    dib.height = int32_t(height);
    dib.bitCount = uint16_t(bitCount);
    dib.colors.assign(size_t(DibTableSize(bitCount)), 0);
    // ImageSize reads the width, height and depth, so these must be set first.
    dib.bits.assign(size_t(dib.ImageSize()), 0);
    return dib;
}

std::optional<DibImage> ReadBmp(QByteArrayView file) {
    if (!StartsAsBmp(file)) return std::nullopt;
    // The offset at byte 10 counts from the start of the file, ParseDib's from the information
    // header: 1078 becomes 1064. One below 14 turns negative and is refused there as lying before
    // the table's end.
    return ParseDib(file.sliced(kFileHeaderSize), PixelPlace::AtOffset, int64_t(U32(file, 10)) - kFileHeaderSize);
}

std::optional<DibHeaderFields> ReadBmpHeaderFields(QByteArrayView file) {
    if (!StartsAsBmp(file)) return std::nullopt;
    return HeaderFields(file.sliced(kFileHeaderSize));
}

std::optional<DibImage> ReadBmpFile(const QString& path) {
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ReadBmpFile(file);
}

std::optional<DibImage> ReadBmpFile(QIODevice& file) {
    file.seek(0);
    // A BMP is no larger than its headers, its table and the largest pixel block.
    // Only a bitmap is read whole, and only as much as the file holds: a read
    // sizes its buffer before it reads.
    const qint64 size = file.size();
    // peek leaves the position at the start, so the read below still gets the whole file.
    if (size > kPictureFileCeiling || file.peek(2) != "BM") return std::nullopt;
    return ReadBmp(file.read(size));
}

// An empty answer means that no reason was found here, not that the file can be read. Moves the
// file's position.
QString BmpFileRefusal(QIODevice& file, int64_t ceiling) {
    constexpr uint32_t kBitFields = 3, kAlphaBitFields = 6;
    const QString cutShort = QStringLiteral("The bitmap ends before its last row");
    file.seek(0);
    const QByteArray head = file.read(kFileHeaderSize + kInfoHeaderSize);
    if (!head.startsWith("BM")) return {};
    // The information header's size stands at bytes 14 to 17, so 18 bytes are needed to tell which
    // layout this is.
    if (head.size() < kFileHeaderSize + 4) return cutShort;
    if (U32(head, kFileHeaderSize) < kInfoHeaderSize) return {};  // an older layout: Qt's reader judges it
    if (head.size() < kFileHeaderSize + kInfoHeaderSize) return cutShort;
    const std::optional<DibHeaderFields> fields = ReadBmpHeaderFields(head);
    // With the length, the mark and the header size checked above, what fails here is a plane
    // count other than 1.
    if (!fields) return {};
    const uint32_t compression = fields->compression;
    if ((compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields) ||
        !IsDibDepth(fields->bitCount) || fields->width < 1)
        return {};
    const int64_t rows = std::abs(int64_t(fields->height));
    // Asked before the file's length, so a huge declared size is reported as such even when the
    // rows are missing too.
    if (QString tooLarge = PictureTooLarge(fields->width, rows, ceiling); !tooLarge.isEmpty()) return tooLarge;
    const int64_t bytes = DibBytesPerLine(fields->bitCount, fields->width) * rows;
    // An offset that points into the headers is raised to their end. For 10 x 10 pixels at 24 bits
    // this gives 54 + 320, so a file under 374 bytes is cut short.
    const int64_t pixels = std::max<int64_t>(U32(head, 10), kFileHeaderSize + int64_t(fields->size));
    return file.size() < pixels + bytes ? cutShort : QString();
}

int64_t CountedPictureBytes(int64_t width, int64_t height, int bitsPerPixel) {
    // A 1-bit picture of 720 x 576 is counted at 32 bits: 2880 bytes a line, 1658880 in all.
    const int64_t line = DibBytesPerLine(std::max(bitsPerPixel, 32), width);
    // Sides of 31 bits at 64 bits a pixel count past what 64 bits hold.
    return height > 0 && line > std::numeric_limits<int64_t>::max() / height ? std::numeric_limits<int64_t>::max()
                                                                             : line * height;
}

QString PictureTooLarge(int64_t width, int64_t height, int64_t ceiling, int bitsPerPixel) {
    const int64_t bytes = CountedPictureBytes(width, height, bitsPerPixel);
    if (bytes <= ceiling) return {};
    return QStringLiteral("Picture too large: %1 x %2 pixels take %3; at most %4 is read")
        .arg(width)
        .arg(height)
        .arg(DataSizeText(bytes), DataSizeText(ceiling));
}

std::optional<DibImage> ReadPackedDib(QByteArrayView packed) { return ParseDib(packed, PixelPlace::AfterTable, 0); }

// The order and widths of the fields are the layout itself and must add up to 40 bytes. The
// positive height declares the rows bottom-up, as bits holds them.
QByteArray DibInfoHeader(const DibImage& dib) {
    QByteArray header;
    header.reserve(kInfoHeaderSize);
    Put32(header, kInfoHeaderSize);
    Put32(header, uint32_t(dib.width));
    Put32(header, uint32_t(dib.height));
    Put16(header, 1);
    Put16(header, dib.bitCount);
    Put32(header, kUncompressed);
    Put32(header, uint32_t(dib.ImageSize()));
    header.append(16, '\0');  // resolutions, colours used and important
    return header;
}

namespace {

// The header gives 0 colours used, which readers take as a full table, so colors must hold all
// 2^bitCount entries, as NewDib makes them.
QByteArray DibColorTable(const DibImage& dib) {
    QByteArray table;
    table.reserve(qsizetype(dib.colors.size()) * 4);
    for (const uint32_t entry : dib.colors) Put32(table, entry & 0xFFFFFF);
    return table;
}

QByteArray BmpFileHeader(const DibImage& dib) {
    // The pixels start at 14 + 40 + 1024 = 1078 at 8 bits, and at 54 above 8 bits, where there is
    // no table.
    const int64_t pixels = kFileHeaderSize + kInfoHeaderSize + int64_t(dib.colors.size()) * 4;
    QByteArray header("BM");
    Put32(header, uint32_t(pixels + dib.ImageSize()));
    Put32(header, 0);
    Put32(header, uint32_t(pixels));
    return header;
}

// A view without a copy, valid while dib lives and its bits are not resized.
QByteArrayView PixelBytes(const DibImage& dib) {
    return QByteArrayView(reinterpret_cast<const char*>(dib.bits.data()), qsizetype(dib.bits.size()));
}

}  // namespace

QByteArray PackedDibBytes(const DibImage& dib) {
    QByteArray bytes = DibInfoHeader(dib);
    bytes.append(DibColorTable(dib)).append(PixelBytes(dib));
    return bytes;
}

QByteArray BmpFileBytes(const DibImage& dib) { return BmpFileHeader(dib) + PackedDibBytes(dib); }

FileWriteResult WriteBmpFile(const QString& path, const DibImage& dib) {
    if (dib.IsNull()) return {false, QStringLiteral("no bitmap to write")};
    const QByteArray fileHeader = BmpFileHeader(dib);
    const QByteArray infoHeader = DibInfoHeader(dib);
    const QByteArray table = DibColorTable(dib);
    // The parts go to the sink one by one, which spares a second copy of a pixel block of up to
    // 512 MB.
    return ReplaceFile(path, [&](const ByteSink& sink) {
        for (const QByteArrayView part :
             {QByteArrayView(fileHeader), QByteArrayView(infoHeader), QByteArrayView(table), PixelBytes(dib)})
            sink(std::string_view(part.data(), size_t(part.size())));
    });
}
