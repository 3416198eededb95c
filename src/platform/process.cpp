#include "platform/process.h"

#include "platform/endsignals.h"
#include "platform/guardnotes.h"
#include "platform/orphans.h"
#include "platform/ownfiles.h"
#include "platform/paths.h"
#include "platform/runfolder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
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

// What a child of a user's program start could not do, and the system's
// error; for a watched start, that the program started.
struct StartStepFailure {
    int step;
    int error;
};
enum StartStep { kStepFork, kStepInput, kStepFolder, kStepExec, kStepPipe, kStepStarted };

const char* StartStepName(int step) {
    switch (step) {
    case kStepFork: return "fork";
    case kStepInput: return "/dev/null";
    case kStepFolder: return "chdir";
    case kStepPipe: return "pipe";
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

// How a watched program ended, as its starter tells it once the program has:
// its exit status, or the signal that ended it; then the last it wrote on its
// error output (saidSize bytes).
struct EndNote {
    int exitCode;
    int signal;
    int saidSize;
};

// The most of what a watched program said that its starter keeps: the last of it.
constexpr size_t kSaidKept = 2048;

// The last kSaidKept bytes of what was said, kept without allocating.
struct SaidTail {
    char bytes[2 * kSaidKept];
    size_t size = 0;

    // count: at most kSaidKept.
    void Add(const char* more, size_t count) {
        std::memcpy(bytes + size, more, count);
        size += count;
        if (size <= kSaidKept) return;
        std::memmove(bytes, bytes + size - kSaidKept, kSaidKept);
        size = kSaidKept;
    }
};

// Writes all of bytes to descriptor, as far as it takes them.
void WriteAll(int descriptor, const void* bytes, size_t count) {
    const char* rest = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(descriptor, rest, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        rest += written;
        count -= size_t(written);
    }
}

// Passes what can be read now from said (read without waiting) on to this
// process's error output, keeping the last of it in tail; false once said
// has closed, or cannot be read.
bool PassOn(int said, SaidTail& tail) {
    char chunk[kSaidKept];
    for (;;) {
        const ssize_t got = ::read(said, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got < 0 && errno == EAGAIN;
        WriteAll(STDERR_FILENO, chunk, size_t(got));
        tail.Add(chunk, size_t(got));
    }
}

// In a watched program's starter: gathers the program, which has ended, and
// tells on report how, with the last of what it said.
void TellTheEnd(pid_t program, int said, SaidTail& tail, int report) {
    siginfo_t end{};
    while (::waitid(P_PID, id_t(program), &end, WEXITED) < 0 && errno == EINTR) {}
    PassOn(said, tail);
    const bool exited = end.si_code == CLD_EXITED;
    const EndNote note{exited ? end.si_status : -1, exited ? 0 : end.si_status, int(tail.size)};
    WriteAll(report, &note, sizeof note);
    WriteAll(report, tail.bytes, tail.size);
}

// In the starter of a watched program, a child of this process in a session
// of its own, between its fork and its end: only calls safe there. Starts the
// program with its error output on a pipe of its own, tells on report that
// it started (or which step failed), passes what it says on to the program's
// error output, tells how it ended with the last of what it said, and ends
// once nothing writes to that pipe any more (what the program started may
// hold it too, and its words keep reaching the terminal). report stays open
// until then, so that it reads as closed once the starter is ending.
[[noreturn]] void StartWatched(const char* program, char* const* arguments, char* const* environment,
                               const char* folder, int report) {
    // The starter outlives this process where the program does: a report no one
    // reads any more must not end it, since what the program started still
    // writes to the pipe it drains (the program itself gets SIGPIPE back).
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignored, nullptr);
    int said[2], started[2];
    if (::pipe2(said, O_CLOEXEC) != 0 || ::pipe2(started, O_CLOEXEC) != 0) FailStart(report, kStepPipe);
    const pid_t child = ::fork();
    if (child < 0) FailStart(report, kStepFork);
    if (child == 0) {
        if (::dup2(said[1], STDERR_FILENO) < 0) FailStart(started[1], kStepPipe);
        StartInChild(program, arguments, environment, folder, started[1]);
    }
    ::close(said[1]);
    ::close(started[1]);
    StartStepFailure failure{kStepStarted, 0};
    ssize_t size = 0;
    while ((size = ::read(started[0], &failure, sizeof failure)) < 0 && errno == EINTR) {}
    if (size != sizeof failure) failure = {kStepStarted, 0};
    WriteAll(report, &failure, sizeof failure);
    if (failure.step != kStepStarted) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        ::_exit(0);
    }
    ::fcntl(said[0], F_SETFL, O_NONBLOCK);
    const int ended = int(::syscall(SYS_pidfd_open, child, 0));
    SaidTail tail;
    bool saying = true, running = ended >= 0;
    while (saying || running) {
        pollfd ready[] = {{saying ? said[0] : -1, POLLIN, 0}, {running ? ended : -1, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready[0].revents) saying = PassOn(said[0], tail);
        if (ready[1].revents) {
            running = false;
            TellTheEnd(child, said[0], tail, report);
        }
    }
    // Without a descriptor of the program, its end is known once nothing says more.
    if (ended < 0) TellTheEnd(child, said[0], tail, report);
    ::_exit(0);
}

// What a watched program's starter told of its end, read as it comes on the
// application's thread: the note, then what the program said.
struct WatchedEnd {
    pid_t starter;
    Descriptor report;
    QByteArray told;
    NotOpened opener;
    std::function<void(const NotOpened&)> whenFailed;

    // Reads what has come; false once the starter is ending (the report closed).
    bool Read() {
        char chunk[kSaidKept];
        for (;;) {
            const ssize_t got = ::read(report.Get(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) told.append(chunk, got);
            if (got <= 0) return got < 0 && errno == EAGAIN;
        }
    }
    // The end, once all of it has come.
    std::optional<EndNote> End() const {
        EndNote note{};
        if (size_t(told.size()) < sizeof note) return std::nullopt;
        std::memcpy(&note, told.constData(), sizeof note);
        if (told.size() < qsizetype(sizeof note) + note.saidSize) return std::nullopt;
        return note;
    }
    // The last of what the program said, from its first whole line.
    QString Said(const EndNote& note) const {
        QByteArray said = told.mid(sizeof note, note.saidSize);
        if (size_t(note.saidSize) == kSaidKept && said.contains('\n')) said = said.mid(said.indexOf('\n') + 1);
        return QString::fromLocal8Bit(said).trimmed();
    }
};

// Watches a started opener on the application's thread until its end, as its
// starter tells it, and its starter until it is gathered: where the opener
// ended failing, whenFailed is called once, from the application's event
// loop; an opener still running is the user's, and nothing waits for it.
void WatchTheEnd(std::shared_ptr<WatchedEnd> watched) {
    ::fcntl(watched->report.Get(), F_SETFL, O_NONBLOCK);
    auto* reading = new QSocketNotifier(watched->report.Get(), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(reading, &QSocketNotifier::activated, reading, [reading, watched] {
        const bool before = watched->End().has_value();
        const bool open = watched->Read();
        if (const std::optional<EndNote> end = watched->End(); end && !before) {
            WatchWhatCameHere();  // what the opener left, where this process takes orphans in
            if ((end->exitCode != 0 || end->signal != 0) && !EndSignals::EndHasBegun()) {
                NotOpened failed = watched->opener;
                failed.ended = OpenerEnd{end->exitCode, end->signal, watched->Said(*end)};
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [tell = watched->whenFailed, failed] { tell(failed); },
                    Qt::QueuedConnection);
            }
        }
        if (open) return;
        reading->setEnabled(false);
        reading->deleteLater();
        while (::waitpid(watched->starter, nullptr, 0) < 0 && errno == EINTR) {}
    });
}

// Starts a program of the user's with arguments in folder (the current one
// where empty), detached: in a session of its own, its first parent ending at
// once, so that it is bound to nothing of this process; with no input, and in
// the environment the user started this program with, entry by entry (Qt's
// start would give each name one value, sorted). Where watch is given, the
// first parent stays, as the program's starter, to tell how it ends
// (StartWatched); watch receives it and its report once the program has
// started. False, with the system's reason in why where one is given, when
// it could not be started.
bool StartUsersProgram(const QString& path, const QStringList& arguments, const QString& folder, QString* why,
                       const std::function<void(pid_t starter, Descriptor report)>& watch = {}) {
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
        if (watch)
            StartWatched(program.constData(), argumentVector.Get(), environment.Get(), where.constData(), report[1]);
        const pid_t started = ::fork();
        if (started < 0) FailStart(report[1], kStepFork);
        if (started == 0)
            StartInChild(program.constData(), argumentVector.Get(), environment.Get(), where.constData(), report[1]);
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(report[1]);
    Descriptor told(report[0]);
    StartStepFailure failure{kStepFork, forkError};
    bool failed = starter < 0;
    if (!failed) {
        // A starter that stays tells first whether the program started; one that ends at once, only where not.
        if (!watch)
            while (::waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {}
        ssize_t size = 0;
        while ((size = ::read(told.Get(), &failure, sizeof failure)) < 0 && errno == EINTR) {}
        failed = watch ? size != sizeof failure || failure.step != kStepStarted : size == sizeof failure;
        if (watch && failed)
            while (::waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {}
    }
    if (failed) {
        if (why)
            *why = QString::fromLatin1(StartStepName(failure.step)) + QStringLiteral(": ") +
                   SystemErrorText(failure.error);
        return false;
    }
    if (watch) watch(starter, std::move(told));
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

std::optional<NotOpened> OpenWithDefaultHandler(const QString& target,
                                                std::function<void(const NotOpened&)> whenFailed) {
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
    const auto watch = [&notOpened, &whenFailed](pid_t starter, Descriptor report) {
        WatchTheEnd(std::make_shared<WatchedEnd>(
            WatchedEnd{starter, std::move(report), QByteArray(), notOpened, std::move(whenFailed)}));
    };
    if (!notOpened.opener.isEmpty() &&
        StartUsersProgram(notOpened.opener, {QString::fromUtf8(DefaultHandlerUrl(target).toEncoded())}, QString(),
                          &notOpened.why,
                          whenFailed && QCoreApplication::instance() ? std::function<void(pid_t, Descriptor)>(watch)
                                                                     : std::function<void(pid_t, Descriptor)>()))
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
