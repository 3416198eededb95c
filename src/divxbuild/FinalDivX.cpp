#include "divxbuild/FinalDivX.h"

#include "divxbuild/BatchVerdict.h"
#include "divxbuild/BuildFiles.h"
#include "divxbuild/BuildState.h"
#include "divxbuild/CreateDivX.h"
#include "divxbuild/MenuVideoFiles.h"
#include "divxbuild/OverlayBatch.h"
#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/runfolder.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "services/CdlgEx.h"
#include "services/DefaultHandler.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <cerrno>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kBatchName = QStringLiteral("FinalDivX.bat");
constexpr int kMuxerLine = 8;

// The windows repaint; no input is taken while the build runs.
void LetWindowsPaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

std::optional<QString> AskOutputFile(Form1& form) {
    CdlgEx dialog;
    dialog.hOwner = &form;
    dialog.InitDir = Settings().LastFolderUsed;
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("*.divx|*.divx");
    dialog.DialogTitle = QStringLiteral("Select the output DivX file");
    dialog.Flags = cdlOFNOverwritePrompt;
    dialog.DefaultExt = QStringLiteral("divx");
    try {
        dialog.ShowSave();
    } catch (const VbError&) { return std::nullopt; }
    return dialog.Filename;
}

// The output is written beside its name and renamed over it once complete: a file
// the project uses would be lost to it, and, with replaceExistDivX, deleted before
// the muxer could read it. Such a name stops the build before anything is touched.
void RefuseProjectFile(const QString& output) {
    const std::optional<FileUse> use = ProjectUseOfFiles({output});
    if (!use) return;
    StopBuild(QStringLiteral("Its name is that of a file the project uses: ") + output + QStringLiteral("\r\n") +
              FileUseText(*use));
}

// The clean-up deletes the work folder's files: an output there would go with them.
void RefuseWorkFolderOutput(const QString& output) {
    if (LiesInFolder(output, WorkFolder()))
        StopBuild(QStringLiteral("The output lies in the work folder, whose files every build deletes: ") + output);
}

// The output's name without ".divx" when it does not come from the save dialog.
std::optional<QString> OutputBase() {
    const QString& setting = Settings().NewDivXSaveToFolder;
    const double where = Val(setting);
    if (where == 2) return std::nullopt;
    const QString& project = Shared().ProjectPath;
    return ReplaceExtension(where == 1 ? project : JoinPath(setting, GetFileNameOfPath(project)), QString());
}

// The output of a name not chosen in the dialog. With replaceExistDivX an
// earlier file of the name stays until the muxer has made the new one, which
// takes its name in one step: a build that fails leaves the earlier file as it was.
QString FreeOutputName(const QString& base) {
    const QString divx = QStringLiteral(".divx");
    QString name = base;
    if (!Settings().replaceExistDivX)
        for (int number = 1; NameTaken(name + divx); ++number) name = base + QLatin1Char('_') + QString::number(number);
    return name + divx;
}

// The system refuses a name longer than a name may be only when the muxer
// makes the file, after the whole overlay stage: the build refuses it first.
void RefuseOverlongName(const QString& output, const QString& hint) {
    if (NameFits(GetFileNameOfPath(output))) return;
    StopBuild(QStringLiteral("The DivX file cannot take this name: ") + output + QStringLiteral("\r\n") +
              SystemErrorText(ENAMETOOLONG) + hint);
}

// The muxer meets a missing folder, or one that takes no new file (read-only),
// only when it makes the file, after the whole overlay stage: the build refuses
// it first.
void RefuseUnusableFolder(const QString& output) {
    const QString folder = GetPathOfFile(output);
    if (!FolderExists(folder)) StopBuild(QStringLiteral("The folder %1 for the DivX file does not exist.").arg(folder));
    if (const int refusal = WriteRefusal(folder))
        StopBuild(GetMsg(QStringLiteral("Form1"), 91,
                         QStringLiteral("The folder for the DivX file does not take new files: ")) +
                  folder + QStringLiteral("\r\n") + SystemErrorText(refusal));
}

// The output named after the project, refused where its name does not fit.
QString ProjectsOutputName(const QString& base) {
    const QString output = FreeOutputName(base);
    RefuseOverlongName(output, QStringLiteral("\r\nSave the project under a shorter name."));
    return output;
}

// The folder the final run starts in: the project's, else the program folder.
QString StartFolder() {
    const QString& project = Shared().ProjectPath;
    return LastSeparatorIndex(project) < 0 ? AppPath() : GetPathOfFile(project);
}

// Writes and runs "FinalDivX.bat"; the muxer's empty log is deleted.
BatchVerdict RunFinalBatch(Form1& form, const QString& output) {
    const QString log = LogPathFor(output);
    DeleteIfPresent(log);
    LetWindowsPaint();
    RequireQuotableFor(AppPath(), QStringLiteral("The program folder"));
    RequireQuotableFor(Shared().ProjectPath, QStringLiteral("The project's path"));
    RequireQuotableFor(output, QStringLiteral("The name of the DivX file"));
    const QString batch = BuildFileWithLog(kBatchName);
    WriteNewFile(batch, CrLfText(FinalDivXLines(output)));
    const RunResult run = RunAndWait(batch, WindowStyle::NormalFocus, WorkFolder(), &form);
    LetWindowsPaint();
    const BatchVerdict verdict = JudgeBatchRun(run, {{output, kMuxerLine}});
    if (FileExists(log) && QFileInfo(log).size() == 0) DeleteFile(log);
    return verdict;
}

}  // namespace

void RequireUsableBuildPlaces() {
    if (!Shared().ProjectLoaded) return;
    if (const std::optional<FileUse> use = ProjectUseInFolder(WorkFolder()))
        StopBuild(QStringLiteral("A file of the project lies in the work folder, whose files every build replaces "
                                 "and deletes: ") +
                  use->file + QStringLiteral("\r\n") + FileUseText(*use));
    if (const std::optional<QString> base = OutputBase()) {
        RefuseUnusableFolder(*base);
        RefuseWorkFolderOutput(*base + QStringLiteral(".divx"));
        ProjectsOutputName(*base);
    }
}

std::optional<QString> ChooseOutputFile(Form1& form) {
    const std::optional<QString> base = OutputBase();
    if (!base) {
        const std::optional<QString> chosen = AskOutputFile(form);
        if (chosen) {
            RefuseUnusableFolder(*chosen);
            RefuseProjectFile(*chosen);
            RefuseWorkFolderOutput(*chosen);
            RefuseOverlongName(*chosen, QString());
        }
        return chosen;
    }
    RefuseUnusableFolder(*base);
    RefuseWorkFolderOutput(*base + QStringLiteral(".divx"));
    const QString output = ProjectsOutputName(*base);
    if (Settings().replaceExistDivX) RefuseProjectFile(output);
    return output;
}

QStringList FinalDivXLines(const QString& output) {
    const QString banner = QStringLiteral("ECHO ") + QString(25, QLatin1Char('*'));
    const QString folder = StartFolder();
    const QString muxer = Quoted(WorkFile(QStringLiteral("divxmux.exe"))) + QStringLiteral(" -x ") +
                          Quoted(WorkFile(GetFileNameOfPath(Shared().ProjectPath))) + QStringLiteral(" -t ") +
                          Quoted(WorkFolder()) + QStringLiteral(" -o ") + Quoted(output);
    return {QStringLiteral("ECHO OFF"),
            banner,
            QStringLiteral("ECHO ** Creating final DivX **"),
            banner,
            QStringLiteral("ECHO ON"),
            DriveLine(folder),
            QStringLiteral("cd ") + Quoted(folder),
            muxer,
            Settings().addPauseDivX ? QStringLiteral("pause") : QString()};
}

void CleanWorkFolder(bool failed, const QString& keptLog, QWidget* parent) {
    const ProgramSettings& settings = Settings();
    const QString folder = WorkFolder();
    const QSet<QString>& built = DivXBuild().WorkFiles;
    const auto taken = [&](const QString& name) {
        if (settings.deleteTemp) return !failed || (name != MuxerLogName() && JoinPath(folder, name) != keptLog);
        return built.contains(name) &&
               ((settings.deleteBmp && name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) ||
                (settings.deleteDivX && name.endsWith(QStringLiteral(".divx"), Qt::CaseInsensitive)));
    };
    // This build's files, and those that killed or earlier builds left there.
    QStringList names = (RecordedBuildFiles() | built).values();
    names.sort();
    QStringList left;
    QSet<QString> stayed;
    for (const QString& name : std::as_const(names)) {
        const QString path = JoinPath(folder, name);
        if (taken(name) && FileExists(path) && !DeleteFile(path)) left << path;
        if (NameTaken(path)) stayed.insert(name);
    }
    KeepInRecord(stayed);
    // What a muxer stopped part way left, and the folders of encoders' runs
    // that were killed: each bears the program's record of its run.
    if (settings.deleteTemp) {
        DeleteNotedStalePartsIn(folder);
        RemoveEndedRunFolders(folder);
    }
    if (!left.isEmpty())
        MsgBox(QStringLiteral("These files of the work folder could not be deleted:\r\n") +
                   left.join(QStringLiteral("\r\n")),
               vbOKOnly | vbExclamation, QString(), parent);
}

void CreateDivXwithOverlays(Form1& form) {
    if (!Shared().ProjectLoaded) return;
    QString shownLog;
    bool overlaysMade = true;
    {
        const SavedMenuColors canvasColors;
        if (!ReusesEarlierOverlays(form)) overlaysMade = RunOverlayStage(form, shownLog);
    }
    if (!overlaysMade) return CleanWorkFolder(true, shownLog, &form);

    BatchVerdict verdict;
    QString output;
    try {
        const std::optional<QString> chosen = ChooseOutputFile(form);
        if (!chosen) return;
        output = *chosen;
        // What runs stopped part way left beside the output goes first.
        DeleteStalePartsBesideOutput(output);
        verdict = RunFinalBatch(form, output);
    } catch (const VbError& error) {
        ShowBuildStop(error, &form);
        return CleanWorkFolder(true, QString(), &form);
    }
    if (!verdict.ok) ReportFailedStage(QStringLiteral("Creating final DivX"), WorkFile(kBatchName), verdict, &form);
    for (int i = 0; i < 5; ++i) LetWindowsPaint();
    if (verdict.ok && Settings().RunDivX && FileExists(output)) OpenOrTell(output, &form);
    CleanWorkFolder(!verdict.ok, verdict.log, &form);
}
