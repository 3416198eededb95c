#include "platform/process.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/runfolder.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <utility>
#include <vector>

namespace {

std::function<void(const QString&)>& Recorder() {
    static std::function<void(const QString&)> recorder;
    return recorder;
}

std::function<bool(const QString&, const QStringList&)>& StartRecorder() {
    static std::function<bool(const QString&, const QStringList&)> recorder;
    return recorder;
}

// A program the user started, in a run folder of its own, which goes when the
// program has ended: by itself (once the event loop has taken its end), or
// ended as this object goes.
class StartedProgram : public QObject {
public:
    StartedProgram(const QString& parent, const QString& program) : run_(parent, QFileInfo(program).fileName()) {}
    ~StartedProgram() override {
        QObject::disconnect(&process_, nullptr, this, nullptr);
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Start(const QString& program, const QStringList& arguments) {
        if (QString why; !run_.Make(why)) return false;
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.setStandardInputFile(QProcess::nullDevice());
        BindToTheProgram(process_, run_.Path());
        connect(&process_, &QProcess::finished, this, &QObject::deleteLater);
        process_.start();
        return process_.waitForStarted();
    }

private:
    RunFolder run_;  // goes after the process has ended
    QProcess process_;
};

std::vector<QPointer<StartedProgram>>& Started() {
    static std::vector<QPointer<StartedProgram>> started;
    return started;
}

}  // namespace

QUrl DefaultHandlerUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(InReachedFolder(ResolvePath(QDir::currentPath(), target)));
}

void OpenWithDefaultHandler(const QString& target) {
    if (Recorder()) {
        Recorder()(target);
        return;
    }
    QDesktopServices::openUrl(DefaultHandlerUrl(target));
}

void SetOpenRequestRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }

void BindToTheProgram(QProcess& process, const QString& folder) {
    process.setWorkingDirectory(folder);
    const pid_t program = ::getpid();
    const int runLock = LockOfRunFolder(folder);
    // In the child, between its fork and the start of the program: calls that are safe there alone.
    process.setChildProcessModifier([program, runLock] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program ended before the signal was asked for, which then never comes.
        if (::getppid() != program) ::_exit(127);
        if (runLock >= 0) ::fcntl(runLock, F_SETFD, 0);  // kept open across the start
    });
}

bool StartProgram(const QString& program, const QString& parent, const QStringList& arguments) {
    if (StartRecorder()) return StartRecorder()(program, arguments);
    if (!QCoreApplication::instance() || !MakeFolder(parent)) return false;
    static const QMetaObject::Connection endsWithTheProgram =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &EndStartedPrograms);
    const QString path = ResolvePath(QDir::currentPath(), program);
    auto started = std::make_unique<StartedProgram>(parent, path);
    if (!started->Start(path, arguments)) return false;
    std::erase_if(Started(), [](const QPointer<StartedProgram>& one) { return one.isNull(); });
    Started().emplace_back(started.release());
    return true;
}

void EndStartedPrograms() {
    for (const QPointer<StartedProgram>& started : std::exchange(Started(), {})) delete started.data();
}

void SetStartProgramRecorder(std::function<bool(const QString&, const QStringList&)> recorder) {
    StartRecorder() = std::move(recorder);
}
