#pragma once
// What the benchmarks share: a scratch folder, runs of the programs they are
// compared with, the movies and projects they work on, and the start of a
// bench program under Qt.

#include "divxbuild/frmNewMenu.h"
#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/memory.h"
#include "platform/pointer.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

// A folder of the bench program's own, removed when it ends.
inline const QString& BenchFolder() {
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

// A menu video in the bench folder named stem and a number no Create of this run
// has used: the project refuses a menu video that would replace one it holds,
// so each Create makes its menu under a name of its own, as a user makes another.
inline QString NewMenuVideoName(const QString& stem) {
    static int made = 0;
    return BenchFolder() + "/" + stem + QString::number(++made) + ".avi";
}

// A folder below the bench folder holding count empty files besides what a bench makes there.
inline QString FolderOfEmptyFiles(const QString& name, int count) {
    const QString folder = BenchFolder() + "/" + name;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) QFile(folder + QStringLiteral("/clip %1.avi").arg(i)).open(QIODevice::WriteOnly);
    return folder;
}

// The middle of values, or the mean of the two middle ones; values must not be empty.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The resources used by the children this process has waited for, and by
// theirs: what a child program cost is the difference over its run.
inline rusage ChildrenUsage() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage;
}

// Processor time, user and system, in milliseconds.
inline double CpuMs(const rusage& usage) {
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Forgets the process's peak memory, so that the next reading is the peak from now on.
inline void ResetPeakMemory() {
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// A figure of the process's memory from /proc/self/status in megabytes: "VmHWM:"
// its peak (since ResetPeakMemory), "VmRSS:" what it holds now; 0 when unknown.
inline double MemoryMegabytes(const QByteArray& field = "VmHWM:") {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The load average of the machine over the last minute.
inline double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The cores this process may run on, as a list such as 2,3.
inline QString CoresWeRunOn() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return QStringLiteral("unknown");
    QStringList list;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &cores)) list << QString::number(core);
    return list.join(',');
}

// The path of a command-line tool on PATH ("ffmpeg", "ffprobe"); empty when it is not installed.
inline QString ToolPath(const char* name) { return QStandardPaths::findExecutable(name); }

// The peak memory of this process so far, in kilobytes.
inline qint64 PeakKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Runs program with arguments to its end; a failed run skips the benchmark with
// the program's error output.
inline void RunToEnd(benchmark::State& state, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0) state.SkipWithError(process.readAllStandardError().constData());
}

// RunToEnd once an iteration.
inline void RunEachIteration(benchmark::State& state, const QString& program, const QStringList& arguments) {
    for (auto _ : state) RunToEnd(state, program, arguments);
}

// RunEachIteration for a command-line tool on PATH; skips the benchmark when it is not installed.
inline void RunToolEachIteration(benchmark::State& state, const char* tool, const QStringList& arguments) {
    const QString program = ToolPath(tool);
    if (program.isEmpty()) return state.SkipWithError((std::string(tool) + " is not installed").c_str());
    RunEachIteration(state, program, arguments);
}

// A 720 x 576 DIVX movie of seconds at 25 fps of the test pattern made with the ffmpeg program, a key frame every
// keyInterval frames and no others; file, or empty when it could not be made. filters, when given, are ffmpeg's
// filters the pattern goes through before it is encoded (a trim makes the movie shorter). With sound, it holds a
// tone as MP3 at 128 kbit/s, 48 kHz, as long as its pictures. With bFrames, up to that many B-frames lie between
// the other frames, in groups of pictures open as ffmpeg makes them.
inline QString MakeDivxMovie(const QString& file, int seconds, int keyInterval, const QString& filters = QString(),
                             bool sound = false, int bFrames = 0) {
    QString pattern = QString("testsrc2=size=720x576:rate=25:duration=%1").arg(seconds);
    if (!filters.isEmpty()) pattern += "," + filters;
    QStringList arguments = {"-v", "error", "-f", "lavfi", "-i", pattern};
    if (sound) arguments += {"-f", "lavfi", "-i", QString("sine=sample_rate=48000:duration=%1").arg(seconds)};
    arguments +=
        {"-c:v", "mpeg4", "-vtag", "DIVX", "-g", QString::number(keyInterval), "-bf", QString::number(bFrames)};
    arguments += {"-sc_threshold", "1000000000", "-q:v", "4"};
    arguments += sound ? QStringList{"-c:a", "libmp3lame", "-b:a", "128k", "-shortest"} : QStringList{"-an"};
    QProcess process;
    process.start(ToolPath("ffmpeg"), arguments << file);
    process.waitForFinished(-1);
    return process.exitCode() == 0 ? file : QString();
}

// Writes the bench folder's project.xml of the media elements given (its titles) and opens it at 25 fps, new
// elements numbered from nextObjectID; false when it could not be written or read.
inline bool OpenBenchProject(const QByteArray& media, int nextObjectID) {
    const QString project = BenchFolder() + "/project.xml";
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)" + media + "</Media></RidUZazadOdorezi>");
    file.close();
    Shared().ProjectPath = project;
    Shared().ProjectFPS = 25;
    Project().NextObjectID = nextObjectID;
    return LoadXmlFileToTree(project, Project().Tree());
}

// The bench folder as the program's folder. The program makes its work folder "tmp" there itself, as it does
// in a user's program folder: one made by anyone else it would not take as its own.
struct BenchProgramFolder {
    BenchProgramFolder() { SetAppPathForTests(BenchFolder()); }
};

// The main window of a bench of menu creation, in the bench program's folder, making the menu videos with the
// encoder programs given.
struct MenuCreationBench : BenchProgramFolder {
    MenuCreationBench(const char* cli, const char* virtualDub) {
        // After the window has read the settings.
        Settings().cliPath = cli;
        Settings().virtualDubPath = virtualDub;
    }
    Form1 form;
};

// The runs of a menu creation and of its baseline: 3 iterations in each of 5 repetitions, in milliseconds,
// the aggregates reported.
inline void MenuCreationRuns(benchmark::internal::Benchmark* runs) {
    runs->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The chapter and title buttons' default border picture, copied from framesFolder into the bench program's folder.
inline void CopyDefaultButtonBorder(const QString& framesFolder) {
    QDir(BenchFolder()).mkpath("frames");
    QFile::copy(framesFolder + "/DVD_Button_2.gif", BenchFolder() + "/frames/DVD_Button_2.gif");
}

// The new-menu dialog of form making a menu video of each picture alone, once an iteration: what a menu creation
// is compared with.
inline void MakeMenuVideosAlone(benchmark::State& state, Form1& form, const QStringList& pictures) {
    for (auto _ : state)
        for (const QString& picture : pictures)
            if (!form.FreshNewMenuDialog().CreateAviFromaPic(picture, BenchFolder() + "/alone", QString()))
                state.SkipWithError("no video was made");
}

// A dialog accepted with button, as the user would answer it.
inline DialogAnswer Accepted(int button) {
    DialogAnswer answer;
    answer.accepted = true;
    answer.button = button;
    return answer;
}

// Answers every dialog with OK, as the user would, and counts them.
class AnswerOK : public DialogResponder {
public:
    int answered = 0;

private:
    DialogAnswer Answer(const DialogRequest&) override {
        ++answered;
        return Accepted(vbOK);
    }
};

// Answers every dialog with button and prints its text: a run should show none of them but those starting with
// expected (none by default).
class PrintAndAnswer : public DialogResponder {
public:
    explicit PrintAndAnswer(int button = vbOK, QString expected = QString())
        : button_(button), expected_(std::move(expected)) {}

private:
    DialogAnswer Answer(const DialogRequest& request) override {
        if (expected_.isEmpty() || !request.text.startsWith(expected_))
            fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
        return Accepted(button_);
    }
    int button_;
    QString expected_;
};

// Qt's offscreen platform, unless the one to use is set.
inline void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A bench program's application on the offscreen platform, with the test pointer and every dialog answered by
// responder.
struct BenchApplication {
    BenchApplication(int& argc, char** argv, DialogResponder& responder) : application(Offscreen(argc), argv) {
        SetTestPointer(&pointer);
        SetDialogResponder(&responder);
    }
    // Set up as the program sets itself up before its application starts.
    static int& Offscreen(int& argc) {
        GiveLargeBlocksBackWhenFreed();
        UseOffscreenPlatform();
        return argc;
    }
    QApplication application;
    TestPointer pointer;
};

// Runs the benchmarks the command line names (all by default).
inline int RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole main of a bench program that needs an application object and nothing more.
inline int RunQtBenchmarks(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
