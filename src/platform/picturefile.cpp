#include "platform/picturefile.h"

#include <cstring>
#include <QByteArray>
#include <QtEndian>

namespace {

// A file read on from where it stands, a block at a time.
class ByteStream {
public:
    explicit ByteStream(QIODevice& file) : file_(file) {}

    // The next byte; -1 where the file ends.
    int Next() {
        if (at_ == block_.size() && !Fill()) return -1;
        return uchar(block_[at_++]);
    }
    // Passes over count bytes; false where the file ends first.
    bool Skip(qint64 count) {
        const qint64 held = block_.size() - at_;
        if (count <= held) {
            at_ += count;
            return true;
        }
        const qint64 to = file_.pos() + count - held;
        block_.clear();
        at_ = 0;
        return to <= file_.size() && file_.seek(to);
    }
    // Passes over the bytes before the next 0xFF, which Next then gives; false where the file ends first.
    bool ToNextFF() {
        for (;;) {
            const char* from = block_.constData() + at_;
            if (const void* found = std::memchr(from, 0xFF, size_t(block_.size() - at_))) {
                at_ += static_cast<const char*>(found) - from;
                return true;
            }
            if (!Fill()) return false;
        }
    }

private:
    bool Fill() {
        block_ = file_.read(64 * 1024);
        at_ = 0;
        return !block_.isEmpty();
    }

    QIODevice& file_;
    QByteArray block_;
    qsizetype at_ = 0;
};

// What a JPEG file holds where a marker is looked for.
constexpr int kFileEnds = -1;
constexpr int kNoMarker = -2;

// The code of the marker that follows (0xFF, fill bytes of 0xFF, the code).
int NextMarker(ByteStream& in) {
    const int first = in.Next();
    if (first != 0xFF) return first < 0 ? kFileEnds : kNoMarker;
    int code = in.Next();
    while (code == 0xFF) code = in.Next();
    return code < 0 ? kFileEnds : code;
}

bool IsRestart(int code) { return code >= 0xD0 && code <= 0xD7; }

// The code of the marker after a scan's coded data, in which 0xFF is followed
// by 0 (a coded 0xFF) or a restart marker.
int MarkerAfterScan(ByteStream& in) {
    for (;;) {
        if (!in.ToNextFF()) return kFileEnds;
        const int code = NextMarker(in);
        if (code != 0x00 && !IsRestart(code)) return code;
    }
}

// From after the start marker: the segments, each scan's coded data after its
// header, until the end marker.
bool JpegCutShort(ByteStream& in) {
    constexpr int kStartOfScan = 0xDA, kEndOfImage = 0xD9, kTemporary = 0x01;
    for (int code = NextMarker(in);;) {
        if (code == kFileEnds) return true;
        if (code == kNoMarker || code == kEndOfImage) return false;
        if (code == kTemporary || IsRestart(code)) {
            code = NextMarker(in);
            continue;
        }
        const int high = in.Next(), low = in.Next();
        if (low < 0) return true;
        const int length = high << 8 | low;  // its own two bytes included
        if (length < 2) return false;
        if (!in.Skip(length - 2)) return true;
        code = code == kStartOfScan ? MarkerAfterScan(in) : NextMarker(in);
    }
}

// From after the signature: the chunks, each its length, type, data and check,
// until the end chunk.
bool PngCutShort(QIODevice& file) {
    for (qint64 at = 8;;) {
        if (!file.seek(at)) return true;
        const QByteArray head = file.read(8);
        if (head.size() < 8) return true;
        at += 12 + qint64(qFromBigEndian<quint32>(head.constData()));
        if (at > file.size()) return true;
        if (head.endsWith("IEND")) return false;
    }
}

// Sub-blocks, each a length byte and that many bytes, up to an empty one; false where the file ends first.
bool PassSubBlocks(ByteStream& in) {
    for (;;) {
        const int length = in.Next();
        if (length <= 0) return length == 0;
        if (!in.Skip(length)) return false;
    }
}

// A colour table's size from a packed field that announces one, else 0.
qint64 ColourTableBytes(int packed) { return packed & 0x80 ? qint64(3) << ((packed & 7) + 1) : 0; }

// From after the signature: the screen descriptor and its colour table, then
// blocks until the first picture's data end: the one picture its reader reads.
bool GifCutShort(ByteStream& in) {
    constexpr int kExtension = 0x21, kPicture = 0x2C;
    if (!in.Skip(4)) return true;
    const int screen = in.Next();
    if (screen < 0 || !in.Skip(2 + ColourTableBytes(screen))) return true;
    for (;;) {
        const int block = in.Next();
        if (block < 0) return true;
        if (block == kExtension) {
            if (in.Next() < 0 || !PassSubBlocks(in)) return true;
        } else if (block == kPicture) {
            if (!in.Skip(8)) return true;
            const int picture = in.Next();
            // The table, the code size, then the coded data.
            return picture < 0 || !in.Skip(ColourTableBytes(picture)) || in.Next() < 0 || !PassSubBlocks(in);
        } else {
            return false;  // the trailer before any picture, or a block of no known kind
        }
    }
}

}  // namespace

QString CutShortPictureKind(QIODevice& file) {
    if (!file.seek(0)) return QString();
    const QByteArray start = file.read(8);
    bool cutShort = false;
    QString kind;
    constexpr char kJpeg[] = {char(0xFF), char(0xD8)};
    constexpr char kPng[] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};
    if (start.startsWith(QByteArrayView(kJpeg, sizeof kJpeg))) {
        kind = QStringLiteral("JPEG");
        file.seek(2);
        ByteStream in(file);
        cutShort = JpegCutShort(in);
    } else if (start == QByteArrayView(kPng, sizeof kPng)) {
        kind = QStringLiteral("PNG");
        cutShort = PngCutShort(file);
    } else if (start.startsWith("GIF87a") || start.startsWith("GIF89a")) {
        kind = QStringLiteral("GIF");
        file.seek(6);
        ByteStream in(file);
        cutShort = GifCutShort(in);
    }
    return cutShort ? kind : QString();
}
