// Seeking the player to a frame and painting it, on a 60-second 720 × 576 DIVX
// movie at 25 fps with a key frame every 250 frames: just after a key frame,
// in the middle of a group, just before the next key frame, and a 30-frame
// step on within a group. In the same run, the command line
// ffmpeg -ss <t> -i <file> -frames:v 1 -f null - decodes the same frames.
// Beside each seek's time, the memory of the whole process: its peak over the
// seeks (peak_mb) and that over what it held before them (seek_mb), which does
// not grow with the frame's place in its group.

#include "BenchSupport.h"
#include "platform/mci.h"

#include <benchmark/benchmark.h>
#include <iterator>
#include <QTemporaryDir>
#include <QWidget>

namespace {

constexpr int kRate = 25;
constexpr int kKeyInterval = 250;
const QString kAlias = QStringLiteral("bench");

// The movie, made once with the ffmpeg program; empty when it could not be made.
const QString& MoviePath() {
    static QTemporaryDir folder;
    static const QString path = MakeDivxMovie(folder.filePath("sixty seconds.avi"), 60, kKeyInterval);
    return path;
}

bool MovieMade(benchmark::State& state) {
    if (!ToolPath("ffmpeg").isEmpty() && !MoviePath().isEmpty()) return true;
    state.SkipWithError("the movie could not be made (is ffmpeg installed?)");
    return false;
}

// A shown window the movie paints into, as the dialogs' picture box.
bool OpenMovie(benchmark::State& state, QWidget& screen) {
    if (!MovieMade(state)) return false;
    screen.resize(376, 212);
    screen.show();
    if (MciOpen(kAlias, MoviePath(), &screen) != MciError::None) {
        state.SkipWithError("the movie does not open");
        return false;
    }
    MciPutWindow(kAlias, QRect());
    return true;
}

// Frames of three groups far apart, in turn, so that every seek starts afresh
// at a key frame: the player keeps the decoding of the frame before aside, for
// going on into the next group.
void Seek(benchmark::State& state) {
    QWidget screen;
    if (!OpenMovie(state, screen)) return;
    const int64_t offset = state.range(0);
    const int64_t targets[] = {kKeyInterval + offset, 3 * kKeyInterval + offset, 5 * kKeyInterval + offset};
    size_t next = 0;
    const double before = MemoryMegabytes("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        MciSeek(kAlias, targets[next]);
        next = (next + 1) % std::size(targets);
    }
    const double peak = MemoryMegabytes();
    state.counters["peak_mb"] = peak;
    state.counters["seek_mb"] = peak - before;
    MciClose(kAlias);
}
BENCHMARK(Seek)->ArgName("frameAfterKey")->Arg(1)->Arg(125)->Arg(249)->Unit(benchmark::kMillisecond);

// 30 frames on from where the movie stands, in the same group.
void StepOf30Frames(benchmark::State& state) {
    QWidget screen;
    if (!OpenMovie(state, screen)) return;
    for (auto _ : state) {
        state.PauseTiming();
        MciSeek(kAlias, kKeyInterval + 100);
        state.ResumeTiming();
        MciSeek(kAlias, kKeyInterval + 130);
    }
    MciClose(kAlias);
}
BENCHMARK(StepOf30Frames)->Unit(benchmark::kMillisecond);

void FfmpegCommandLine(benchmark::State& state) {
    if (!MovieMade(state)) return;
    const double seconds = double(kKeyInterval + state.range(0)) / kRate;
    RunToolEachIteration(state, "ffmpeg",
                         {"-v", "error", "-ss", QString::number(seconds, 'f', 3), "-i", MoviePath(), "-frames:v", "1",
                          "-f", "null", "-"});
}
BENCHMARK(FfmpegCommandLine)->ArgName("frameAfterKey")->Arg(1)->Arg(125)->Arg(249)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
