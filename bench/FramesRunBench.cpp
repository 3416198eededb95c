// A run through the frames of a long movie as the frames reader gives them
// (each frame's 32-bit pixels at the movie's size, as the player and a moving
// page ask them, one after another), against FFmpeg's own decode of the same
// frames in the same run: its reader and decoder from the movie's start, on
// one thread as ours, each picture converted to the same pixels. The movie is
// 720 x 576 DIVX with two B-frames in open groups of pictures and MP3 sound, a
// key frame every 10 s: 58 s made by the ffmpeg program and copied one after
// the other to 70 minutes, made once a run. For runs of 10,000 and 100,000
// frames, the two sides in turn: the processor time a frame of each
// (ours_cpu_us, ffmpeg_cpu_us) and their ratio (cpu_ratio, the goal 1.5 at
// most), the page faults of each side's run (ours_faults, ffmpeg_faults),
// which should not grow with the run's length, and the peak memory of the
// process (peak_mb), medians of the iterations.

#include "BenchSupport.h"
#include "platform/aviframes.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <vector>

namespace {

constexpr int kPartSeconds = 58;
constexpr int kCopies = 72;  // 69.6 minutes: 104,400 frames
constexpr int kWidth = 720;
constexpr int kHeight = 576;

const QString& LongMovie() {
    static const QString movie = [] {
        const QString part =
            MakeDivxMovie(BenchFolder() + "/part.avi", kPartSeconds, 250, "hue=h=200", true, /*bFrames=*/2);
        if (part.isEmpty()) return QString();
        const QString list = BenchFolder() + "/parts.txt";
        QFile parts(list);
        if (!parts.open(QIODevice::WriteOnly)) return QString();
        for (int copy = 0; copy < kCopies; ++copy) parts.write("file '" + part.toUtf8() + "'\n");
        parts.close();
        const QString whole = BenchFolder() + "/long.avi";
        QProcess copy;
        copy.start(ToolPath("ffmpeg"), {"-v", "error", "-f", "concat", "-safe", "0", "-i", list, "-c", "copy", whole});
        copy.waitForFinished(-1);
        QFile::remove(part);
        return copy.exitCode() == 0 ? whole : QString();
    }();
    return movie;
}

struct Usage {
    double cpuMs = 0;
    double faults = 0;
};

Usage Now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {CpuMs(usage), double(usage.ru_minflt + usage.ru_majflt)};
}

Usage Since(const Usage& before) {
    const Usage now = Now();
    return {now.cpuMs - before.cpuMs, now.faults - before.faults};
}

// Our reader's run through the first frames of the movie; false where a frame was not got.
bool OursRun(const QString& movie, int frames, std::vector<uint8_t>& rows) {
    const auto decoder = AviFrameDecoder::Open(movie, 0, kWidth, kHeight);
    if (!decoder) return false;
    for (int position = 0; position < frames; ++position)
        if (!decoder->FramePixels(position, rows.data(), kWidth * 4)) return false;
    return true;
}

// FFmpeg's decode of the first frames of the movie from its start, each converted to 32-bit pixels.
bool FfmpegRun(const QString& movie, int frames, std::vector<uint8_t>& rows) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, movie.toUtf8().constData(), nullptr, nullptr) < 0) return false;
    const InputContext input(opened);
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    const AVCodecParameters& parameters = *input->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    const CodecContext decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), &parameters) < 0) return false;
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return false;
    const PacketPointer packet(av_packet_alloc());
    const FramePointer frame(av_frame_alloc());
    ScalerPointer scaler;
    uint8_t* planes[4] = {rows.data()};
    const int lines[4] = {kWidth * 4};
    int decoded = 0;
    while (decoded < frames && av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            while (decoded < frames && avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
                scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                                  AVPixelFormat(frame->format), kWidth, kHeight, AV_PIX_FMT_RGB32,
                                                  SWS_BICUBIC, nullptr, nullptr, nullptr));
                if (!scaler) return false;
                sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, lines);
                ++decoded;
            }
        av_packet_unref(packet.get());
    }
    return decoded == frames;
}

void RunThroughFrames(benchmark::State& state) {
    const int frames = int(state.range(0));
    if (LongMovie().isEmpty()) return state.SkipWithError("the movie could not be made (is ffmpeg installed?)");
    std::vector<uint8_t> rows(size_t(kWidth) * kHeight * 4);
    std::vector<double> ours, theirs, ratios, ourFaults, theirFaults;
    bool oursFirst = true;
    for (auto _ : state) {
        Usage used[2];  // ours, FFmpeg's
        for (const int side : oursFirst ? std::vector<int>{0, 1} : std::vector<int>{1, 0}) {
            const Usage before = Now();
            const bool ran = side == 0 ? OursRun(LongMovie(), frames, rows) : FfmpegRun(LongMovie(), frames, rows);
            if (!ran) return state.SkipWithError("a frame was not got");
            used[side] = Since(before);
        }
        oursFirst = !oursFirst;
        ours.push_back(used[0].cpuMs * 1000 / frames);
        theirs.push_back(used[1].cpuMs * 1000 / frames);
        ratios.push_back(used[0].cpuMs / used[1].cpuMs);
        ourFaults.push_back(used[0].faults);
        theirFaults.push_back(used[1].faults);
    }
    state.counters["ours_cpu_us"] = Median(ours);
    state.counters["ffmpeg_cpu_us"] = Median(theirs);
    state.counters["cpu_ratio"] = Median(ratios);
    state.counters["ours_faults"] = Median(ourFaults);
    state.counters["ffmpeg_faults"] = Median(theirFaults);
    state.counters["peak_mb"] = double(PeakKilobytes()) / 1000;
    state.SetLabel("cores " + CoresWeRunOn().toStdString());
}
BENCHMARK(RunThroughFrames)->ArgName("frames")->Arg(10000)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(RunThroughFrames)->ArgName("frames")->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    GiveLargeBlocksBackWhenFreed();  // as the program sets itself up
    return RunQtBenchmarks(argc, argv);
}
