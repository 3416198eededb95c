// Listing the streams of a two-hour OpenDML movie, against ffprobe -show_streams
// on the same file in the same run. The movie is made here: 25 fps DIVX video and
// AC-3 audio over two RIFFs, whose indexes describe two hours while every chunk
// points at one of a few tiny payloads (a key frame, dropped frames, one audio frame).

#include "../tests/support/OpenDmlWriter.h"
#include "media/mAVIDecs.h"
#include "platform/avifile.h"
#include "platform/listview.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kSeconds = 2 * 60 * 60;
constexpr int kFramesPerSecond = 25;
constexpr int kKeyInterval = 250;
constexpr int kSampleRate = 48000;
constexpr int kSamplesPerAudioFrame = 1536;
constexpr int kAudioFrameBytes = 768;  // 192 kbit/s

// Output of an ffmpeg command line, or a stand-in when ffmpeg is not installed.
QByteArray Encoded(const QStringList& arguments) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    QByteArray output;
    if (!ffmpeg.isEmpty()) {
        QProcess process;
        process.start(ffmpeg, QStringList{"-v", "error"} + arguments + QStringList{"-"});
        process.waitForFinished(60000);
        output = process.readAllStandardOutput();
    }
    return output.isEmpty() ? QByteArray(16, '\0') : output;
}

QByteArray TwoHourMovie() {
    OdmlStream video;
    video.type = "vids";
    video.handler = "DIVX";
    video.scale = 1;
    video.rate = kFramesPerSecond;
    video.length = kSeconds * kFramesPerSecond;
    video.width = 720;
    video.height = 576;
    video.format = BitmapInfoHeader(720, 576, "DIVX");
    video.name = "Video - en-US;MO";
    video.chunkId = "00dc";
    OdmlStream audio;
    audio.type = "auds";
    audio.scale = kSamplesPerAudioFrame;
    audio.rate = kSampleRate;
    audio.length = kSeconds * kSampleRate / kSamplesPerAudioFrame;
    audio.format = WaveFormatEx(0x2000, 2, kSampleRate, kAudioFrameBytes * kSampleRate / kSamplesPerAudioFrame, 1);
    audio.name = "Audio - en-US";
    audio.chunkId = "01wb";

    const std::vector<QByteArray> payloads = {
        Encoded({"-f", "lavfi", "-i", "color=c=black:s=720x576:r=25", "-frames:v", "1", "-c:v", "mpeg4", "-vtag",
                 "DIVX", "-f", "m4v"}),
        QByteArray(),  // a dropped frame
        Encoded({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.1", "-c:a", "ac3", "-b:a", "192k", "-f",
                 "ac3"})
            .left(kAudioFrameBytes),
    };
    std::vector<OdmlChunk> chunks;
    uint32_t audioFrames = 0;
    for (uint32_t frame = 0; frame < video.length; ++frame) {
        const bool key = frame % kKeyInterval == 0;
        chunks.push_back({0, key ? 0 : 1, key});
        for (; uint64_t(audioFrames) * kSamplesPerAudioFrame * kFramesPerSecond <= uint64_t(frame) * kSampleRate &&
               audioFrames < audio.length;
             ++audioFrames)
            chunks.push_back({1, 2, true});
    }
    return OpenDmlWriter::Write({video, audio}, payloads, chunks, 1000000 / kFramesPerSecond, 2);
}

const QString& MoviePath() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("two-hours.avi");
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) out.write(TwoHourMovie());
        return file;
    }();
    return path;
}

bool MovieReadable(benchmark::State& state) {
    if (AviFile::Open(MoviePath())) return true;
    state.SkipWithError("the two-hour movie could not be made");
    return false;
}

void ListStreamsOfTwoHourMovie(benchmark::State& state) {
    if (!MovieReadable(state)) return;
    for (auto _ : state) {
        ListView list;
        double frameRate = 0;
        ListStreamsInListView(MoviePath(), list, true, frameRate);
        benchmark::DoNotOptimize(list.ItemCount());
    }
}
BENCHMARK(ListStreamsOfTwoHourMovie)->Unit(benchmark::kMillisecond);

void NearestKeyFrameOfTwoHourMovie(benchmark::State& state) {
    if (!MovieReadable(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(GetNearestKeyFrame(MoviePath(), 90000, false));
}
BENCHMARK(NearestKeyFrameOfTwoHourMovie)->Unit(benchmark::kMillisecond);

void FfprobeShowStreamsOfTwoHourMovie(benchmark::State& state) {
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty()) {
        state.SkipWithError("ffprobe is not installed");
        return;
    }
    if (!MovieReadable(state)) return;
    for (auto _ : state) {
        QProcess process;
        process.start(ffprobe, {"-v", "error", "-show_streams", MoviePath()});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}
BENCHMARK(FfprobeShowStreamsOfTwoHourMovie)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
