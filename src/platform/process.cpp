#include "platform/process.h"

#include "platform/paths.h"
#include "platform/runfolder.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <utility>

namespace {

std::function<void(const QString&)>& Recorder() {
    static std::function<void(const QString&)> recorder;
    return recorder;
}

std::function<bool(const QString&, const QStringList&)>& StartRecorder() {
    static std::function<bool(const QString&, const QStringList&)> recorder;
    return recorder;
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

bool StartProgram(const QString& program, const QStringList& arguments) {
    if (StartRecorder()) return StartRecorder()(program, arguments);
    const QString path = ResolvePath(QDir::currentPath(), program);
    QProcess users;
    users.setProgram(path);
    users.setArguments(arguments);
    users.setWorkingDirectory(QFileInfo(path).path());
    users.setStandardInputFile(QProcess::nullDevice());
    return users.startDetached();
}

void SetStartProgramRecorder(std::function<bool(const QString&, const QStringList&)> recorder) {
    StartRecorder() = std::move(recorder);
}
