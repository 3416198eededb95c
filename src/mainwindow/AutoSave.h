#pragma once
// Auto-save: while a project is open, every AutoSaveMin minutes a copy of it goes
// into one of three rotating files in the program folder, "_tmpFile_", the slot
// (1 to 3), "_", the date "dd.mm.yyyy", "_", the time "hh.mm.ss" and ".xml". The
// main window's timer tmrAutoSave ticks once a minute; shut-down deletes the copies.

#include <cstdint>
#include <QDateTime>
#include <QString>

class Form1;

struct AutoSaveState {
    int32_t AutoSaveTicks = 0;  // minutes counted since the timer's restart or the last auto-save
    int32_t AutoSaveSlot = 0;   // the next auto-save writes slot AutoSaveSlot + 1; runs on across projects
};

AutoSaveState& AutoSave();
// Back to the values of a fresh start.
void ResetAutoSave();

constexpr int AutoSaveTickMs = 60000;

// Switches tmrAutoSave off, then on when AutoSaveMin is above 0, and starts the
// minute count again.
void RestartAutoSave(Form1& form);

// A tick of tmrAutoSave at the time now. Counts the minute, and on the
// AutoSaveMin-th writes the slot's new copy, which then replaces the slot's older
// one. With no project open there is nothing to save and it does nothing.
void tmrAutoSave_Timer(Form1& form, const QDateTime& now);
