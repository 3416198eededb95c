#include "support/JpegScanEdits.h"

#include <utility>

namespace {

constexpr int kStartOfScan = 0xDA, kEndOfImage = 0xD9;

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
    return QByteArray(jpeg).insert(FrameHeaderEnd(jpeg), '\0');
}
