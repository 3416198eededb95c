#include "mainwindow/AutoSave.h"

#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"
#include "platform/xml.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <unistd.h>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <utility>
#include <vector>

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

// A name the copies have: "_tmpFile_" and ".xml" around what names no other
// folder and holds no line break.
bool IsCopyName(const QString& name) {
    static const QRegularExpression copy(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(_tmpFile_[^/\\\p{Cc}]*\.xml)")),
        QRegularExpression::CaseInsensitiveOption);
    return copy.match(name).hasMatch();
}

// A path in a list line: a backslash written "\\", a line break "\n" or
// "\r", a tab "\t", so that no part of it is ever read as a line or a field
// of its own.
QString ListedPath(const QString& path) {
    QString listed;
    for (const QChar c : path) {
        if (c == QLatin1Char('\\')) listed += QStringLiteral(R"(\\)");
        else if (c == QLatin1Char('\n'))
            listed += QStringLiteral(R"(\n)");
        else if (c == QLatin1Char('\r'))
            listed += QStringLiteral(R"(\r)");
        else if (c == QLatin1Char('\t'))
            listed += QStringLiteral(R"(\t)");
        else
            listed += c;
    }
    return listed;
}

// The path of a list line; any other backslash stands for itself.
QString PathListed(const QString& listed) {
    const auto unescaped = [](QChar escape) {
        return escape == QLatin1Char('n')    ? QChar('\n')
               : escape == QLatin1Char('r')  ? QChar('\r')
               : escape == QLatin1Char('t')  ? QChar('\t')
               : escape == QLatin1Char('\\') ? escape
                                             : QChar();
    };
    QString path;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QChar next = i + 1 < listed.size() ? unescaped(listed[i + 1]) : QChar();
        if (listed[i] != QLatin1Char('\\') || next.isNull()) {
            path += listed[i];
            continue;
        }
        path += next;
        ++i;
    }
    return path;
}

// The line of a run's list that names the run's process; a list names it first.
const QString kProcessLine = QStringLiteral("process\t");

// A line of a run's list: the copy's name, then, each after a tab, the project
// it is a copy of and the folder its locations are read against. The lists of
// an earlier version hold the names alone, or the names and the projects.
QString ListLine(const RunCopy& copy) {
    QString line = copy.name;
    if (copy.project) line += QLatin1Char('\t') + ListedPath(*copy.project);
    if (copy.project && copy.locationsFolder) line += QLatin1Char('\t') + ListedPath(*copy.locationsFolder);
    return line;
}

// A list line as RunCopy. Three fields are this version's, whose paths hold no
// tab; in an earlier version's, the project is all that follows the name.
RunCopy ListedCopy(const QString& line) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() == 1) return {line, std::nullopt, std::nullopt};
    if (fields.size() == 3) return {fields[0], PathListed(fields[1]), PathListed(fields[2])};
    return {fields[0], PathListed(line.mid(fields[0].size() + 1)), std::nullopt};
}

// What a run's list names: its copies (a line that names no copy of the
// program folder is passed over) and its process.
struct RunList {
    QList<RunCopy> copies;
    QString process;
};
RunList ReadList(const QString& path) {
    RunList list;
    for (const QString& line : ReadTextLines(path).value_or(QStringList())) {
        if (line.startsWith(kProcessLine)) {
            list.process = line.mid(kProcessLine.size());
            continue;
        }
        const RunCopy copy = ListedCopy(line);
        if (IsCopyName(copy.name)) list.copies.append(copy);
    }
    return list;
}

// Whether the run that began to write a list, whose first bytes are start, has
// ended: they name its process on a whole line, the list's first.
bool ListWriterEnded(const QByteArray& start) {
    const qsizetype lineEnd = start.indexOf('\n');
    const QString first = QString::fromUtf8(start.left(lineEnd));
    return lineEnd >= 0 && first.startsWith(kProcessLine) && ProcessEnded(first.mid(kProcessLine.size()));
}

// Names copies in the run's list, replacing it whole; the run holds them from
// then on. The system's reason when the list could not be written.
std::optional<QString> ListRunCopies(AutoSaveState& state, const QList<RunCopy>& copies) {
    if (state.ListName.isEmpty())
        state.ListName = QStringLiteral("_tmpFileList_%1_%2.txt")
                             .arg(::getpid())
                             .arg(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
    QByteArray lines = (kProcessLine + ProcessIdentity()).toUtf8() + '\n';
    for (const RunCopy& copy : copies) lines += ListLine(copy).toUtf8() + '\n';
    FileLockAttempt replaced = ReplaceLockedFile(InProgramFolder(state.ListName), lines);
    if (!replaced.error.isEmpty()) return replaced.error;
    state.ListLock = std::move(replaced.lock);
    return std::nullopt;
}

std::optional<QString> ListHeldCopies(AutoSaveState& state) { return ListRunCopies(state, state.Copies + state.Taken); }

bool Holds(const QList<RunCopy>& copies, const QString& name) {
    return std::any_of(copies.begin(), copies.end(), [&name](const RunCopy& copy) { return copy.name == name; });
}

// The copies that the runs' lists name, living or not, but for the list leftOut.
QList<RunCopy> ListedCopies(const QString& leftOut = QString()) {
    QList<RunCopy> copies;
    for (const QString& list : FindFiles(AppPath(), kListPattern))
        if (list != leftOut) copies += ReadList(InProgramFolder(list)).copies;
    return copies;
}

// The open project, when it is the work of a copy opened since it was last saved.
const WorkOfCopy* OpenWorkOfCopy() {
    const SharedState& shared = Shared();
    const WorkOfCopy& taken = AutoSave().WorkTakenBack;
    return shared.ProjectUntitled && !taken.copy.isEmpty() && shared.ProjectPath == taken.named ? &taken : nullptr;
}

// The project file the open work is of, as RunCopy's.
std::optional<QString> ProjectOfOpenWork() {
    const SharedState& shared = Shared();
    if (!shared.ProjectUntitled) return shared.ProjectPath;
    const WorkOfCopy* work = OpenWorkOfCopy();
    return work ? work->project : QString();
}

// The copy a run's list names at path, through a link the file it leads to.
std::optional<RunCopy> ListedCopyAt(const QString& path) {
    const QFileInfo file(path);
    QList<QFileInfo> names{file};
    if (const QString target = file.canonicalFilePath(); !target.isEmpty()) names << QFileInfo(target);
    const QList<RunCopy> listed = ListedCopies();
    for (const QFileInfo& name : std::as_const(names)) {
        if (!IsSameFile(name.path(), AppPath())) continue;
        for (const RunCopy& copy : listed)
            if (copy.name == name.fileName()) return copy;
    }
    return std::nullopt;
}

// The copies that the other runs' lists name, living or not.
QSet<QString> CopiesOfOtherRuns(const AutoSaveState& state) {
    QSet<QString> names;
    for (const RunCopy& copy : ListedCopies(state.ListName)) names.insert(copy.name);
    return names;
}

// A new copy's name, claimed for this run: the time's, else the first of the
// seconds after it that neither a file nor a list has. The run's list names it
// before it is made, empty and only if no file has it, so that a start never
// finds it unnamed. The copy, or why none could be claimed.
struct Claim {
    RunCopy copy;
    QString failure;
};
Claim ClaimCopy(AutoSaveState& state, const QString& slot, QDateTime time) {
    const QSet<QString> others = CopiesOfOtherRuns(state);
    Claim claim{{QString(), ProjectOfOpenWork(), std::nullopt}, QString()};
    // Its locations are the open project's own.
    if (claim.copy.project) claim.copy.locationsFolder = GetPathOfFile(Shared().ProjectPath);
    for (;; time = time.addSecs(1)) {
        claim.copy.name = slot + time.toString(QStringLiteral("_dd.MM.yyyy_HH.mm.ss")) + QStringLiteral(".xml");
        const QString path = InProgramFolder(claim.copy.name);
        if (others.contains(claim.copy.name) || Holds(state.Copies, claim.copy.name) ||
            Holds(state.Taken, claim.copy.name) || NameTaken(path))
            continue;
        if (const std::optional<QString> failure =
                ListRunCopies(state, QList{claim.copy} + state.Copies + state.Taken)) {
            claim.failure = *failure;
            return claim;
        }
        QFile made(path);
        if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return claim;
        // Made by another meanwhile, or the folder takes no file.
        if (!NameTaken(path)) {
            claim.failure = made.errorString();
            return claim;
        }
    }
}

// What writing the next copy came to: where it went, or was to go.
struct CopyAttempt {
    QString path;
    bool written = false;
    QString claimFailure;  // why no name could be claimed for it
};

// Writes the next slot's copy with write, then lets the run's older copy of that
// slot go.
CopyAttempt WriteNextCopy(const QDateTime& now, const std::function<bool(const QString&)>& write) {
    AutoSaveState& state = AutoSave();
    const QString slot = QStringLiteral("_tmpFile_") + QString::number(state.AutoSaveSlot + 1);
    const Claim claim = ClaimCopy(state, slot, now);
    CopyAttempt attempt{InProgramFolder(claim.copy.name), false, claim.failure};
    if (claim.failure.isEmpty()) {
        attempt.written = write(attempt.path);
        if (attempt.written) {
            const auto ofSlot = [&slot](const RunCopy& copy) { return copy.name.startsWith(slot + '_'); };
            for (const RunCopy& older : std::as_const(state.Copies))
                if (ofSlot(older)) DeleteFile(InProgramFolder(older.name));
            state.Copies.removeIf(ofSlot);
            state.Copies.prepend(claim.copy);
        } else {
            DeleteFile(attempt.path);  // the empty file that claimed the name
        }
        ListHeldCopies(state);
    }
    state.AutoSaveTicks = 0;
    state.AutoSaveSlot = (state.AutoSaveSlot + 1) % 3;
    return attempt;
}

// What a run ended at its copy's rename left beside the copy: the newest part
// that holds a whole project takes the copy's place, the others go.
void TakeInLeftParts(const QString& copy) {
    for (const QString& part : StaleParts(copy)) {
        pugi::xml_document whole;
        if (!LoadXmlFile(whole, part, kProjectFileCeiling) && RenameFile(part, copy)) break;
    }
    DeleteStaleParts(copy);
}

// The path the work of the copy at path is named by: its locations are read
// against the folder of that path.
QString WorkNamed(const QString& path, const RunCopy& copy) {
    // An earlier version's copy names the files from its own folder.
    if (!copy.locationsFolder) return path;
    if (copy.project && !copy.project->isEmpty() && GetPathOfFile(*copy.project) == *copy.locationsFolder)
        return *copy.project;
    return JoinPath(*copy.locationsFolder, GetFileNameOfPath(path));
}

QDateTime CopyTime() {
    const AutoSaveState& state = AutoSave();
    return state.ClockForTests ? state.ClockForTests() : QDateTime::currentDateTime();
}

}  // namespace

void tmrAutoSave_Timer(Form1& form, const QDateTime& now) {
    if (Project().Tree().Count() == 0) return;
    AutoSaveState& state = AutoSave();
    if (state.AutoSaveTicks < Settings().AutoSaveMin - 1) {
        ++state.AutoSaveTicks;
        return;
    }
    const CopyAttempt copy =
        WriteNextCopy(now, [&form](const QString& path) { return SaveFile(form, false, true, path); });
    if (!copy.claimFailure.isEmpty()) NoteFailedAutoSave(copy.path, copy.claimFailure);
    // Told once the name it claimed is let go: a run ended over the message leaves no empty copy.
    TellFailedAutoSave(form);
}

void NoteFailedAutoSave(const QString& path, const QString& reason) { AutoSave().FailureNoted = {path, reason}; }

void TellFailedAutoSave(Form1& form) {
    AutoSaveState& state = AutoSave();
    const std::optional<FailedCopy> failed = std::exchange(state.FailureNoted, std::nullopt);
    const QString project = Shared().ProjectPath;
    if (!failed || state.FailureToldFor == project) return;
    const bool waiting = !state.UntoldFailure.isEmpty();
    state.UntoldFailure =
        GetMsg(QStringLiteral("Form1"), 61,
               QStringLiteral("Auto-save failed: its copy of the project could not be written to")) +
        QStringLiteral("\n") + failed->path + QStringLiteral("\n\n") + failed->reason + QStringLiteral("\n\n") +
        GetMsg(QStringLiteral("Form1"), 87,
               QStringLiteral("Save the project yourself to keep your work. Auto-save goes on trying, and tells "
                              "no more of it for this project."));
    if (waiting) return;
    // Not over a question the user is answering: told when it is answered.
    AfterOpenDialogs([owner = QPointer<Form1>(&form), project] {
        const QString text = std::exchange(AutoSave().UntoldFailure, QString());
        if (text.isEmpty()) return;
        AutoSave().FailureToldFor = project;
        MsgBox(text, vbExclamation, AppTitle(), owner.data());
    });
}

void EndAutoSave(Form1& form) {
    form.tmrAutoSave->stop();
    AutoSave().UntoldFailure.clear();
}

bool SaveCopyUnattended() {
    if (Project().Tree().Count() == 0) return false;
    return WriteNextCopy(CopyTime(), [](const QString& path) { return !WriteUsersProject(path); }).written;
}

void EndRunCopies(bool ownCopies, bool takenCopies) {
    AutoSaveState& state = AutoSave();
    const auto deleteAll = [](QList<RunCopy>& copies) {
        for (const RunCopy& copy : std::as_const(copies)) DeleteFile(InProgramFolder(copy.name));
        copies.clear();
    };
    if (ownCopies) deleteAll(state.Copies);
    if (takenCopies) deleteAll(state.Taken);
    if (state.ListName.isEmpty()) return;
    if (!state.Copies.isEmpty() || !state.Taken.isEmpty()) {
        ListHeldCopies(state);
        return;
    }
    DeleteFile(InProgramFolder(state.ListName));
    state.ListName.clear();
    state.ListLock.reset();
}

EndedRunCopies TakeCopiesOfEndedRuns() {
    AutoSaveState& state = AutoSave();
    // One start at a time takes them.
    const std::unique_ptr<FileLock> folder = LockFolder(AppPath());
    // What a run killed while it wrote its list left beside it; a living run's is
    // locked or, where no lock can be had, names a process that still runs.
    DeleteStalePartsInOwnFolder(AppPath(), kListPattern, ListWriterEnded);
    QSet<QString> living;
    QList<RunCopy> ended, unseen;
    QStringList endedLists;
    std::vector<std::unique_ptr<FileLock>> endedHolds;
    for (const QString& name : FindFiles(AppPath(), kListPattern)) {
        const QString list = InProgramFolder(name);
        FileLockAttempt ends = TryLockNamedFile(list);
        if (!ends.lock && !ends.heldElsewhere && !ends.keepsNoLocks) continue;  // gone meanwhile
        const RunList named = ReadList(list);
        // Where no lock tells, the process the list names does. Where this
        // start cannot look at it (another pid namespace or host; an earlier
        // version's list names none), its run may live: its copies are named,
        // never taken.
        const ProcessFate fate = ends.keepsNoLocks ? FateOfProcess(named.process) : ProcessFate::Ended;
        if (ends.heldElsewhere || fate != ProcessFate::Ended) {
            for (const RunCopy& copy : named.copies) living.insert(copy.name);
            if (!ends.heldElsewhere && fate == ProcessFate::Unseen) unseen += named.copies;
            continue;
        }
        ended += named.copies;
        endedLists << list;
        endedHolds.push_back(std::move(ends.lock));
    }

    EndedRunCopies told;
    for (const RunCopy& copy : std::as_const(ended)) {
        if (living.contains(copy.name) || Holds(state.Taken, copy.name)) continue;
        TakeInLeftParts(InProgramFolder(copy.name));
        const QFileInfo file(InProgramFolder(copy.name));
        if (!file.exists()) continue;
        state.Taken.append(copy);
        // An empty one is the name a run claimed and was ended before it wrote the copy.
        if (file.size() > 0) told.copies.append({file.filePath(), copy.project});
    }
    for (const RunCopy& copy : std::as_const(unseen))
        if (const QFileInfo file(InProgramFolder(copy.name)); file.size() > 0)
            told.mayLive.append({file.filePath(), copy.project});
    if (!state.Taken.isEmpty() && ListHeldCopies(state).has_value()) {
        // Not listed, not held: the next start names them again.
        state.Taken.clear();
        told.held = false;
        return told;
    }
    for (const QString& list : std::as_const(endedLists))
        if (list != InProgramFolder(state.ListName)) DeleteFile(list);  // this run's may have its name
    return told;
}

bool IsProgramCopy(const QString& path) { return ListedCopyAt(path).has_value(); }

std::optional<QString> TakeBackIfProgramCopy(const QString& path) {
    const std::optional<RunCopy> copy = ListedCopyAt(path);
    AutoSave().WorkTakenBack = copy ? WorkOfCopy{path, copy->project, WorkNamed(path, *copy)} : WorkOfCopy{};
    if (!copy) return std::nullopt;
    return AutoSave().WorkTakenBack.named;
}

std::optional<QString> ProjectOfWorkTakenBack() {
    const WorkOfCopy* work = OpenWorkOfCopy();
    return work ? work->project : std::nullopt;
}
