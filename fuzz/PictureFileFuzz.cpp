// libFuzzer target for the picture reader: any bytes must give a picture or a
// refusal with its reason, never a crash, a hang or undefined behaviour, in the
// structure walks, libjpeg's judgement and decode of a JPEG or Qt's readers
// behind them. And no input may cost more than a bound linear in its bytes and
// in the samples its reading held, counted as work done (PictureWork) rather
// than timed: every byte a walk, a copy or the decoder passes over, a few
// passes each, and every sample the decoder makes, a pass a scan, so that a
// part a file repeats (markers, tables, chunks, blocks, zero runs) whose cost
// grows with anything else is found here, at any load and on inputs of a few
// bytes, rather than by a user.

#include "platform/jpegpicture.h"
#include "platform/picturefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace {

// Passes over its bytes a reading may make: the walk of its structure, and in
// each of the decoder's readings of a JPEG (at most five: judged, asked again
// without its zero runs, taken in whole, its arithmetic-coded rows looked at,
// and without all its zero runs) the bytes it is handed and the zero runs
// looked back over; and the two copies without its zero runs, each looking
// back over them too.
constexpr qint64 kPassesOverItsBytes = 1 + 5 * 2 + 2 * 2;
// Passes over the samples it held: in each of those readings a pass a scan, and
// one giving the picture's rows.
constexpr qint64 kPassesOverItsSamples = 5 * (kMostJpegScans + 1);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    PictureWork& work = PictureWorkOnThisThread();
    work = {};
    QString why;
    const QImage picture = ReadWholePicture(file, &why);
    if (picture.isNull() == why.isEmpty()) std::abort();  // a refusal says why; a picture has none
    if (work.bytes > kPassesOverItsBytes * qint64(size) || work.samples > kPassesOverItsSamples * work.samplesHeld) {
        std::fprintf(stderr,
                     "read with %lld bytes and %lld samples passed over, more than its %zu bytes and %lld samples "
                     "held allow\n",
                     static_cast<long long>(work.bytes), static_cast<long long>(work.samples), size,
                     static_cast<long long>(work.samplesHeld));
        std::abort();
    }
    return 0;
}
