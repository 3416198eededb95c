// Starting the program until its main window is first painted, from the first
// step of its main (the account's folders given to the process) on, beside a
// bare Qt main window (menu, toolbar, tree) painted by this same executable,
// so linked with the same libraries, and by programs linked with Qt only and
// with Qt and FFmpeg; in time, and for the first two in instructions too. And
// the program's start for an account among 10,000 whose home its own group
// may write beside one whose home it may not. Every run is a new process: the
// bench starts itself with "--child=program" or "--child=bare", and the child
// ends at the first paint of its window.

#include "BenchSupport.h"
#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/ownfiles.h"
#include "startup/BareWindow.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

namespace {

// A box at the start would wait for an answer no one gives: the child ends
// instead, saying what the start told.
class EndAtABox : public DialogResponder {
public:
    DialogAnswer Answer(const DialogRequest& request) override {
        std::fprintf(stderr, "the start told: %s\n", qPrintable(request.text));
        std::_Exit(1);
    }
};

int RunProgram(QApplication& application, const QString& folder) {
    SetAppPathForTests(folder);
    EndAtABox ends;
    SetDialogResponder(&ends);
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

// A child of the bench: the bench itself run with arguments, through
// launcher where one is given (a program and its arguments, which start the
// arguments that follow them).
struct Child {
    const char* name;  // of its counters
    QStringList arguments;
    QStringList launcher = {};
};

void RunChildToEnd(benchmark::State& state, const Child& child) {
    const QStringList command = child.launcher + QStringList{QCoreApplication::applicationFilePath()} + child.arguments;
    RunToEnd(state, command.first(), command.mid(1));
}

// Runs first and second in turn, each iteration both, so that on a shared
// machine both meet the same load: each one's mean time to its end in
// milliseconds ("<name>_ms"), and ratio, first's over second's.
void TimeInTurns(benchmark::State& state, const Child& first, const Child& second) {
    const auto timed = [&state](const Child& child) {
        QElapsedTimer timer;
        timer.start();
        RunChildToEnd(state, child);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    double firstMs = 0, secondMs = 0;
    int turn = 0;
    for (auto _ : state) {
        // Taking turns at going first, so that neither always follows the other.
        const bool firstFirst = turn++ % 2 == 0;
        if (firstFirst) firstMs += timed(first);
        secondMs += timed(second);
        if (!firstFirst) firstMs += timed(first);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[std::string(first.name) + "_ms"] = firstMs / iterations;
    state.counters[std::string(second.name) + "_ms"] = secondMs / iterations;
    state.counters["ratio"] = secondMs > 0 ? firstMs / secondMs : 0;
}

// The instructions a child executes up to its first paint, as callgrind
// counts them: unlike its time, the same on a busy machine. Nothing when
// valgrind is not installed or the run failed.
std::optional<double> ChildInstructions(const Child& child) {
    const QString valgrind = ToolPath("valgrind");
    if (valgrind.isEmpty()) return std::nullopt;
    const QString counts = BenchFolder() + "/callgrind.out";
    QFile::remove(counts);
    QProcess run;
    const QStringList command = child.launcher +
                                QStringList{valgrind, "--tool=callgrind", "--callgrind-out-file=" + counts,
                                            QCoreApplication::applicationFilePath()} +
                                child.arguments;
    run.start(command.first(), command.mid(1));
    run.waitForFinished(-1);
    QFile file(counts);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith("totals:")) return line.mid(7).trimmed().toDouble();
    }
    return std::nullopt;
}

// first and second in instructions, each iteration both: each one's mean
// count in millions ("<name>_M"), and ratio, first's over second's.
void CountInTurns(benchmark::State& state, const Child& first, const Child& second) {
    double firstCount = 0, secondCount = 0;
    for (auto _ : state) {
        const std::optional<double> firstRun = ChildInstructions(first), secondRun = ChildInstructions(second);
        if (!firstRun || !secondRun)
            return state.SkipWithError("callgrind could not count (is valgrind installed? may a child run?)");
        firstCount += *firstRun;
        secondCount += *secondRun;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[std::string(first.name) + "_M"] = firstCount / iterations / 1e6;
    state.counters[std::string(second.name) + "_M"] = secondCount / iterations / 1e6;
    state.counters["ratio"] = firstCount / secondCount;
}

Child Program() { return {"program", {"--child=program", ProgramFolder()}}; }
Child BareWindow() { return {"bare", {"--child=bare"}}; }

// The program and the bare window above, started in turn: ratio is the
// program's time to its first paint over the bare window's.
void ProgramBesideBareWindow(benchmark::State& state) { TimeInTurns(state, Program(), BareWindow()); }
BENCHMARK(ProgramBesideBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in instructions.
void ProgramBesideBareWindowInInstructions(benchmark::State& state) { CountInTurns(state, Program(), BareWindow()); }
BENCHMARK(ProgramBesideBareWindowInInstructions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// A home of the account the bench runs as, among 10,000 other accounts, as a
// child started through launcher sees it: in a user and mount namespace of its
// own (where it is the superuser, uid 0), with an account list and a group
// list of the bench's mounted over the system's. Its home and the folders the
// start gives the process there (configuration, cache, data) have mode.
struct HomeAmongManyAccounts {
    QString home;
    QStringList launcher;
};

HomeAmongManyAccounts MakeHomeAmongManyAccounts(const QString& name, mode_t mode) {
    const QString home = BenchFolder() + "/" + name, accounts = home + ".passwd", groups = home + ".group";
    for (const char* folder : {"", "/.config", "/.cache", "/.local", "/.local/share"}) {
        QDir().mkpath(home + folder);
        ::chmod(QFile::encodeName(home + folder).constData(), mode);
    }
    QByteArray list = "root:x:0:0:root:" + QFile::encodeName(home) + ":/bin/sh\n";
    for (int k = 1; k <= 10000; ++k)
        list += QStringLiteral("account%1:x:%2:%2::/nonexistent:/usr/sbin/nologin\n").arg(k).arg(10000 + k).toUtf8();
    QFile accountList(accounts), groupList(groups);
    accountList.open(QIODevice::WriteOnly);
    accountList.write(list);
    groupList.open(QIODevice::WriteOnly);
    groupList.write("root:x:0:\n");
    return {home,
            {"unshare", "--map-root-user", "--mount", "--", "sh", "-c",
             "mount --bind \"$0\" /etc/passwd && mount --bind \"$1\" /etc/group && shift && "
             "exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \"$@\"",
             accounts, groups}};
}

// The program started for the account among 10,000 others, with a home as a
// umask of 002 leaves it, its own group allowed to write (which the start
// looks up in the account list), and with one as a umask of 077 does. The
// first start in each is not counted: fontconfig makes its caches there.
Child ProgramInAGroupWritableHome() {
    static const HomeAmongManyAccounts home = MakeHomeAmongManyAccounts("group-writable-home", 0775);
    return {"group_writable", Program().arguments, home.launcher};
}
Child ProgramInAPlainHome() {
    static const HomeAmongManyAccounts home = MakeHomeAmongManyAccounts("plain-home", 0700);
    return {"plain", Program().arguments, home.launcher};
}
void MakeFontCachesInBothHomes(benchmark::State& state) {
    for (const Child& child : {ProgramInAGroupWritableHome(), ProgramInAPlainHome()}) RunChildToEnd(state, child);
}

// ratio is the group-writable home's time to the first paint over the plain one's.
void GroupWritableHomeBesidePlainHome(benchmark::State& state) {
    MakeFontCachesInBothHomes(state);
    TimeInTurns(state, ProgramInAGroupWritableHome(), ProgramInAPlainHome());
}
BENCHMARK(GroupWritableHomeBesidePlainHome)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in instructions.
void GroupWritableHomeBesidePlainHomeInInstructions(benchmark::State& state) {
    MakeFontCachesInBothHomes(state);
    CountInTurns(state, ProgramInAGroupWritableHome(), ProgramInAPlainHome());
}
BENCHMARK(GroupWritableHomeBesidePlainHomeInInstructions)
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
        // The program's main begins so, before Qt reads anything of the environment.
        if (program && argc >= 3) GiveTheProcessTheAccountsFolders(QString::fromLocal8Bit(argv[2]));
        int childArgc = 1;
        QApplication application(childArgc, argv);
        return program && argc >= 3 ? RunProgram(application, QString::fromLocal8Bit(argv[2]))
                                    : RunBareWindow(application);
    }
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
