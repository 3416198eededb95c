#include "support/JpegScanEdits.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr int kStartOfScan = 0xDA, kEndOfImage = 0xD9, kRestart0 = 0xD0;

int MarkerAt(const QByteArray& jpeg, qsizetype at) { return uchar(jpeg.at(at + 1)); }

// Where the segment whose marker is at at ends: its marker, its length, its data.
qsizetype SegmentEnd(const QByteArray& jpeg, qsizetype at) {
    return at + 2 + (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3)));
}

bool IsFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Where the coded data after the scan header at sos end: at the next marker that
// is neither a coded 0xFF (0xFF 0) nor a restart.
qsizetype ScanDataEnd(const QByteArray& jpeg, qsizetype sos) {
    for (qsizetype at = SegmentEnd(jpeg, sos);; ++at) {
        at = jpeg.indexOf(char(0xFF), at);
        const int next = MarkerAt(jpeg, at);
        if (next != 0 && (next < 0xD0 || next > 0xD7)) return at;
    }
}

// Where the frame header ends.
qsizetype FrameHeaderEnd(const QByteArray& jpeg) {
    qsizetype at = 2;  // after the start marker
    while (!IsFrameHeader(MarkerAt(jpeg, at))) at = SegmentEnd(jpeg, at);
    return SegmentEnd(jpeg, at);
}

// Each scan's bytes: from the end of the frame header or of the scan before it
// to the end of its own coded data.
std::vector<std::pair<qsizetype, qsizetype>> ScanParts(const QByteArray& jpeg) {
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    qsizetype from = FrameHeaderEnd(jpeg);
    for (qsizetype at = from; MarkerAt(jpeg, at) != kEndOfImage;) {
        if (MarkerAt(jpeg, at) != kStartOfScan) {
            at = SegmentEnd(jpeg, at);
            continue;
        }
        at = ScanDataEnd(jpeg, at);
        parts.emplace_back(from, at);
        from = at;
    }
    return parts;
}

}  // namespace

QByteArray JpegWithScansRepeated(const QByteArray& jpeg, const std::vector<int>& scans, int times) {
    const std::vector<std::pair<qsizetype, qsizetype>> parts = ScanParts(jpeg);
    QByteArray repeated;
    for (const int scan : scans) {
        const auto [from, to] = parts.at(size_t(scan - 1));
        repeated += jpeg.mid(from, to - from);
    }
    const qsizetype end = parts.back().second;
    return jpeg.left(end) + repeated.repeated(times) + jpeg.mid(end);
}

QByteArray JpegWithAByteAfterItsFrameHeader(const QByteArray& jpeg) {
    return JpegWithBytesAfterItsFrameHeader(jpeg, QByteArray(1, '\0'));
}

QByteArray JpegWithBytesAfterItsFrameHeader(const QByteArray& jpeg, const QByteArray& bytes) {
    return QByteArray(jpeg).insert(FrameHeaderEnd(jpeg), bytes);
}

namespace {

QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray made;
    for (const int byte : bytes) made += char(byte);
    return made;
}

// A grey baseline JPEG of width x height pixels, every quantiser 1, under the
// Huffman tables given (their class and number first), with a restart marker
// after every block, each block's coded data block and padding zero bytes more
// before its marker.
QByteArray JpegOfPaddedRestarts(int width, int height, const QByteArray& dcTable, const QByteArray& acTable,
                                const QByteArray& block, int padding) {
    const auto Segment = [](int code, const QByteArray& data) {
        const int length = int(data.size()) + 2;
        return Bytes({0xFF, code, length >> 8, length & 0xFF}) + data;
    };
    const QByteArray frame = Bytes({8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 1, 1, 0x11, 0});
    const qsizetype blocks = qsizetype((width + 7) / 8) * ((height + 7) / 8);
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg.reserve(qsizetype(blocks) * (block.size() + padding + 2) + 512);
    jpeg += Segment(0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    jpeg += Segment(0xC0, frame);
    jpeg += Segment(0xC4, dcTable) + Segment(0xC4, acTable);
    jpeg += Segment(0xDD, QByteArray("\0\x01", 2));              // a restart interval of one block
    jpeg += Segment(0xDA, QByteArray("\x01\x01\0\0\x3F\0", 6));  // its one component, from 0 to 63
    const QByteArray padded = block + QByteArray(padding, '\0');
    for (qsizetype n = 0; n < blocks; ++n) {
        jpeg += padded;
        if (n != blocks - 1) jpeg += Bytes({0xFF, kRestart0 + int(n % 8)});
    }
    return jpeg + QByteArray("\xFF\xD9", 2);
}

}  // namespace

QByteArray JpegOfZeroPaddedRestarts(int width, int height, int padding) {
    // The standard luminance tables (ITU T.81, Annex K.3): counts of codes of each length, then their symbols.
    const QByteArray dcTable = QByteArray::fromHex(
        "00"
        "00010501010101010100000000000000"
        "000102030405060708090a0b");
    const QByteArray acTable = QByteArray::fromHex(
        "10"
        "0002010303020403050504040000017d"
        "01020300041105122131410613516107227114328191a1082342b1c11552d1f0"
        "2433627282090a161718191a25262728292a3435363738393a43444546474849"
        "4a535455565758595a636465666768696a737475767778797a83848586878889"
        "8a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5"
        "c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8"
        "f9fa");
    return JpegOfPaddedRestarts(width, height, dcTable, acTable, QByteArray(24, '\0'), padding);
}

QByteArray JpegOfRestartsPaddedAfterACodedFF(int width, int height, int padding) {
    // Two codes of two bits in each table: 00 and 01 a DC difference of no bits
    // and of five; a coefficient of one bit and the end of the block.
    const QByteArray dcTable = QByteArray::fromHex(
        "00"
        "00020000000000000000000000000000"
        "0005");
    const QByteArray acTable = QByteArray::fromHex(
        "10"
        "00020000000000000000000000000000"
        "0100");
    // 01 11111 0|1 and the 1 bits that fill the byte: 0x7E, 0xFF, coded as 0xFF 0.
    return JpegOfPaddedRestarts(width, height, dcTable, acTable, QByteArray("\x7E\xFF\0", 3), padding);
}
