#pragma once
// Auto-save: while a project is open, every AutoSaveMin minutes a copy of it goes
// into one of three rotating files in the program folder, "_tmpFile_", the slot
// (1 to 3), "_", the date "dd.mm.yyyy", "_", the time "hh.mm.ss" and ".xml". The
// main window's timer tmrAutoSave ticks once a minute.
//
// A run touches only the copies it wrote itself: another copy of the program may
// run from the same folder, and a run that did not end normally leaves its
// copies for the user. While a run has copies, a list of them in the program
// folder is locked for as long as the run lives; a normal end deletes the copies
// and the list. A list that no living run holds names the copies of a run that
// ended otherwise, which the next start tells the user of, once.

#include <cstdint>
#include <memory>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class FileLock;
class Form1;

struct AutoSaveState {
    AutoSaveState();
    ~AutoSaveState();
    AutoSaveState(AutoSaveState&&) noexcept;
    AutoSaveState& operator=(AutoSaveState&&) noexcept;

    int32_t AutoSaveTicks = 0;  // minutes counted since the timer's restart or the last auto-save
    int32_t AutoSaveSlot = 0;   // the next auto-save writes slot AutoSaveSlot + 1; runs on across projects
    QStringList Copies;         // this run's copies in the program folder, the newest first, one a slot
    QString ListName;           // the run's list of them, once it has one
    std::unique_ptr<FileLock> ListLock;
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
// nothing.
void tmrAutoSave_Timer(Form1& form, const QDateTime& now);

// The open project written to the next slot's copy at the time now, as a tick
// writes it but with no message: for an end that no one is there to see. False
// when it could not be written.
bool SaveCopyUnattended(const QDateTime& now);

// A normal end: this run's copies and its list deleted.
void DeleteRunCopies();

// The copies left by runs that did not end normally, with the lists that name
// them held, so that no other start takes them meanwhile.
struct EndedRunCopies {
    EndedRunCopies();
    ~EndedRunCopies();
    EndedRunCopies(EndedRunCopies&&) noexcept;
    QStringList copies;  // full paths, the newest of each run first
    QStringList lists;
    std::vector<std::unique_ptr<FileLock>> holds;
};
EndedRunCopies FindCopiesOfEndedRuns();
// Their lists deleted once they were told of: each is told of once.
void ForgetEndedRuns(EndedRunCopies& runs);
