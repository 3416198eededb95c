#include "platform/batchrunner.h"

#include "platform/batchjob.h"
#include "platform/batchoutputwindow.h"
#include "platform/commandline.h"
#include "platform/endsignals.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>

namespace {

struct RunnerState {
    std::function<RunResult(const QString&, WindowStyle)> recorder;
    QPointer<BatchOutputWindow> window;  // hidden between runs; goes with the window it belongs to
};

RunnerState& State() {
    static RunnerState state;
    return state;
}

bool IsBatchName(const QString& path) { return path.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive); }

// The batch file a command line names: the command line's program, or the whole
// line when it is the unquoted path of an existing batch (a folder with blanks).
std::optional<QString> BatchFileOf(const QString& commandLine) {
    const QString whole = ResolvePath(QDir::currentPath(), commandLine.trimmed());
    if (IsBatchName(whole) && FileExists(whole)) return whole;
    const QString program = SplitCommandLine(commandLine).value(0);
    if (IsBatchName(program)) return ResolvePath(QDir::currentPath(), program);
    return std::nullopt;
}

// The window of a visible run: the one window of the runs, cleared for this one.
// A window that is not on screen comes back beside the owner; one left open by a
// failed run stays where the user may have moved it.
// It belongs to the first owner's window, or lives on its own when there is none.
BatchOutputWindow* OpenOutputWindow(BatchJob& job, WindowStyle style, QWidget* owner) {
    if (style == WindowStyle::Hidden || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    QWidget* anchor = owner ? owner->window() : QApplication::activeWindow();
    if (anchor == State().window.data()) anchor = nullptr;
    if (!State().window) State().window = new BatchOutputWindow(anchor);
    BatchOutputWindow* window = State().window.data();
    window->Watch(job);
    if (!window->isVisible()) window->PlaceBeside(anchor);
    if (style == WindowStyle::MinimizedNoFocus) {
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->showMinimized();
    } else {
        window->setAttribute(Qt::WA_ShowWithoutActivating, false);
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
    return window;
}

}  // namespace

bool RunResult::StoppedByTheEnd() const { return interrupted || EndSignals::EndHasBegun(); }

RunResult RunAndWait(const QString& commandLine, WindowStyle style, const QString& folder, QWidget* owner) {
    if (State().recorder) return State().recorder(commandLine, style);
    const std::optional<QString> batch = BatchFileOf(commandLine);
    std::unique_ptr<BatchJob> job = batch ? BatchJob::ForBatch(*batch) : BatchJob::ForCommand(commandLine, folder);
    job->SetDialogParent(OpenOutputWindow(*job, style, owner));
    // The job's own events, timers and painting go on; the user's input waits.
    QEventLoop loop;
    QObject::connect(job.get(), &BatchJob::Finished, &loop, &QEventLoop::quit);
    job->Start();
    if (!job->IsFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job->Result();
}

void SetRunAndWaitRecorder(std::function<RunResult(const QString&, WindowStyle)> recorder) {
    State().recorder = std::move(recorder);
}

BatchOutputWindow* OpenBatchOutputWindow() {
    BatchOutputWindow* window = State().window.data();
    return window && window->isVisible() ? window : nullptr;
}

void ResetBatchRunner() {
    State().recorder = {};
    BatchJob::SetSignalGraceForTests({});
    delete State().window.data();
}
