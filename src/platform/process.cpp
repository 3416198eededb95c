#include "platform/process.h"

#include "platform/endsignals.h"
#include "platform/guardnotes.h"
#include "platform/orphans.h"
#include "platform/ownfiles.h"
#include "platform/paths.h"
#include "platform/runfolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <mutex>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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

// Beside the program, and nowhere else.
QString GuardPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/OrvellineGuard"); }

// The read end of the pipe every guard watches. Its write end lives in this
// process alone (closed on exec) for as long as the process, so the pipe closes
// when the process ends in any way. Made when first asked for, and asked for
// again after it could not be (-1, errno telling why).
int LifeOfTheProgram() {
    static std::mutex making;
    static int life = -1;
    const std::lock_guard made(making);
    if (int ends[2]; life < 0 && ::pipe2(ends, O_CLOEXEC) == 0) life = ends[0];
    return life;
}

// What a guard could not do, to run its program or to watch the run.
QString GuardStepText(int step) {
    switch (step) {
    case kGuardStepLife: return QStringLiteral("the guard has no pipe to watch the program by: ");
    case kGuardStepReaper: return QStringLiteral("the guard cannot take in what leaves the run (prctl): ");
    case kGuardStepChildren:
        return QStringLiteral("the guard cannot list the run's processes (/proc/thread-self/children): ");
    case kGuardStepSignals: return QStringLiteral("the guard cannot take its signals (signalfd): ");
    case kGuardStepMask: return QStringLiteral("the guard cannot set which signals it blocks (sigprocmask): ");
    case kGuardStepGroup: return QStringLiteral("the guard cannot give the program a group of its own (setpgid): ");
    case kGuardStepWatch: return QStringLiteral("the guard cannot tell whether the program has ended (waitid): ");
    case kGuardStepGather: return QStringLiteral("the guard cannot wait for the run's processes to end (wait4): ");
    case kGuardStepWait: return QStringLiteral("the guard cannot wait for its signals (poll): ");
    case kGuardStepRead: return QStringLiteral("the guard cannot read its signals (read): ");
    }
    return QString();
}

// A list of texts as a program's argument or environment vector: pointers to
// each, then a null one. The texts live as long as the list.
class TextVector {
public:
    explicit TextVector(QByteArrayList texts) : texts_(std::move(texts)) {
        for (QByteArray& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    char* const* Get() const { return pointers_.data(); }

private:
    QByteArrayList texts_;
    std::vector<char*> pointers_;
};

// What a child of a user's program start could not do, and the system's error.
struct StartStepFailure {
    int step;
    int error;
};
enum StartStep { kStepFork, kStepInput, kStepFolder, kStepExec };

const char* StartStepName(int step) {
    switch (step) {
    case kStepFork: return "fork";
    case kStepInput: return "/dev/null";
    case kStepFolder: return "chdir";
    }
    return "execve";
}

// In the child: tells the starter on report which step failed, and ends.
[[noreturn]] void FailStart(int report, int step) {
    const StartStepFailure failure{step, errno};
    [[maybe_unused]] const ssize_t told = ::write(report, &failure, sizeof failure);
    ::_exit(127);
}

// In the program's own child, between its fork and its start: only calls safe
// there. Takes back what this process changed of its signals' handling (Qt
// ignores SIGPIPE, the program SIGXFSZ), reads nothing, goes to folder and
// starts the program.
[[noreturn]] void StartInChild(const char* program, char* const* arguments, char* const* environment,
                               const char* folder, int report) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGXFSZ}) ::sigaction(signal, &byDefault, nullptr);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0) FailStart(report, kStepInput);
    if (nothing != STDIN_FILENO) ::close(nothing);
    if (folder[0] != '\0' && ::chdir(folder) != 0) FailStart(report, kStepFolder);
    ::execve(program, arguments, environment);
    FailStart(report, kStepExec);
}

// Starts a program of the user's with arguments in folder (the current one
// where empty), detached: in a session of its own, its first parent ending at
// once, so that it is bound to nothing of this process; with no input, and in
// the environment the user started this program with, entry by entry (Qt's
// start would give each name one value, sorted). False, with the system's
// reason in why where one is given, when it could not be started.
bool StartUsersProgram(const QString& path, const QStringList& arguments, const QString& folder, QString* why) {
    // All the child uses is made before the fork.
    const QByteArray program = QFile::encodeName(path), where = QFile::encodeName(folder);
    QByteArrayList argumentTexts{program};
    for (const QString& argument : arguments) argumentTexts << QFile::encodeName(argument);
    const TextVector argumentVector(argumentTexts), environment(UsersEnvironment());
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (why) *why = QStringLiteral("pipe: ") + SystemErrorText(errno);
        return false;
    }
    const pid_t starter = ::fork();
    if (starter == 0) {
        ::setsid();
        const pid_t started = ::fork();
        if (started < 0) FailStart(report[1], kStepFork);
        if (started == 0)
            StartInChild(program.constData(), argumentVector.Get(), environment.Get(), where.constData(), report[1]);
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(report[1]);
    const Descriptor told(report[0]);
    StartStepFailure failure{kStepFork, forkError};
    bool failed = starter < 0;
    if (!failed) {
        while (::waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {}
        ssize_t size = 0;
        while ((size = ::read(told.Get(), &failure, sizeof failure)) < 0 && errno == EINTR) {}
        failed = size == sizeof failure;
    }
    if (failed) {
        if (why)
            *why = QString::fromLatin1(StartStepName(failure.step)) + QStringLiteral(": ") +
                   SystemErrorText(failure.error);
        return false;
    }
    WatchWhatCameHere();
    return true;
}

// The value of the first entry of the user's environment that names variable,
// as getenv reads it; empty where none does.
QString UsersVariable(const QByteArray& variable) {
    const QByteArray named = variable + '=';
    for (const QByteArray& entry : UsersEnvironment())
        if (entry.startsWith(named)) return QFile::decodeName(entry.mid(named.size()));
    return QString();
}

// A guard ends its run within milliseconds of being told to; one that has not
// within this is held (stopped, or starved of the processor), and its run is
// ended without it.
constexpr int kGuardAnswerMs = 500;

}  // namespace

QUrl DefaultHandlerUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(InReachedFolder(ResolvePath(QDir::currentPath(), target)));
}

std::optional<NotOpened> OpenWithDefaultHandler(const QString& target) {
    if (EndSignals::EndHasBegun()) return std::nullopt;
    if (Recorder()) {
        Recorder()(target);
        return std::nullopt;
    }
    // The desktop's opener, which Qt's desktop services would start in this
    // process's environment alone.
    NotOpened notOpened;
    notOpened.opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"),
                                                      UsersVariable("PATH").split(u':', Qt::SkipEmptyParts));
    if (!notOpened.opener.isEmpty() &&
        StartUsersProgram(notOpened.opener, {QString::fromUtf8(DefaultHandlerUrl(target).toEncoded())}, QString(),
                          &notOpened.why))
        return std::nullopt;
    return notOpened;
}

void SetOpenRequestRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }

StartReport::StartReport(QString refusal) : refusal_(std::move(refusal)) {}

StartReport::StartReport(Descriptor notes, std::shared_ptr<TakingIn> takingIn)
    : notes_(std::move(notes)), takingIn_(std::move(takingIn)) {}

void StartReport::ReadNotes() {
    GuardNote note{};
    while (notes_.IsOpen() && ::read(notes_.Get(), &note, sizeof note) == sizeof note) {
        if (note.kind == kGuardStarted) leader_ = pid_t(note.value);
        if (note.kind == kGuardRunEnded) runEnded_ = true;
        if (note.kind == kGuardCannotRun) nothingStarted_ = true;
        if ((note.kind == kGuardCannotRun || note.kind == kGuardFailed) && failedStep_ < 0) {
            failedStep_ = note.step;
            error_ = note.value;
        }
    }
}

QString StartReport::Failure() {
    ReadNotes();
    return failedStep_ < 0 ? QString() : GuardStepText(failedStep_) + SystemErrorText(error_);
}

bool StartReport::ProgramStarted() {
    ReadNotes();
    return leader_ > 0;
}

void StartReport::EndWhatItsGuardLeft() {
    ReadNotes();
    if (takingIn_ && !runEnded_ && !nothingStarted_) takingIn_->EndTheRun(leader_);
    takingIn_.reset();
    WatchWhatCameHere();
}

StartReport StartRunProgram(QProcess& process, const QString& folder) {
    const QString guard = GuardPath();
    if (::access(QFile::encodeName(guard).constData(), X_OK) != 0)
        return StartReport(QStringLiteral("the guard %1 cannot be started: %2").arg(guard, SystemErrorText(errno)));
    QString why;
    std::shared_ptr<TakingIn> takingIn = TakingIn::Begin(why);
    if (!takingIn) return StartReport(why);
    const int life = LifeOfTheProgram();
    if (life < 0)
        return StartReport(QStringLiteral("no pipe for the guard to watch the program by: ") + SystemErrorText(errno));
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC | O_NONBLOCK) != 0)
        return StartReport(QStringLiteral("no pipe for the guard to report on: ") + SystemErrorText(errno));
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
    ::close(report[1]);
    takingIn->WatchGuard(pid_t(process.processId()));
    return StartReport(Descriptor(report[0]), std::move(takingIn));
}

void EndRunProgram(QProcess& process, StartReport& report) {
    // Told once it is the guard: until then the child runs the program's own handlers.
    process.waitForStarted();
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(kGuardAnswerMs)) {
            process.kill();  // what it leaves comes here, and is ended here
            process.waitForFinished(-1);
        }
    }
    report.EndWhatItsGuardLeft();
}

bool StartProgram(const QString& program, const QStringList& arguments, QString* why) {
    if (EndSignals::EndHasBegun()) return false;
    if (StartRecorder()) return StartRecorder()(program, arguments);
    const QString path = ResolvePath(QDir::currentPath(), program);
    return StartUsersProgram(path, arguments, QFileInfo(path).path(), why);
}

void SetStartProgramRecorder(std::function<bool(const QString&, const QStringList&)> recorder) {
    StartRecorder() = std::move(recorder);
}
