// Starting the program until its main window is first painted, beside a bare
// Qt main window (menu, toolbar, tree) painted by this same executable, so
// linked with the same libraries, and by programs linked with Qt only and with
// Qt and FFmpeg; in time, and for the first two in instructions too. Every run
// is a new process: the bench starts itself with "--child=program" or
// "--child=bare", and the child ends at the first paint of its window.

#include "BenchSupport.h"
#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "startup/BareWindow.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <optional>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

namespace {

int RunProgram(QApplication& application, const QString& folder) {
    SetAppPathForTests(folder);
    Form1 form;
    return ShowUntilPainted(application, form);
}

// A copy of the program folder, so that nothing the program writes lands in the build.
QString ProgramFolder() {
    static const QString folder = [] {
        const QString source = PROGRAM_FOLDER, target = BenchFolder() + "/program";
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString copy = target + path.mid(source.size());
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(path, copy);
        }
        return target;
    }();
    return folder;
}

// Runs the bench itself as a child each iteration; the child's processor time
// is reported beside the wall time, which other work on the machine stretches,
// and so are its page faults, which that work does not change and which cost
// much on a virtual machine.
void RunChild(benchmark::State& state, const QString& program, const QStringList& arguments) {
    const rusage before = ChildrenUsage();
    RunEachIteration(state, program, arguments);
    const rusage after = ChildrenUsage();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["child_cpu_ms"] = (CpuMs(after) - CpuMs(before)) / iterations;
    state.counters["child_page_faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt) / iterations;
}

void ProgramToFirstPaint(benchmark::State& state) {
    RunChild(state, QCoreApplication::applicationFilePath(), {"--child=program", ProgramFolder()});
}
BENCHMARK(ProgramToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareWindowToFirstPaint(benchmark::State& state) {
    RunChild(state, QCoreApplication::applicationFilePath(), {"--child=bare"});
}
BENCHMARK(BareWindowToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program and the bare window above started in turn, each iteration both,
// so that on a shared machine both meet the same load: ratio is the program's
// time to its first paint over the bare window's.
void ProgramBesideBareWindow(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList program = {"--child=program", ProgramFolder()}, bare = {"--child=bare"};
    const auto timed = [&](const QStringList& arguments) {
        QElapsedTimer timer;
        timer.start();
        RunToEnd(state, self, arguments);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    double programMs = 0, bareMs = 0;
    int turn = 0;
    for (auto _ : state) {
        // Taking turns at going first, so that neither always follows the other.
        const bool programFirst = turn++ % 2 == 0;
        if (programFirst) programMs += timed(program);
        bareMs += timed(bare);
        if (!programFirst) programMs += timed(program);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["program_ms"] = programMs / iterations;
    state.counters["bare_ms"] = bareMs / iterations;
    state.counters["ratio"] = bareMs > 0 ? programMs / bareMs : 0;
}
BENCHMARK(ProgramBesideBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The instructions a run of the bench itself as a child executes up to its
// first paint, as callgrind counts them: unlike its time, the same on a busy
// machine. Nothing when valgrind is not installed or the run failed.
std::optional<double> ChildInstructions(const QStringList& arguments) {
    const QString valgrind = ToolPath("valgrind");
    if (valgrind.isEmpty()) return std::nullopt;
    const QString counts = BenchFolder() + "/callgrind.out";
    QFile::remove(counts);
    QProcess run;
    run.start(valgrind, QStringList{"--tool=callgrind", "--callgrind-out-file=" + counts,
                                    QCoreApplication::applicationFilePath()} +
                            arguments);
    run.waitForFinished(-1);
    QFile file(counts);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith("totals:")) return line.mid(7).trimmed().toDouble();
    }
    return std::nullopt;
}

// The program and the bare window above, in instructions: ratio is the
// program's count over the bare window's, in millions.
void ProgramBesideBareWindowInInstructions(benchmark::State& state) {
    double program = 0, bare = 0;
    for (auto _ : state) {
        const std::optional<double> programCount = ChildInstructions({"--child=program", ProgramFolder()});
        const std::optional<double> bareCount = ChildInstructions({"--child=bare"});
        if (!programCount || !bareCount)
            return state.SkipWithError("callgrind could not count (is valgrind installed?)");
        program += *programCount;
        bare += *bareCount;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["program_M"] = program / iterations / 1e6;
    state.counters["bare_M"] = bare / iterations / 1e6;
    state.counters["ratio"] = program / bare;
}
BENCHMARK(ProgramBesideBareWindowInInstructions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The same window in a program linked with Qt only: the difference to the one
// above is what loading the program's other libraries costs.
void BareWindowWithQtOnlyToFirstPaint(benchmark::State& state) { RunChild(state, BARE_QT_WINDOW, {}); }
BENCHMARK(BareWindowWithQtOnlyToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// And in one that loads FFmpeg with its own libraries at start, as the program
// did before it opened FFmpeg when first needed: what that loading costs.
void BareWindowWithFfmpegToFirstPaint(benchmark::State& state) { RunChild(state, BARE_FFMPEG_WINDOW, {}); }
BENCHMARK(BareWindowWithFfmpegToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    if (argc >= 2 && std::strncmp(argv[1], "--child=", 8) == 0) {
        const bool program = std::strcmp(argv[1], "--child=program") == 0;
        int childArgc = 1;
        QApplication application(childArgc, argv);
        return program && argc >= 3 ? RunProgram(application, QString::fromLocal8Bit(argv[2]))
                                    : RunBareWindow(application);
    }
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
