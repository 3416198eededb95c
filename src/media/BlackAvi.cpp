/*
 * Encodes one black image again and again into an AVI file, and counts it as written only when
 * opening, setup, each frame and closing have succeeded.
 */
#include "media/BlackAvi.h"

#include "platform/avifile.h"
#include "platform/avifilewriter.h"
#include "platform/files.h"

#include <QImage>

namespace {

bool WriteFrames(AviFileWriter& writer, const QString& path) {
    QImage black(kBlackAviWidth, kBlackAviHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    // The chain stops at the first step that fails, so no compressor is made for a stream that
    // does not exist.
    if (!writer.OpenFile(path) || !writer.CreateStream(1, kBlackAviRate, kBlackAviWidth, kBlackAviHeight, "black") ||
        !writer.CreateCompressor(FourCC("DIVX")) || !writer.SetFormat())
        return false;
    for (int frame = 0; frame < kBlackAviFrames; ++frame)
        if (!writer.WriteFrame(frame, black)) return false;
    return true;
}

}  // namespace

bool WriteBlackAvi(const QString& path) {
    // One key frame: the rest repeat it at a few bytes each.
    AviFileWriter writer(kBlackAviFrames);
    const bool written = WriteFrames(writer, path);
    // Close comes first in the test so that it also runs after a failed write; the file is then
    // closed before it is deleted.
    if (writer.Close() && written) return true;
    DeleteFile(path);
    return false;
}
