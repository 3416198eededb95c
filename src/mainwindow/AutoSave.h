#pragma once
// Auto-save: while a project is open, every AutoSaveMin minutes a copy of it goes
// into one of three rotating files in the program folder, "_tmpFile_", the slot
// (1 to 3), "_", the date "dd.mm.yyyy", "_", the time "hh.mm.ss" and ".xml". The
// main window's timer tmrAutoSave ticks once a minute.
//
// A copy is the program's file, never the user's: the run that holds it deletes
// it when its user exits the program, and opening one gives its work back as a
// project without a file of its own, which Save asks a name for.
//
// A copy keeps the project's own file locations, read against the project's
// folder (the program folder for a project never saved), so that it holds any
// project a save writes: a path the program folder would have to name through
// a folder holding "\" could not be stored.
//
// A run touches only the copies it holds: another copy of the program may run
// from the same folder, and a run that did not end normally leaves its copies
// for the user. A run's list in the program folder names the copies it holds
// (each with the project it is a copy of and the folder its locations are read
// against) and is locked for as long as the run lives; where the program
// folder keeps no locks, the list names the run's process instead, which a
// start asks after; a run whose process it cannot look at (in another pid
// namespace, on another host) may live, and its copies are named to the user
// as such and left as they are. It is replaced whole, never seen empty or
// cut, and each of its lines names one copy of the program folder, whatever
// the project's path holds. A copy's name is one no file and no other run's list has: where the
// time's name is taken, the next second's. A list that no living run holds
// names the copies of a run that ended otherwise: the next start names them to
// its user and holds them until its user exits the program, which deletes
// them. A file that no list names is none of the program's, whatever its name:
// no start names it and no Exit deletes it.
//
// Work taken back from a copy stays the work of the project the copy is of:
// it is named as that project, so that its locations are read against the
// project's folder and it builds as the project does, though it has no file
// of its own; its own copies name that project, and its Save starts where it
// is kept.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

class FileLock;
class Form1;

// A copy a run holds, by its name in the program folder.
struct RunCopy {
    QString name;
    // The file of the project it is a copy of; empty for a project never saved;
    // nothing when its list told none (an earlier version's list names copies alone).
    std::optional<QString> project;
    // The folder its relative locations are read against; nothing for an
    // earlier version's copy, whose locations name the files from its own folder.
    std::optional<QString> locationsFolder;
};

// The work of a copy opened as a project: the copy's path, the project it is a
// copy of, as RunCopy's, and the path the work is named by (ProjectPath).
struct WorkOfCopy {
    QString copy;
    std::optional<QString> project;
    QString named;
};

// An auto-save copy that could not be written: where it was to go, and why.
struct FailedCopy {
    QString path;
    QString reason;
};

struct AutoSaveState {
    AutoSaveState();
    ~AutoSaveState();
    AutoSaveState(AutoSaveState&&) noexcept;
    AutoSaveState& operator=(AutoSaveState&&) noexcept;

    int32_t AutoSaveTicks = 0;  // minutes counted since the timer's restart or the last auto-save
    int32_t AutoSaveSlot = 0;   // the next auto-save writes slot AutoSaveSlot + 1; runs on across projects
    QList<RunCopy> Copies;      // this run's own copies, the newest first, one a slot
    QList<RunCopy> Taken;       // the copies of ended runs that this run named to its user
    QString ListName;           // the run's list of them, once it has one
    WorkOfCopy WorkTakenBack;   // the copy last opened as a project
    // None where the program folder keeps no locks.
    std::unique_ptr<FileLock> ListLock;
    // A failed auto-save noted for the tick to tell.
    std::optional<FailedCopy> FailureNoted;
    QString UntoldFailure;                     // a failed auto-save that waits for the open dialogs to close
    std::function<QDateTime()> ClockForTests;  // the time an end's copy is named by; the system's when empty
    // The project whose failed auto-save was told.
    std::optional<QString> FailureToldFor;
};

AutoSaveState& AutoSave();
// Back to the values of a fresh start.
void ResetAutoSave();

constexpr int AutoSaveTickMs = 60000;

// Switches tmrAutoSave off, then on when AutoSaveMin is above 0, and starts the
// minute count again.
void RestartAutoSave(Form1& form);

// A tick of tmrAutoSave at the time now. Counts the minute, and on the
// AutoSaveMin-th writes the slot's new copy, which then replaces the run's older
// copy of that slot. With no project open there is nothing to save and it does
// nothing. A copy that could not be written is told once nothing of it is
// left (TellFailedAutoSave).
void tmrAutoSave_Timer(Form1& form, const QDateTime& now);

// Notes that the auto-save of the open project failed to write its copy to
// path, and why, for the tick to tell.
void NoteFailedAutoSave(const QString& path, const QString& reason);

// Tells of the auto-save failure noted, with what the user can do: once no
// dialog is open, and once for the failures until then. Told once for a
// project: its later failures are not told again.
void TellFailedAutoSave(Form1& form);

// The run ends: no auto-save comes any more, nor news of one that failed.
void EndAutoSave(Form1& form);

// The open project written to the next slot's copy now, as a tick writes it but
// with no message: for an end that no one is there to see. False when it could
// not be written.
bool SaveCopyUnattended();

// The end of the run: its own copies deleted unless they are to outlive it,
// and the copies of ended runs it named deleted at its user's own Exit. What
// stays stays named in the run's list.
void EndRunCopies(bool ownCopies, bool takenCopies);

// The copies of runs that did not end normally, taken for this run: named in
// its list, theirs deleted, so that no other start names them while it lives.
// A copy whose run was ended as it took its name gets the work written beside
// it, when that is whole. The full paths of those that hold anything, for the
// user, each once; held is false when the run's list could not be written, so
// that the next start names them again and this run's Exit leaves them.
struct EndedRunCopy {
    QString path;
    std::optional<QString> project;  // as RunCopy's
};
struct EndedRunCopies {
    QList<EndedRunCopy> copies;
    bool held = true;
    // Where no lock tells, the copies of runs whose process this start cannot
    // look at (in another pid namespace, on another host), which may still
    // run: named to the user, never taken.
    QList<EndedRunCopy> mayLive;
};
EndedRunCopies TakeCopiesOfEndedRuns();

// Whether path names an auto-save copy of the program: a file of the program
// folder that a run's list names; through a link, the file it leads to.
bool IsProgramCopy(const QString& path);
// The file at path was opened as the project: when it is an auto-save copy of
// the program (IsProgramCopy), its work is taken back, the open project being
// that work from then on. The path the work is named by: the project it is a
// copy of where its locations are read against that project's folder, else a
// path in the folder they are read against, under the copy's name; nothing
// when the file is no such copy.
std::optional<QString> TakeBackIfProgramCopy(const QString& path);
// The project file that the open project's work was taken back from a copy
// of, while it has no file of its own: empty when that project was never
// saved; nothing for a project that is not such work, or when the copy's list
// told no project.
std::optional<QString> ProjectOfWorkTakenBack();
