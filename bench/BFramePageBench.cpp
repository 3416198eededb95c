// The frames of a moving chapter page read from a movie with B-frames against
// the same page read from the same content without them, pair by pair in one
// run: 8 chapters of 2 seconds, 30 seconds apart, over a 352 x 288 DIVX movie
// of 4 minutes at 25 fps with a key frame every 250 frames, encoded by the
// ffmpeg program with -bf 0 and with -bf 2 (groups of pictures open, as
// ffmpeg makes them). The chapters start mid-group, 20 frames before a key
// frame, on the frame before one and on one: the last three run across a key
// frame, where an open group shows B-frames before it. `ratio` is the B-frame page's time over
// the other's, the median of the pairs (goal: 1.15 at most), and `cpu_ratio`
// the same of their processor time, which other work on the machine sways
// less, beside each side's median time.

#include "BenchSupport.h"
#include "generators/chaptermenu/ChapterFrames.h"
#include "generators/chaptermenu/MotionThumbnails.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kSeconds = 240;
constexpr int kKeyInterval = 250;
constexpr int kChapters = 8;
constexpr int kChapterDistance = 750;  // frames: 30 seconds
constexpr int32_t kLastFrame = 50;     // 2 seconds of motion

// The movie, made once with the ffmpeg program with bFrames B-frames; empty when it could not be made.
QString MakeMovie(const QString& file, int bFrames) {
    QProcess process;
    process.start(ToolPath("ffmpeg"), {"-v",
                                       "error",
                                       "-f",
                                       "lavfi",
                                       "-i",
                                       QString("testsrc2=size=352x288:rate=25:duration=%1").arg(kSeconds),
                                       "-c:v",
                                       "mpeg4",
                                       "-vtag",
                                       "DIVX",
                                       "-g",
                                       QString::number(kKeyInterval),
                                       "-bf",
                                       QString::number(bFrames),
                                       "-sc_threshold",
                                       "1000000000",
                                       "-q:v",
                                       "4",
                                       "-an",
                                       file});
    process.waitForFinished(-1);
    return process.exitCode() == 0 ? file : QString();
}

const QString& Movie(int bFrames) {
    static QTemporaryDir folder;
    static const QString none = MakeMovie(folder.filePath("no b-frames.avi"), 0);
    static const QString two = MakeMovie(folder.filePath("two b-frames.avi"), 2);
    return bFrames == 0 ? none : two;
}

// The processor time of this process, its threads together, in milliseconds.
double OwnCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuMs(usage);
}

struct PageTimes {
    double ms = -1;     // on the clock
    double cpuMs = -1;  // of the processor
};

// Every frame of the page's motion, the thumbnails made as a Create makes them.
PageTimes ReadPage(const QString& movie) {
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = OwnCpuMs();
    ChapterFrames frames;
    frames.UseTitle("6|" + movie, movie);
    if (frames.OpenMovie() != ChapterFrames::Movie::Open) return {};
    QList<MotionThumbnails::Chapter> chapters;
    // Mid-group, 20 frames before a key frame, on the frame just before it and on it.
    const int32_t offsets[] = {100, kKeyInterval - 20, kKeyInterval - 1, kKeyInterval};
    for (int i = 0; i < kChapters; ++i)
        chapters.append({i + 1, i * kChapterDistance + offsets[i % 4], QSize(160, 120), QImage()});
    MotionThumbnails motion(frames, chapters, kLastFrame);
    int notGot = 0;
    for (int32_t k = 0; k <= kLastFrame; ++k) motion.ShowFrame(k, [&](int, int32_t) { ++notGot; });
    if (notGot > 0) return {};
    return {double(timer.nsecsElapsed()) / 1e6, OwnCpuMs() - cpuBefore};
}

void PageOfBFramesAgainstNone(benchmark::State& state) {
    if (ToolPath("ffmpeg").isEmpty() || Movie(0).isEmpty() || Movie(2).isEmpty())
        return state.SkipWithError("the movies could not be made (is ffmpeg installed?)");
    std::vector<double> ratios, cpuRatios, none, two;
    bool twoFirst = false;
    for (auto _ : state) {
        PageTimes times[2];  // without B-frames, with
        for (const int side : twoFirst ? std::vector<int>{1, 0} : std::vector<int>{0, 1})
            times[side] = ReadPage(Movie(side * 2));
        twoFirst = !twoFirst;
        if (times[0].ms <= 0 || times[1].ms <= 0) return state.SkipWithError("a frame of the page was not got");
        none.push_back(times[0].ms);
        two.push_back(times[1].ms);
        ratios.push_back(times[1].ms / times[0].ms);
        cpuRatios.push_back(times[1].cpuMs / times[0].cpuMs);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["bf0_ms"] = Median(none);
    state.counters["bf2_ms"] = Median(two);
}
BENCHMARK(PageOfBFramesAgainstNone)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
