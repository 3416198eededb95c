#pragma once
// What the benchmarks share: a scratch folder, runs of the programs they are
// compared with, and the start of a bench program under Qt.

#include "platform/dialogs.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

// A folder of the bench program's own, removed when it ends.
inline const QString& BenchFolder() {
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

// The path of a command-line tool on PATH ("ffmpeg", "ffprobe"); empty when it is not installed.
inline QString ToolPath(const char* name) { return QStandardPaths::findExecutable(name); }

// Runs program with arguments to its end once an iteration; a failed run skips
// the benchmark with the program's error output.
inline void RunEachIteration(benchmark::State& state, const QString& program, const QStringList& arguments) {
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError(process.readAllStandardError().constData());
    }
}

// RunEachIteration for a command-line tool on PATH; skips the benchmark when it is not installed.
inline void RunToolEachIteration(benchmark::State& state, const char* tool, const QStringList& arguments) {
    const QString program = ToolPath(tool);
    if (program.isEmpty()) return state.SkipWithError((std::string(tool) + " is not installed").c_str());
    RunEachIteration(state, program, arguments);
}

// Answers every dialog with OK, as the user would.
class AnswerOK : public DialogResponder {
    DialogAnswer Answer(const DialogRequest&) override {
        DialogAnswer answer;
        answer.accepted = true;
        answer.button = vbOK;
        return answer;
    }
};

// Qt's offscreen platform, unless the one to use is set.
inline void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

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
