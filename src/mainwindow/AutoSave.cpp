#include "mainwindow/AutoSave.h"

#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"

#include <unistd.h>
#include <functional>
#include <QFile>
#include <QTimer>

AutoSaveState::AutoSaveState() = default;
AutoSaveState::~AutoSaveState() = default;
AutoSaveState::AutoSaveState(AutoSaveState&&) noexcept = default;
AutoSaveState& AutoSaveState::operator=(AutoSaveState&&) noexcept = default;

AutoSaveState& AutoSave() {
    static AutoSaveState state;
    return state;
}

void ResetAutoSave() { AutoSave() = AutoSaveState{}; }

void RestartAutoSave(Form1& form) {
    form.tmrAutoSave->stop();
    if (Settings().AutoSaveMin > 0) form.tmrAutoSave->start();
    AutoSave().AutoSaveTicks = 0;
}

namespace {

const QString kListPattern = QStringLiteral("_tmpFileList_*.txt");

QString InProgramFolder(const QString& name) { return JoinPath(AppPath(), name); }

bool WriteList(const QString& path, const QStringList& names) {
    QFile list(path);
    return list.open(QIODevice::WriteOnly | QIODevice::Truncate) && list.write(names.join('\n').toUtf8() + '\n') >= 0 &&
           list.flush();
}

// The run's list made under a name no start looks for, locked, then renamed
// into view: a start never finds it unlocked while this run lives.
void MakeRunList(AutoSaveState& state, const QStringList& names) {
    const QString name = QStringLiteral("_tmpFileList_%1_%2.txt")
                             .arg(::getpid())
                             .arg(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
    const QString making = InProgramFolder(name + QStringLiteral(".part"));
    FileLockAttempt attempt = TryLockFile(making);
    if (!attempt.lock) return;
    if (WriteList(making, names) && RenameFile(making, InProgramFolder(name))) {
        state.ListName = name;
        state.ListLock = std::move(attempt.lock);
    } else {
        DeleteFile(making);
    }
}

// Names the copies in the run's list; a copy about to be written is named
// before it is, so that a run killed while writing it still leaves it named.
void ListRunCopies(AutoSaveState& state, const QStringList& names) {
    if (state.ListName.isEmpty()) MakeRunList(state, names);
    else
        WriteList(InProgramFolder(state.ListName), names);
}

// Writes the next slot's copy with write, then lets the run's older copy of that
// slot go.
bool WriteNextCopy(const QDateTime& now, const std::function<bool(const QString&)>& write) {
    AutoSaveState& state = AutoSave();
    const QString slot = QStringLiteral("_tmpFile_") + QString::number(state.AutoSaveSlot + 1);
    const QString name = slot + now.toString(QStringLiteral("_dd.MM.yyyy_HH.mm.ss")) + QStringLiteral(".xml");
    ListRunCopies(state, QStringList{name} + state.Copies);
    const bool written = write(InProgramFolder(name));
    if (written) {
        const auto ofSlot = [&slot](const QString& copy) { return copy.startsWith(slot + '_'); };
        for (const QString& older : state.Copies)
            if (ofSlot(older) && older != name) DeleteFile(InProgramFolder(older));
        state.Copies.removeIf(ofSlot);
        state.Copies.prepend(name);
    }
    ListRunCopies(state, state.Copies);
    state.AutoSaveTicks = 0;
    state.AutoSaveSlot = (state.AutoSaveSlot + 1) % 3;
    return written;
}

}  // namespace

void tmrAutoSave_Timer(Form1& form, const QDateTime& now) {
    if (Project().Tree().Count() == 0) return;
    AutoSaveState& state = AutoSave();
    if (state.AutoSaveTicks < Settings().AutoSaveMin - 1) {
        ++state.AutoSaveTicks;
        return;
    }
    WriteNextCopy(now, [&form](const QString& path) { return SaveFile(form, false, true, path); });
}

bool SaveCopyUnattended(const QDateTime& now) {
    if (Project().Tree().Count() == 0) return false;
    return WriteNextCopy(now, [](const QString& path) { return !WriteProjectTo(path); });
}

void DeleteRunCopies() {
    AutoSaveState& state = AutoSave();
    for (const QString& name : std::as_const(state.Copies)) DeleteFile(InProgramFolder(name));
    if (!state.ListName.isEmpty()) DeleteFile(InProgramFolder(state.ListName));
    state.Copies.clear();
    state.ListName.clear();
    state.ListLock.reset();
}

EndedRunCopies::EndedRunCopies() = default;
EndedRunCopies::~EndedRunCopies() = default;
EndedRunCopies::EndedRunCopies(EndedRunCopies&&) noexcept = default;

EndedRunCopies FindCopiesOfEndedRuns() {
    EndedRunCopies runs;
    for (const QString& name : FindFiles(AppPath(), kListPattern)) {
        const QString list = InProgramFolder(name);
        // Held: its run lives, and its copies are its own.
        FileLockAttempt ended = TryLockFile(list);
        if (!ended.lock) continue;
        for (const QString& copy : ReadTextLines(list).value_or(QStringList()))
            if (!copy.isEmpty() && FileExists(InProgramFolder(copy))) runs.copies << InProgramFolder(copy);
        runs.lists << list;
        runs.holds.push_back(std::move(ended.lock));
    }
    return runs;
}

void ForgetEndedRuns(EndedRunCopies& runs) {
    for (const QString& list : std::as_const(runs.lists)) DeleteFile(list);
    runs.holds.clear();
}
