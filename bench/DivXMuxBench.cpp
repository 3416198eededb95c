// The muxer as the build starts it, against what a user would compare it with,
// in the same run: the final form (DivXMux.exe -x over a project copy with one
// title and a one-second menu) against cp of the same two files, and the streams
// form (the title's video and audio) against a stream copy into AVI by the ffmpeg
// program. Each on a real-shaped two-hour title (180,000 video and 225,000 AC-3
// audio chunks, about 235 MB) and a ten-minute one (40,000 chunks, MP3 audio).
// With --baseline-muxer=PATH, the final form also against another build of the
// muxer on the same inputs (one built from an earlier commit, say), and that
// build's against cp. The two commands take turns, the first of a pair
// alternating; every run writes into a new folder, removed after it outside the
// timing; each pair gives the ratio ours / baseline, reported as its minimum,
// median and maximum with the median times, each side's processor time and
// share of the cores, and the load average around them. And the start of
// DivXMux.exe --info beside the start of a bare Qt Core program and of
// /bin/true. The files lie in TMPDIR: run it once on tmpfs and once on a disk.

#include "BenchSupport.h"
#include "TwoHourMovie.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Title {
    QString movie;
    QString copy;  // a project copy with the title and the menu
};

struct Files {
    QTemporaryDir folder;
    QString menu;
    Title twoHours;
    Title tenMinutes;
    QString info;  // a final file for the inspector
    bool made = false;
};

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // On disk, the files are written out before the runs start rather than during them.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           ::fsync(file.handle()) == 0;
}

QByteArray OneSecondMenu() {
    OdmlStream video = OdmlVideoStream("DIVX", 720, 576, 1, kFramesPerSecond, kFramesPerSecond);
    video.chunkId = "00dc";
    std::vector<OdmlChunk> chunks;
    for (int frame = 0; frame < kFramesPerSecond; ++frame) chunks.push_back({0, frame == 0 ? 0 : 1, frame == 0});
    return OpenDmlWriter::Write({video}, {QByteArray(20000, 'k'), QByteArray()}, chunks, 1000000 / kFramesPerSecond, 1);
}

QByteArray ProjectCopy(const QString& title, const QString& menu) {
    return QStringLiteral(
               R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
               R"(<Title objectID="6"><MediaSource objectID="7" mediaType="featureAvi" location="%1"/></Title>)"
               R"(<MenuTracks objectID="40"><MediaSource objectID="41" mediaType="menuAvi" location="%2"/>)"
               R"(<MediaTrack objectID="42" mediaSourceID="41" trackID="00dc" startFrame="0" endFrame="24" type="video"/>)"
               R"(</MenuTracks></Media>)"
               R"(<LanguageMenus objectID="44" languageCode="en" startingMenuID="45" rootMenuID="none">)"
               R"(<DivXMediaMenu objectID="45" backgroundVideoID="42" backgroundAudioID="none" menuType="title" menuName="Main" exitAction="none"/>)"
               R"(</LanguageMenus></RidUZazadOdorezi>)")
        .arg(title, menu)
        .toUtf8();
}

bool MakeTitle(Files& files, Title& title, const QString& name, int seconds, const AudioCoding& audio) {
    title.movie = files.folder.filePath(name + ".avi");
    title.copy = files.folder.filePath(name + ".xml");
    return Write(title.movie, RealShapedMovie(seconds, audio)) &&
           Write(title.copy, ProjectCopy(title.movie, files.menu));
}

std::string Local(const QString& path) { return path.toLocal8Bit().toStdString(); }

// Starts a program with its arguments in folder and waits for it; its exit code.
int Run(const std::vector<std::string>& arguments, const QString& folder) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.toLocal8Bit().constData());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The other build of the muxer the final form is set beside, from --baseline-muxer=PATH; empty when none was given.
std::string& BaselineMuxer() {
    static std::string path;
    return path;
}

std::vector<std::string> FinalForm(const Title& title, const QString& output, const std::string& muxer = DIVXMUX_EXE) {
    return {muxer, "-x", Local(title.copy), "-t", Local(QFileInfo(title.copy).path()), "-o", Local(output)};
}

const Files& BenchFiles() {
    static Files files;
    static const bool made = [] {
        files.menu = files.folder.filePath("41_menu.avi.divx");
        files.info = files.folder.filePath("info.divx");
        return Write(files.menu, OneSecondMenu()) &&
               MakeTitle(files, files.twoHours, "two-hours", kSeconds, kAc3Audio) &&
               MakeTitle(files, files.tenMinutes, "ten-minutes", 10 * 60, kMp3Audio) &&
               Run(FinalForm(files.tenMinutes, files.info), files.folder.path()) == 0;
    }();
    files.made = made;
    return files;
}

// A command writing into the folder given.
using Command = std::function<std::vector<std::string>(const QString& output)>;

// One run of a command: its time on the clock and its processor time, user and system, in seconds.
struct RunTimes {
    double seconds = 0;
    double cpuSeconds = 0;
    // Its share of the cores: 1 is one core busy for the whole run.
    double Share() const { return cpuSeconds / seconds; }
};

// One run of command writing into a new folder, which is removed afterwards; nothing on failure.
std::optional<RunTimes> TimedRun(const Files& files, const Command& command) {
    static int runs = 0;
    const QString output = files.folder.filePath(QStringLiteral("run-%1").arg(++runs));
    if (!QDir().mkpath(output)) return std::nullopt;
    const std::vector<std::string> arguments = command(output);
    const double cpuBefore = CpuMs(ChildrenUsage());
    const auto start = std::chrono::steady_clock::now();
    const int exitCode = Run(arguments, files.folder.path());
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const double cpuSeconds = (CpuMs(ChildrenUsage()) - cpuBefore) / 1000;
    QDir(output).removeRecursively();
    if (exitCode != 0) return std::nullopt;
    return RunTimes{seconds.count(), cpuSeconds};
}

// Ours and the baseline in turn, one pair an iteration after a pair not counted; the iteration's time is ours.
// Beside the ratios of the times, each side's median processor time and share of the cores, the cores the bench
// runs on and the load average before and after: a side whose share is below its figure on quiet cores waited for
// them, and the ratio of its times measures the machine more than the command.
void Pairs(benchmark::State& state, const Command& ours, const Command& baseline) {
    const Files& files = BenchFiles();
    if (!files.made) return state.SkipWithError("the bench files could not be made");
    const double loadBefore = LoadAverage();
    if (!TimedRun(files, ours) || !TimedRun(files, baseline))
        return state.SkipWithError("a command failed: run it by hand to see why");
    std::vector<RunTimes> ourRuns;
    std::vector<RunTimes> baselineRuns;
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool oursFirst = ratios.size() % 2 == 0;
        const std::optional<RunTimes> first = TimedRun(files, oursFirst ? ours : baseline);
        const std::optional<RunTimes> second = TimedRun(files, oursFirst ? baseline : ours);
        if (!first || !second) return state.SkipWithError("a command failed: run it by hand to see why");
        ourRuns.push_back(oursFirst ? *first : *second);
        baselineRuns.push_back(oursFirst ? *second : *first);
        ratios.push_back(ourRuns.back().seconds / baselineRuns.back().seconds);
        state.SetIterationTime(ourRuns.back().seconds);
    }
    const auto median = [](const std::vector<RunTimes>& runs, double (*value)(const RunTimes&)) {
        std::vector<double> values;
        for (const RunTimes& run : runs) values.push_back(value(run));
        return Median(values);
    };
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = Median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["ours_ms"] = 1000 * median(ourRuns, [](const RunTimes& run) { return run.seconds; });
    state.counters["baseline_ms"] = 1000 * median(baselineRuns, [](const RunTimes& run) { return run.seconds; });
    state.counters["ours_cpu_ms"] = 1000 * median(ourRuns, [](const RunTimes& run) { return run.cpuSeconds; });
    state.counters["baseline_cpu_ms"] = 1000 * median(baselineRuns, [](const RunTimes& run) { return run.cpuSeconds; });
    state.counters["ours_share"] = median(ourRuns, [](const RunTimes& run) { return run.Share(); });
    state.counters["baseline_share"] = median(baselineRuns, [](const RunTimes& run) { return run.Share(); });
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    state.SetLabel("cores " + CoresWeRunOn().toStdString());
}

// Which muxer a row times: this build's or the one given with --baseline-muxer.
enum class Muxer { Ours, Baseline };

void FinalFormAgainstCp(benchmark::State& state, Title Files::*title, Muxer muxer) {
    if (muxer == Muxer::Baseline && BaselineMuxer().empty())
        return state.SkipWithError("no other muxer given: --baseline-muxer=PATH");
    const std::string program = muxer == Muxer::Ours ? DIVXMUX_EXE : BaselineMuxer();
    const Files& files = BenchFiles();
    const Title& chosen = files.*title;
    Pairs(
        state, [&](const QString& output) { return FinalForm(chosen, output + "/final.divx", program); },
        [&](const QString& output) {
            return std::vector<std::string>{"/bin/cp", Local(chosen.movie), Local(files.menu), Local(output)};
        });
}

void FinalFormAgainstBaselineMuxer(benchmark::State& state, Title Files::*title) {
    if (BaselineMuxer().empty()) return state.SkipWithError("no other muxer given: --baseline-muxer=PATH");
    const Title& chosen = BenchFiles().*title;
    Pairs(
        state, [&](const QString& output) { return FinalForm(chosen, output + "/final.divx"); },
        [&](const QString& output) { return FinalForm(chosen, output + "/final.divx", BaselineMuxer()); });
}

void StreamsFormAgainstFfmpegCopy(benchmark::State& state, Title Files::*title) {
    const QString ffmpeg = ToolPath("ffmpeg");
    if (ffmpeg.isEmpty()) return state.SkipWithError("ffmpeg is not installed");
    const Title& chosen = BenchFiles().*title;
    Pairs(
        state,
        [&](const QString& output) {
            return std::vector<std::string>{DIVXMUX_EXE,
                                            "-v",
                                            Local(chosen.movie),
                                            "-a",
                                            "#1",
                                            Local(chosen.movie),
                                            "-o",
                                            Local(output + "/streams.divx")};
        },
        [&](const QString& output) {
            return std::vector<std::string>{
                Local(ffmpeg), "-v",   "error", "-i",  Local(chosen.movie),        "-map", "0:v:0", "-map", "0:a:0",
                "-c",          "copy", "-f",    "avi", Local(output + "/copy.avi")};
        });
}

void PairRuns(benchmark::internal::Benchmark* runs, int pairs) {
    runs->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(pairs);
}

BENCHMARK_CAPTURE(FinalFormAgainstCp, TwoHours, &Files::twoHours, Muxer::Ours)->Apply([](auto* runs) {
    PairRuns(runs, 11);
});
BENCHMARK_CAPTURE(FinalFormAgainstCp, TenMinutes, &Files::tenMinutes, Muxer::Ours)->Apply([](auto* runs) {
    PairRuns(runs, 21);
});
BENCHMARK_CAPTURE(FinalFormAgainstCp, BaselineMuxerTwoHours, &Files::twoHours, Muxer::Baseline)->Apply([](auto* runs) {
    PairRuns(runs, 11);
});
BENCHMARK_CAPTURE(FinalFormAgainstCp, BaselineMuxerTenMinutes, &Files::tenMinutes, Muxer::Baseline)
    ->Apply([](auto* runs) { PairRuns(runs, 21); });
BENCHMARK_CAPTURE(FinalFormAgainstBaselineMuxer, TwoHours, &Files::twoHours)->Apply([](auto* runs) {
    PairRuns(runs, 11);
});
BENCHMARK_CAPTURE(FinalFormAgainstBaselineMuxer, TenMinutes, &Files::tenMinutes)->Apply([](auto* runs) {
    PairRuns(runs, 21);
});
BENCHMARK_CAPTURE(StreamsFormAgainstFfmpegCopy, TwoHours, &Files::twoHours)->Apply([](auto* runs) {
    PairRuns(runs, 9);
});
BENCHMARK_CAPTURE(StreamsFormAgainstFfmpegCopy, TenMinutes, &Files::tenMinutes)->Apply([](auto* runs) {
    PairRuns(runs, 21);
});

// The inspector reads only the menu structure of a file: its time is its start.
void InfoStartUp(benchmark::State& state) {
    const Files& files = BenchFiles();
    if (!files.made) return state.SkipWithError("the bench files could not be made");
    for (auto _ : state)
        if (Run({DIVXMUX_EXE, "--info", Local(files.info)}, files.folder.path()) != 0)
            return state.SkipWithError("the inspector failed");
}
BENCHMARK(InfoStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A program that links Qt Core and nothing else of the muxer's.
void BareQtCoreStartUp(benchmark::State& state) {
    for (auto _ : state)
        if (Run({BARE_QT_CORE}, BenchFolder()) != 0) return state.SkipWithError("the bare Qt Core program failed");
}
BENCHMARK(BareQtCoreStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void TrueStartUp(benchmark::State& state) {
    for (auto _ : state)
        if (Run({"/bin/true"}, BenchFolder()) != 0) return state.SkipWithError("/bin/true failed");
}
BENCHMARK(TrueStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Taken out of the arguments before anything else reads them.
    constexpr std::string_view kBaseline = "--baseline-muxer=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(kBaseline)) BaselineMuxer() = argv[i] + kBaseline.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QCoreApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
