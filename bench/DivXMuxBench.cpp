// The final muxer run of a build, DivXMux.exe -x over a project copy with a
// sparse two-hour title (its index describes two hours, its key frames make
// about 360 MB) and one small menu file, against cp of the same two files in
// the same run; and the start of DivXMux.exe --info on the file it made against
// the start of /bin/true. All are started as programs, as the build starts the
// muxer. Medians of several repetitions; --benchmark_enable_random_interleaving
// spreads the machine's other load over both sides.

#include "BenchSupport.h"
#include "TwoHourMovie.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr qsizetype kKeyFrameBytes = 500 * 1000;

struct Files {
    QTemporaryDir folder;
    QString title;
    QString menu;
    QString copy;
    bool made = false;
};

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray OneSecondMenu() {
    OdmlStream video = OdmlVideoStream("DIVX", 720, 576, 1, kFramesPerSecond, kFramesPerSecond);
    video.chunkId = "00dc";
    std::vector<OdmlChunk> chunks;
    for (int frame = 0; frame < kFramesPerSecond; ++frame) chunks.push_back({0, frame == 0 ? 0 : 1, frame == 0});
    return OpenDmlWriter::Write({video}, {QByteArray(20000, 'k'), QByteArray()}, chunks, 1000000 / kFramesPerSecond, 1);
}

const Files& BenchFiles() {
    static Files files;
    static const bool made = [] {
        files.title = files.folder.filePath("title.avi");
        files.menu = files.folder.filePath("41_menu.avi.divx");
        files.copy = files.folder.filePath("project.xml");
        const QByteArray copy =
            QStringLiteral(
                R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
                R"(<Title objectID="6"><MediaSource objectID="7" mediaType="featureAvi" location="title.avi"/></Title>)"
                R"(<MenuTracks objectID="40"><MediaSource objectID="41" mediaType="menuAvi" location="%1"/>)"
                R"(<MediaTrack objectID="42" mediaSourceID="41" trackID="00dc" startFrame="0" endFrame="24" type="video"/>)"
                R"(</MenuTracks></Media>)"
                R"(<LanguageMenus objectID="44" languageCode="en" startingMenuID="45" rootMenuID="none">)"
                R"(<DivXMediaMenu objectID="45" backgroundVideoID="42" backgroundAudioID="none" menuType="title" menuName="Main" exitAction="none"/>)"
                R"(</LanguageMenus></RidUZazadOdorezi>)")
                .arg(files.menu)
                .toUtf8();
        return Write(files.title, TwoHourMovie(kKeyFrameBytes)) && Write(files.menu, OneSecondMenu()) &&
               Write(files.copy, copy);
    }();
    files.made = made;
    return files;
}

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

std::string Local(const QString& path) { return path.toLocal8Bit().toStdString(); }

QString FinalOutput(const Files& files) { return files.folder.filePath("final.divx"); }

int RunFinalMuxer(const Files& files) {
    return Run(
        {DIVXMUX_EXE, "-x", Local(files.copy), "-t", Local(files.folder.path()), "-o", Local(FinalOutput(files))},
        files.folder.path());
}

void FinalMuxerRun(benchmark::State& state) {
    const Files& files = BenchFiles();
    if (!files.made) return state.SkipWithError("the bench files could not be made");
    for (auto _ : state)
        if (RunFinalMuxer(files) != 0) return state.SkipWithError("the muxer failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(FinalOutput(files)).size());
}
BENCHMARK(FinalMuxerRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void CopyOfTheSameFiles(benchmark::State& state) {
    const Files& files = BenchFiles();
    if (!files.made) return state.SkipWithError("the bench files could not be made");
    for (auto _ : state) {
        Run({"/bin/cp", Local(files.title), Local(files.folder.filePath("title-copy.avi"))}, files.folder.path());
        Run({"/bin/cp", Local(files.menu), Local(files.folder.filePath("menu-copy.avi"))}, files.folder.path());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (QFile(files.title).size() + QFile(files.menu).size()));
}
BENCHMARK(CopyOfTheSameFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The inspector reads only the menu structure of a file: its time is its start.
void InfoStartUp(benchmark::State& state) {
    const Files& files = BenchFiles();
    if (!files.made) return state.SkipWithError("the bench files could not be made");
    if (!QFile::exists(FinalOutput(files)) && RunFinalMuxer(files) != 0) return state.SkipWithError("the muxer failed");
    for (auto _ : state)
        if (Run({DIVXMUX_EXE, "--info", Local(FinalOutput(files))}, files.folder.path()) != 0)
            return state.SkipWithError("the inspector failed");
}
BENCHMARK(InfoStartUp)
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
    QCoreApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
