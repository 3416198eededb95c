/*
 * Builds a menu's highlight subtitles in memory: the linker file is parsed, one XSUB encoder is
 * opened for the video size, and each bitmap line is read, measured against its rectangle and
 * encoded in file order. Faults in the bitmaps are gathered instead of ending the loop, so one run
 * reports them together, but a single one still discards the stream.
 */
#include "HighlightStream.h"

#include "HighlightBitmap.h"
#include "MuxCommand.h"
#include "platform/paths.h"

#include <cstring>

namespace {

CodecContext OpenXsubEncoder(int width, int height) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_XSUB);
    if (!codec) return nullptr;
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context) return nullptr;
    context->width = width;
    context->height = height;
    context->time_base = {1, 1000};
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// A file that cannot be read keeps the reader's own reason; only a refusal of its contents gets
// the path put in front.
std::optional<HighlightBitmap> ReadBitmap(const QString& path, QString& error) {
    const std::optional<QByteArray> bytes = ReadInputFile(path, error);
    if (!bytes) return std::nullopt;
    std::optional<HighlightBitmap> bitmap = ReadHighlightBitmap(*bytes, error);
    if (!bitmap) error = QStringLiteral("%1: %2").arg(path, error);
    return bitmap;
}

// Wraps the indices in a one-rectangle subtitle and encodes it into a packet. A failed allocation
// or an encoder error gives nothing, and the caller words the reason.
std::optional<QByteArray> Encode(AVCodecContext& encoder, const LinkerFile& linker, const LinkerBitmap& line,
                                 const HighlightBitmap& bitmap) {
    OwnedSubtitle subtitle;
    // FFmpeg takes a subtitle's pts in microseconds, so a start of 1500 ms becomes 1500000.
    subtitle.pts = line.startMs * 1000;  // AV_TIME_BASE
    // The end is relative to pts, in milliseconds. The linker parser refuses an end before its
    // start, so the difference cannot wrap when made unsigned.
    subtitle.end_display_time = uint32_t(line.endMs - line.startMs);
    subtitle.rects = static_cast<AVSubtitleRect**>(av_mallocz(sizeof(AVSubtitleRect*)));
    if (!subtitle.rects) return std::nullopt;
    subtitle.rects[0] = static_cast<AVSubtitleRect*>(av_mallocz(sizeof(AVSubtitleRect)));
    if (!subtitle.rects[0]) return std::nullopt;
    // Counted only once the rectangle exists, so the early returns above never leave a count that
    // covers a null entry.
    subtitle.num_rects = 1;
    AVSubtitleRect& rect = *subtitle.rects[0];
    rect.type = SUBTITLE_BITMAP;
    rect.x = line.rect.left;
    rect.y = line.rect.top;
    rect.w = bitmap.width;
    rect.h = bitmap.height;
    rect.nb_colors = 4;
    // The indices are one byte per pixel without row padding, so the line size equals the width
    // and one memcpy moves the whole picture.
    rect.linesize[0] = bitmap.width;
    rect.data[0] = static_cast<uint8_t*>(av_malloc(bitmap.indices.size()));
    rect.data[1] = static_cast<uint8_t*>(av_mallocz(AVPALETTE_SIZE));
    if (!rect.data[0] || !rect.data[1]) return std::nullopt;
    std::memcpy(rect.data[0], bitmap.indices.data(), bitmap.indices.size());
    // Only the first four palette entries are filled; the rest stay zero from av_mallocz, which is
    // enough because the bitmap reader lets no index above 3 through.
    for (int k = 0; k < 4; ++k) reinterpret_cast<uint32_t*>(rect.data[1])[k] = linker.SubtitleArgb(k);
    // Two bits a pixel at worst, a run of one each, and the header.
    QByteArray buffer(qsizetype(bitmap.indices.size()) + 1024, '\0');
    const int size =
        avcodec_encode_subtitle(&encoder, reinterpret_cast<uint8_t*>(buffer.data()), int(buffer.size()), &subtitle);
    if (size <= 0) return std::nullopt;
    buffer.truncate(size);
    return buffer;
}

}  // namespace

std::optional<HighlightStream> MakeHighlightStream(const QString& linkerPath, int width, int height,
                                                   QStringList& reasons) {
    QString unread;
    const std::optional<QByteArray> text = ReadInputFile(linkerPath, unread);
    if (!text) {
        reasons << unread;
        return std::nullopt;
    }
    const std::optional<LinkerFile> linker = ParseLinkerFile(*text, linkerPath, reasons);
    if (!linker) return std::nullopt;
    CodecContext encoder = OpenXsubEncoder(width, height);
    if (!encoder) {
        reasons << QStringLiteral("the XSUB subtitle encoder cannot be opened");
        return std::nullopt;
    }
    HighlightStream stream{CodecParameters(avcodec_parameters_alloc()), {}};
    if (!stream.parameters || avcodec_parameters_from_context(stream.parameters.get(), encoder.get()) < 0) {
        reasons << QStringLiteral("the XSUB subtitle encoder cannot be opened");
        return std::nullopt;
    }
    // Bitmap names count from the linker file's own folder, not from the folder the program runs
    // in.
    const QString folder = linkerPath.left(LastSeparatorIndex(linkerPath) + 1);
    // The list may already hold the caller's reasons; only those added from here on make this call
    // fail.
    const qsizetype before = reasons.size();
    for (const LinkerBitmap& line : linker->bitmaps) {
        const QString where = QStringLiteral("%1:%2").arg(linkerPath).arg(line.line);
        QString error;
        const std::optional<HighlightBitmap> bitmap =
            ReadBitmap(ResolvePath(folder, PathFromLocation(line.name)), error);
        if (!bitmap) {
            reasons << QStringLiteral("%1: %2").arg(where, error);
            continue;
        }
        // Rectangle edges are inclusive, so (0 0 719 575) asks for a bitmap of exactly 720 x 576
        // pixels; nothing is scaled or cropped.
        if (bitmap->width != line.rect.Width() || bitmap->height != line.rect.Height()) {
            reasons << QStringLiteral("%1: bitmap %2 is %3 x %4 pixels, its rectangle %5 x %6")
                           .arg(where, line.name)
                           .arg(bitmap->width)
                           .arg(bitmap->height)
                           .arg(line.rect.Width())
                           .arg(line.rect.Height());
            continue;
        }
        const std::optional<QByteArray> packet = Encode(*encoder, *linker, line, *bitmap);
        if (!packet) reasons << QStringLiteral("%1: bitmap %2 cannot be encoded").arg(where, line.name);
        else
            stream.packets.push_back({*packet, line.startMs, line.endMs - line.startMs});
    }
    // Skipped bitmaps would shift the packets after them, so a partial stream is never returned:
    // packet n has to stay bitmap n.
    if (reasons.size() > before) return std::nullopt;
    return stream;
}
