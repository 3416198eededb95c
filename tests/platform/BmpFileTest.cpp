/*
 * Checks the reading and writing of BMP files against the byte layout of the format, in memory
 * with BmpFileBytes and ReadBmp, and on disk with WriteBmpFile and ReadBmpFile. The tests make a
 * small bitmap, turn it into bytes, change header fields at their fixed offsets with Put32 and
 * Put16, and read the result. Sample4Bit is the common base: its file has 130 bytes, 54 of
 * headers, 64 of colour table and 12 of pixels, and many offsets below follow from that.
 */
#include "platform/bmpfile.h"
#include "support/AddressSpace.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

// A 4-bit bitmap 5 x 3 with a distinct index in every pixel and a full table.
DibImage Sample4Bit() {
    DibImage dib = *NewDib(5, 3, 4);
    for (int i = 0; i < 16; ++i) dib.colors[size_t(i)] = uint32_t(i * 0x101010);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const int index = (y * 5 + x) % 16;
            uint8_t& byte = dib.TopRow(y)[x / 2];
            // Two pixels share a byte, the left one in the high half, and the half not being set
            // is kept. In row 1 the pixels x = 2 and x = 3 have the indexes 7 and 8, which makes
            // byte 1 of that row 0x78.
            byte = uint8_t(x % 2 ? (byte & 0xF0) | index : (byte & 0x0F) | index << 4);
        }
    return dib;
}

// Writes in place and little-endian, as the format asks, whatever the machine's own order. The
// four bytes from the offset on must lie within the array.
void Put32(QByteArray& bytes, qsizetype at, uint32_t value) { qToLittleEndian<quint32>(value, bytes.data() + at); }
void Put16(QByteArray& bytes, qsizetype at, uint16_t value) { qToLittleEndian<quint16>(value, bytes.data() + at); }

}  // namespace

TEST(BmpFile, WritesTheLayoutOfTheHeaderTableAndRows) {
    struct Case {
        int width, height, depth;
        qsizetype fileSize, pixelOffset, lineBytes;
    };
    // A row is padded to a multiple of 4 bytes: 3 pixels of 4 bits are 12 bits and take 4 bytes, 3
    // pixels of 16 bits are 6 bytes and take 8. The pixels follow 54 bytes of headers and 4 for
    // each table entry: 54 + 64 = 118 at 4 bits, 54 + 8 = 62 at 1 bit.
    for (const Case& c : {Case{3, 2, 4, 126, 118, 4}, Case{100, 50, 24, 54 + 15000, 54, 300}, Case{9, 1, 1, 66, 62, 4},
                          Case{2, 2, 8, 54 + 1024 + 8, 54 + 1024, 4}, Case{3, 1, 16, 54 + 8, 54, 8}}) {
        SCOPED_TRACE(c.depth);
        const QByteArray file = BmpFileBytes(*NewDib(c.width, c.height, c.depth));
        ASSERT_EQ(file.size(), c.fileSize);
        EXPECT_EQ(file.left(2), "BM");
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 2), quint32(c.fileSize));
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 10), quint32(c.pixelOffset));
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 14), 40u);
        EXPECT_EQ(qFromLittleEndian<qint32>(file.constData() + 22), c.height);
        EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), c.depth);
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 34), quint32(c.lineBytes * c.height));
        // Resolution and colour counts are left at zero; a zero count of colours means a full
        // table.
        EXPECT_EQ(file.mid(38, 16), QByteArray(16, '\0'));
    }
}

TEST(BmpFile, ReadsBackWhatItWroteAtEveryDepth) {
    for (const int depth : {1, 4, 8, 16, 24, 32}) {
        DibImage dib = *NewDib(7, 3, depth);
        // As 37 is odd, a value comes again only after 256 bytes, and the largest block here has 3
        // x 28 = 84, so a byte in the wrong place shows. The padding of the rows is filled and
        // compared as well.
        for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = uint8_t(i * 37 + 11);
        // The mask keeps the fourth byte of an entry at zero; from i = 85 on the product would
        // reach into it.
        for (size_t i = 0; i < dib.colors.size(); ++i) dib.colors[i] = uint32_t(i * 0x030507) & 0xFFFFFF;
        const std::optional<DibImage> back = ReadBmp(BmpFileBytes(dib));
        ASSERT_TRUE(back) << depth;
        EXPECT_EQ(back->bitCount, depth);
        EXPECT_EQ(back->width, 7);
        EXPECT_EQ(back->height, 3);
        EXPECT_EQ(back->colors, dib.colors);
        EXPECT_EQ(back->bits, dib.bits);
    }
}

TEST(BmpFile, ReadsTopDownRowsShortTablesAndLongerHeaders) {
    const DibImage sample = Sample4Bit();
    const QByteArray file = BmpFileBytes(sample);

    QByteArray topDown = file;
    // A negative height marks rows stored from the top down. The loop below reverses the rows to
    // match, so the same picture must come back, with a height of 3.
    Put32(topDown, 22, uint32_t(-3));
    const qsizetype pixels = 118;
    const qsizetype line = sample.BytesPerLine();
    for (int y = 0; y < 3; ++y) topDown.replace(pixels + y * line, line, file.mid(pixels + (2 - y) * line, line));
    const std::optional<DibImage> flipped = ReadBmp(topDown);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->height, 3);
    EXPECT_EQ(flipped->bits, sample.bits);

    // Two table entries declared: the others read as black.
    QByteArray shortTable = file;
    // Of the 64 table bytes the first 8 stay, so the pixels move up to 54 + 8 = 62. They still use
    // indexes up to 14, beyond the two declared.
    Put32(shortTable, 46, 2);
    shortTable.remove(54 + 8, 14 * 4);
    Put32(shortTable, 10, 54 + 8);
    const std::optional<DibImage> twoColours = ReadBmp(shortTable);
    ASSERT_TRUE(twoColours);
    EXPECT_EQ(twoColours->colors[1], sample.colors[1]);
    EXPECT_EQ(twoColours->colors[2], 0u);
    EXPECT_EQ(twoColours->bits, sample.bits);

    // A 108-byte header with the uncompressed layout.
    QByteArray longer = file;
    // The extra 68 bytes make the header 40 + 68 = 108 long and move table and pixels by as much.
    // The filler is not zero, so a reader that took it for colours would return wrong ones.
    longer.insert(54, QByteArray(68, '\x7f'));
    Put32(longer, 14, 108);
    Put32(longer, 10, 118 + 68);
    const std::optional<DibImage> fromLonger = ReadBmp(longer);
    ASSERT_TRUE(fromLonger);
    EXPECT_EQ(fromLonger->colors, sample.colors);
    EXPECT_EQ(fromLonger->bits, sample.bits);
}

TEST(BmpFile, RefusesBitmapsThatLieOrPassTheLimits) {
    const QByteArray good = BmpFileBytes(Sample4Bit());
    // The undamaged file must be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(ReadBmp(good));
    const std::vector<std::pair<const char*, std::function<void(QByteArray&)>>> cases = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"no signature", [](QByteArray& b) { b[0] = 'X'; }},
        {"header cut", [](QByteArray& b) { b.truncate(40); }},
        {"pixels cut", [](QByteArray& b) { b.chop(1); }},
        {"pixel offset past the end", [](QByteArray& b) { Put32(b, 10, 0x7FFFFFF0); }},
        {"pixel offset inside the table", [](QByteArray& b) { Put32(b, 10, 60); }},
        {"pixel offset before the file", [](QByteArray& b) { Put32(b, 10, 4); }},
        {"header size below 40", [](QByteArray& b) { Put32(b, 14, 12); }},
        {"header size past the end", [](QByteArray& b) { Put32(b, 14, 0xFFFFFFFF); }},
        {"two planes", [](QByteArray& b) { Put16(b, 26, 2); }},
        {"run-length compression", [](QByteArray& b) { Put32(b, 30, 2); }},
        {"bit fields", [](QByteArray& b) { Put32(b, 30, 3); }},
        {"depth 2", [](QByteArray& b) { Put16(b, 28, 2); }},
        {"depth 0", [](QByteArray& b) { Put16(b, 28, 0); }},
        {"depth 64", [](QByteArray& b) { Put16(b, 28, 64); }},
        {"17 colours in 4 bits", [](QByteArray& b) { Put32(b, 46, 17); }},
        {"width 0", [](QByteArray& b) { Put32(b, 18, 0); }},
        {"negative width", [](QByteArray& b) { Put32(b, 18, uint32_t(-5)); }},
        {"height 0", [](QByteArray& b) { Put32(b, 22, 0); }},
        {"smallest height", [](QByteArray& b) { Put32(b, 22, 0x80000000u); }},
        {"width past the limit", [](QByteArray& b) { Put32(b, 18, uint32_t(kMaxDibSide + 1)); }},
        {"pixel block past the limit",
         [](QByteArray& b) {
             // 30000 x 30000 x 4 is 3,600,000,000 bytes, more than a signed 32-bit number holds.
             Put16(b, 28, 32);
             Put32(b, 18, 30000);
             Put32(b, 22, 30000);
         }},
        {"size that wraps 32 bits",
         [](QByteArray& b) {
             // 32767 x 32767 x 4 is 4,294,705,156 bytes; as a signed 32-bit number that is
             // -262,140, which would pass a plain comparison with an upper limit.
             Put16(b, 28, 32);
             Put32(b, 18, 32767);
             Put32(b, 22, 32767);
         }},
    };
    for (const auto& [name, damage] : cases) {
        QByteArray bad = good;
        damage(bad);
        EXPECT_FALSE(ReadBmp(bad)) << name;
    }
}

// A file larger than any bitmap we take is refused without being read.
TEST(BmpFile, AFileLargerThanAnyBitmapIsRefusedUnread) {
    const QString path = TestProgramFolder() + "/huge.bmp";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file begins with a good bitmap, so its headers give no ground for the refusal.
    file.write(BmpFileBytes(Sample4Bit()));
    ASSERT_TRUE(file.resize(kMaxDibImageBytes + (int64_t(2) << 20)));  // holes: no room on the disk
    file.close();
    const AddressSpaceCap cap(qint64(64) << 20);
    EXPECT_FALSE(ReadBmpFile(path));
}

TEST(BmpFile, ReadsPackedBitmaps) {
    DibImage frame = *NewDib(4, 2, 24);
    frame.bits[0] = 9;
    const std::optional<DibImage> back = ReadPackedDib(PackedDibBytes(frame));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bits, frame.bits);
    // The pixels are 2 rows of 4 x 3 = 12 bytes; with one of the 24 missing the bitmap is refused,
    // not filled up.
    EXPECT_FALSE(ReadPackedDib(PackedDibBytes(frame).chopped(1)));
}

TEST(BmpFile, WritingReplacesAFileWholeOrLeavesIt) {
    const QString path = TestProgramFolder() + "/picture.bmp";
    // Longer than the 130 bytes that replace it, so a tail left over from the old file would show.
    WriteTestFile(path, QByteArray(5000, 'x'));
    ASSERT_TRUE(WriteBmpFile(path, Sample4Bit()));
    EXPECT_EQ(ReadTestFile(path), BmpFileBytes(Sample4Bit()));
    // No helper file may stay beside the picture.
    EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files), QStringList{"picture.bmp"});

    // A missing folder, a file where a folder is needed and an image without content all fail, and
    // none of them may touch picture.bmp.
    EXPECT_FALSE(WriteBmpFile(TestProgramFolder() + "/missing/picture.bmp", Sample4Bit()));
    EXPECT_FALSE(WriteBmpFile(path + "/inside-a-file.bmp", Sample4Bit()));
    EXPECT_FALSE(WriteBmpFile(path, DibImage()));
    EXPECT_EQ(ReadTestFile(path), BmpFileBytes(Sample4Bit()));
}

TEST(BmpFile, AFailedWriteLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop the superuser";
    const QString folder = TestProgramFolder() + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/overlay.bmp";
    WriteTestFile(path, "old overlay");
    // Only the folder is closed to new entries; the file itself stays writable. Overwriting it in
    // place would succeed, so the refusal shows that the writer needs to make a new file beside
    // the old one.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(WriteBmpFile(path, Sample4Bit()));
    // Gives the folder its write permission back so that it can be emptied later. A failed EXPECT
    // does not leave the test, so this line is reached either way.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadTestFile(path), "old overlay");
}
