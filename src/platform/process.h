#pragma once
// Starting outside programs. Two kinds outlive the program's part in them:
// what the desktop opens with its default handler, which receives a file or an
// address as one argument (no shell ever reads it), and a program the user
// starts from the menus (a tool of the user's own). They are the user's: they
// get the environment the user started this program with (UsersEnvironment,
// ownfiles.h), and judge their own files by it. Every other outside program
// is a program of a run, the program's own: it runs in a folder of the
// program's, and it ends, with all it started, when the program ends.
//
// Nothing is started or opened once the program's end has begun
// (EndSignals::EndHasBegun).

#include "platform/files.h"

#include <sys/types.h>
#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>
#include <QUrl>

class QProcess;
class TakingIn;

// What the default handler receives for a target: an address with a scheme of two
// or more letters as it stands, anything else as a path, a relative one below the
// current folder.
QUrl DefaultHandlerUrl(const QString& target);

// How an opener that started ended without opening: its exit status (-1
// where a signal ended it) or the signal, and the last of what it wrote on
// its error output, in its own words.
struct OpenerEnd {
    int exitCode = 0;
    int signal = 0;
    QString said;
};

// Why a target was not opened: no desktop's opener on the user's PATH (opener
// empty), the one found could not be started, in the system's words (why), or
// it started and ended failing (ended).
struct NotOpened {
    QString opener;
    QString why;
    std::optional<OpenerEnd> ended;
};

// Opens a path or an address (one with a scheme, such as "https:" or "mailto:")
// with its default handler, through the desktop's opener (xdg-open, on the
// user's PATH) started as a program the user starts, without waiting. Why not,
// where the desktop has no opener or it could not be started; nothing once the
// program's end has begun, when nothing is to be told. Where whenFailed is
// given, the opener is watched from the application's event loop: where it
// ends failing, whenFailed is called once, from that loop (its error output
// still reaches this program's too). One still running, as the generic
// desktop's opener runs the program it opens with, is the user's: nothing
// waits for it, and nothing of it is left unwaited once it ends.
std::optional<NotOpened> OpenWithDefaultHandler(const QString& target,
                                                std::function<void(const NotOpened&)> whenFailed = {});

// Tests install a recorder that receives each request in place of the desktop;
// an empty one restores the desktop.
void SetOpenRequestRecorder(std::function<void(const QString&)> recorder);

// What became of a program of a run, as its guard tells it on the pipe it
// writes to (guardnotes.h).
class StartReport {
public:
    StartReport() = default;
    // A run refused before anything started, and why.
    explicit StartReport(QString refusal);
    StartReport(Descriptor notes, std::shared_ptr<TakingIn> takingIn);

    // Why nothing was started at all (no pipe for the guard, no guard to
    // start, or no taking in of what a killed guard would leave); empty when
    // the guard was started.
    const QString& Refusal() const { return refusal_; }
    // Once the guard has ended: why the program could not be started, in the
    // system's words ("Permission denied"), or why its guard could not watch
    // it or the run, which the guard then ended; empty when neither.
    QString Failure();
    // Once the guard has ended: whether the program had started.
    bool ProgramStarted();
    // Once the guard has ended: where it was ended before its run (a kill), or
    // could not wait for all of it to end, ends what the run left: its group
    // at once, and all of the run that came to this process as the guard went,
    // those that left the group among them; what came here from the user's
    // programs is left to them (orphans.h).
    void EndWhatItsGuardLeft();

private:
    void ReadNotes();

    QString refusal_;
    Descriptor notes_;
    std::shared_ptr<TakingIn> takingIn_;  // while the guard may leave its run to this process
    pid_t leader_ = 0;
    bool runEnded_ = false;
    bool nothingStarted_ = false;
    int failedStep_ = -1;
    int error_ = 0;
};

// Starts process, its program, arguments and channels set, in folder as a
// program of a run, through the program's guard (OrvellineGuard, beside the
// program and nowhere else) as the leader of a process group of its own. Its
// run (it, and all it started, those that left its group among them) ends
// when the program ends in any way, a kill included; when EndRunProgram ends
// it; and when it ends itself, so that nothing it leaves running outlives it.
// The process watched is the guard, which ends as the started program did.
// Where folder is a living run folder (runfolder.h), the run holds its lock
// until nothing of it lives. Nothing is started where the guard cannot watch
// the program: without a pipe for it (the next run tries again), without the
// guard beside the program, or where this process cannot take in what a
// killed guard would leave (Refusal says why).
StartReport StartRunProgram(QProcess& process, const QString& folder);

// Ends a program StartRunProgram started, with all of its run, and waits for
// its end. A guard that does not answer at once (one that was stopped) is
// killed, and its run ended here.
void EndRunProgram(QProcess& process, StartReport& report);

// Starts a program the user asked for (a tool of the user's own) with an
// argument list and does not wait for it. The program receives each argument
// as it stands: no shell reads them, and a blank in the program's path is part
// of the path; a relative path counts from the current folder. It is the
// user's: it starts in the folder it lies in, as a shortcut to it would start
// it, never in the folder the program was started from; in a session of its
// own, bound to nothing of the program's, so that it lives on when the program
// ends in any way and when a run's guard is killed; and the program deletes
// nothing of its folder. False when it could not be started, with the system's
// reason in why where one is given ("execve: Permission denied").
bool StartProgram(const QString& program, const QStringList& arguments = {}, QString* why = nullptr);

// Tests install a recorder that receives each start in place of the system and
// answers whether it started; an empty one restores the system.
void SetStartProgramRecorder(std::function<bool(const QString& program, const QStringList& arguments)> recorder);
