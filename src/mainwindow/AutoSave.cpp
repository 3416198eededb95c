#include "mainwindow/AutoSave.h"

#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"

#include <QTimer>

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

void tmrAutoSave_Timer(Form1& form, const QDateTime& now) {
    if (Project().Tree().Count() == 0) return;
    AutoSaveState& state = AutoSave();
    if (state.AutoSaveTicks < Settings().AutoSaveMin - 1) {
        ++state.AutoSaveTicks;
        return;
    }
    const QString prefix = QStringLiteral("_tmpFile_") + QString::number(state.AutoSaveSlot + 1);
    const QStringList older = FindFiles(AppPath(), prefix + QStringLiteral("*.xml"));
    const QString name = prefix + now.toString(QStringLiteral("_dd.MM.yyyy_HH.mm.ss")) + QStringLiteral(".xml");
    // The slot's older copy goes only once the new one is written.
    if (SaveFile(form, false, true, JoinPath(AppPath(), name)) && !older.isEmpty() && older.first() != name)
        DeleteFile(JoinPath(AppPath(), older.first()));
    state.AutoSaveTicks = 0;
    state.AutoSaveSlot = (state.AutoSaveSlot + 1) % 3;
}
