#include "platform/process.h"

#include "platform/endsignals.h"
#include "platform/paths.h"
#include "platform/runfolder.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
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

// Beside the program; the tests run from their own folders and find it where the build put it.
QString GuardPath() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVELLINE_GUARD);
    return QFileInfo::exists(beside) ? beside : QStringLiteral(ORVELLINE_PROGRAM_DIR "/" ORVELLINE_GUARD);
}

// The read end of the pipe every guard watches. Its write end lives in this
// process alone (closed on exec) for as long as the process, so the pipe closes
// when the process ends in any way.
int LifeOfTheProgram() {
    static const int life = [] {
        int ends[2];
        return ::pipe2(ends, O_CLOEXEC) == 0 ? ends[0] : -1;
    }();
    return life;
}

}  // namespace

QUrl DefaultHandlerUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(InReachedFolder(ResolvePath(QDir::currentPath(), target)));
}

void OpenWithDefaultHandler(const QString& target) {
    if (EndSignals::EndHasBegun()) return;
    if (Recorder()) {
        Recorder()(target);
        return;
    }
    QDesktopServices::openUrl(DefaultHandlerUrl(target));
}

void SetOpenRequestRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }

StartReport::StartReport(Descriptor pipe, QString guardMissing)
    : pipe_(std::move(pipe)), guardMissing_(std::move(guardMissing)) {}

QString StartReport::Failure() const {
    if (!guardMissing_.isEmpty()) return QStringLiteral("the program's guard is missing: ") + guardMissing_;
    int error = 0;
    const bool told = pipe_.IsOpen() && ::read(pipe_.Get(), &error, sizeof error) == sizeof error;
    return told ? SystemErrorText(error) : QString();
}

StartReport StartRunProgram(QProcess& process, const QString& folder) {
    const QString guard = GuardPath();
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC | O_NONBLOCK) != 0) report[0] = report[1] = -1;
    const int life = LifeOfTheProgram();
    const int runLock = LockOfRunFolder(folder);
    process.setArguments(QStringList{QString::number(life), QString::number(report[1]),
                                     QFileInfo(process.program()).absoluteFilePath()} +
                         process.arguments());
    process.setProgram(guard);
    process.setWorkingDirectory(folder);
    // In the child, between its fork and the start of the guard: calls that are safe there alone.
    process.setChildProcessModifier([life, tell = report[1], runLock] {
        for (const int kept : {life, tell, runLock})
            if (kept >= 0) ::fcntl(kept, F_SETFD, 0);  // kept open across the start
    });
    process.start();
    if (report[1] >= 0) ::close(report[1]);
    return StartReport(Descriptor(report[0]), QFileInfo::exists(guard) ? QString() : guard);
}

void EndRunProgram(QProcess& process) {
    // Told once it is the guard: until then the child runs the program's own handlers.
    process.waitForStarted();
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    process.waitForFinished();
}

bool StartProgram(const QString& program, const QStringList& arguments, QString* why) {
    if (EndSignals::EndHasBegun()) return false;
    if (StartRecorder()) return StartRecorder()(program, arguments);
    const QString path = ResolvePath(QDir::currentPath(), program);
    QProcess users;
    users.setProgram(path);
    users.setArguments(arguments);
    users.setWorkingDirectory(QFileInfo(path).path());
    users.setStandardInputFile(QProcess::nullDevice());
    if (users.startDetached()) return true;
    if (why) *why = users.errorString();
    return false;
}

void SetStartProgramRecorder(std::function<bool(const QString&, const QStringList&)> recorder) {
    StartRecorder() = std::move(recorder);
}
