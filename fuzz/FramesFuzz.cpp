// libFuzzer target for the frame reader: on any file our reader opens, each
// position of the movie gives the same picture, or none, whatever was asked
// before it: in a run through the movie, from a fresh reader and in jumps,
// never a crash, a hang or undefined behaviour in the reader or in what it
// asks of FFmpeg.

#include "FuzzSupport.h"
#include "platform/aviframes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <random>
#include <vector>

namespace {

// The positions compared, from the stream's start, and the pictures' size:
// enough for a few groups of pictures, little enough for many runs a second.
constexpr int kPositions = 40;
constexpr int kWidth = 16;
constexpr int kHeight = 12;

// The picture at position as 32-bit pixels; none where the reader gives none.
std::optional<QByteArray> PictureAt(AviFrameDecoder& decoder, int64_t position) {
    QByteArray pixels(kWidth * kHeight * 4, '\0');
    if (!decoder.FramePixels(position, reinterpret_cast<uint8_t*>(pixels.data()), kWidth * 4)) return std::nullopt;
    return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzProgram program;
    static const bool quiet = FfmpegLoaded() && (av_log_set_level(AV_LOG_QUIET), true);
    FUZZ_CHECK(quiet);  // without FFmpeg nothing is decoded
    const QString path = program.Write("movie.avi", data, size);
    std::unique_ptr<AviFile> file = AviFile::Open(path);
    const int stream = file ? FirstVideoStream(*file) : -1;
    if (stream < 0) return 0;
    const AviStreamInfo info = file->StreamInfo(stream);
    const int64_t count = std::min<int64_t>(info.length, kPositions);
    const auto run = AviFrameDecoder::Open(std::move(file), path, stream, kWidth, kHeight);
    if (!run) return 0;
    std::vector<std::optional<QByteArray>> fresh;
    for (int64_t n = 0; n < count; ++n) {
        const auto decoder = run->Twin();
        FUZZ_CHECK(decoder);
        fresh.push_back(PictureAt(*decoder, info.start + n));
    }
    for (int64_t n = 0; n < count; ++n) FUZZ_CHECK(PictureAt(*run, info.start + n) == fresh[size_t(n)]);
    if (count == 0) return 0;
    std::minstd_rand jumps(static_cast<uint32_t>(size));
    for (int jump = 0; jump < 2 * count; ++jump) {
        const int64_t n = int64_t(jumps() % uint64_t(count));
        FUZZ_CHECK(PictureAt(*run, info.start + n) == fresh[size_t(n)]);
    }
    return 0;
}
