#include "divxbuild/BuildFiles.h"

#include "divxbuild/BuildState.h"
#include "media/ChapterCalc.h"
#include "platform/app.h"
#include "platform/commandline.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/ownfiles.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/runfolder.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <limits>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <utility>

namespace {

constexpr int kBuildStopped = 75;
constexpr int kBuildCancelled = 76;

// The folder "tmp" below the program folder: its owner's work folder.
QString ProgramTmp() { return JoinPath(AppPath(), QStringLiteral("tmp")); }

// The work folder of any other account, and of the owner where "tmp" cannot
// be used: "tmp" in a folder of the program's title in its cache folder; empty
// where it has no home.
QString AccountsWorkFolder() {
    const QString cache = CacheFolder();
    return cache.isEmpty() ? QString() : JoinPath(cache, AppTitle() + QStringLiteral("/tmp"));
}

// Where the account's work folder lies as its folders stand now, or why it is
// not the account's own.
struct AccountsWorkPlace {
    QString path;  // each link on the way followed, where it could be
    OwnPlace place;
};

AccountsWorkPlace JudgeAccountsWorkFolder() {
    const QString named = AccountsWorkFolder();
    const OwnPlace place = JudgeOwnPlace(named);
    return {place.reached.isEmpty() ? named : place.reached, place};
}

// The work folder as a holder chose, checked and locked it.
struct HeldWorkFolder {
    QString folder;
    std::unique_ptr<FileLock> lock;
};

// This copy's hold, while someone keeps it.
std::weak_ptr<HeldWorkFolder>& Held() {
    static std::weak_ptr<HeldWorkFolder> held;
    return held;
}

}  // namespace

QString PropertyOf(const TreeNode* node, const char* name) {
    return Project().GetPropertyInNode(node, QLatin1String(name));
}

namespace {

// Whether the next hold is the owner's in "tmp": the folder the program made
// there, or one it makes where the program folder takes it.
bool NextHoldInTmp() {
    return OwnsProgramFolder() &&
           (IsMarkedFolder(ProgramTmp()) || (!NameTaken(ProgramTmp()) && !WriteRefusal(AppPath())));
}

}  // namespace

QString WorkFolder() {
    if (const std::shared_ptr<HeldWorkFolder> hold = Held().lock()) return hold->folder;
    return NextHoldInTmp() ? ProgramTmp() : JudgeAccountsWorkFolder().path;
}

QString WorkFolderAsNamed() { return NextHoldInTmp() ? ProgramTmp() : AccountsWorkFolder(); }

QString WorkFile(const QString& name) { return JoinPath(WorkFolder(), name); }

namespace {

const QString kBuildRecordName = QStringLiteral(".orvelline.build");

QString BuildRecord() { return WorkFile(kBuildRecordName); }

// The first line of the builds' record: the folder it was written in
// (FolderLine), so that a record copied from another folder (a work folder kept
// under another name) names none of this folder's files.
QByteArray RecordHeader() {
    const Descriptor folder = OpenFolder(WorkFolder());
    const QByteArray line = folder.IsOpen() ? FolderLine(folder.Get()) : QByteArray();
    return line.isEmpty() ? QByteArrayLiteral("-\n") : line;
}

// Whether the record open as record was written in the folder open as folder.
bool IsRecordOf(int record, int folder) {
    QByteArray start(32, '\0');  // a line of an inode's number at most
    const ssize_t size = ::pread(record, start.data(), size_t(start.size()), 0);
    start.truncate(std::max<ssize_t>(size, 0));
    return NamesFolder(start.left(start.indexOf('\n') + 1), folder);
}

// Whether the record open as record was written in this folder.
bool IsThisFoldersRecord(int record) {
    const Descriptor folder = OpenFolder(WorkFolder());
    return folder.IsOpen() && IsRecordOf(record, folder.Get());
}

// One name a line, its bytes as a URL carries them, so that no name holds a line
// break; a line a kill cut short ends in none and names nothing.
QByteArray RecordLine(const QString& name) { return QUrl::toPercentEncoding(name) + '\n'; }

// What takes the record's name in place of a file: a link, or what
// NotAFileThere names (a named pipe, a folder, a socket, a device).
std::optional<QString> NotARecordThere(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode)) return QStringLiteral("Is a link");
    return NotAFileThere(QFile::decodeName(path));
}

// The record open for adding names, with whether it is new; the build stops,
// saying why, where it cannot be opened, or where it is another folder's.
// Looked at before it is opened, and opened without waiting, as the program's
// readers do: a named pipe put there would hold the open until some reader came.
std::pair<Descriptor, bool> OpenRecord() {
    const QString name = BuildRecord();
    const QByteArray path = QFile::encodeName(name);
    std::optional<QString> why = NotARecordThere(path);
    Descriptor record(
        why ? -1 : ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat status {};
    if (!why && (!record.IsOpen() || ::fstat(record.Get(), &status) != 0)) why = SystemErrorText(errno);
    // What took the name between the look and the open.
    if (!why && !S_ISREG(status.st_mode)) why = NotARecordThere(path).value_or(SystemErrorText(EINVAL));
    if (!why && status.st_size > 0 && !IsThisFoldersRecord(record.Get()))
        why = QStringLiteral(
            "It names the files of another folder's builds. Move it out of the work folder and try "
            "again.");
    if (why)
        StopBuild(QStringLiteral("The build's record of its files cannot be written: ") + name +
                  QStringLiteral("\r\n") + *why);
    return {std::move(record), status.st_size == 0};
}

// Adds name to the record, before the file is written; a new record begins
// with the folder it is written in. A record that takes no more leaves a
// killed build's file of that name to the user, as before.
void RecordBuildFile(const QString& name) {
    const auto [record, begun] = OpenRecord();
    const QByteArray line = (begun ? RecordHeader() : QByteArray()) + RecordLine(name);
    [[maybe_unused]] const ssize_t written = ::write(record.Get(), line.constData(), size_t(line.size()));
}

}  // namespace

QString BuildFile(const QString& name) {
    if (!DivXBuild().WorkFiles.contains(name)) {
        DivXBuild().WorkFiles.insert(name);
        RecordBuildFile(name);
    }
    return WorkFile(name);
}

namespace {

// The names the builds' record in the folder at path, open as folder, holds,
// where that folder's builds wrote it.
QSet<QString> RecordedNamesIn(const QString& path, int folder) {
    const QString recordPath = JoinPath(path, kBuildRecordName);
    RegularFile record(recordPath, kTextLinesCeiling);
    if (QFileInfo(recordPath).isSymLink() || !record.open(QIODevice::ReadOnly) || !IsRecordOf(record.Handle(), folder))
        return {};
    QList<QByteArray> lines = record.readAll().split('\n');
    lines.removeFirst();  // the header
    lines.removeLast();   // empty, or cut short
    QSet<QString> names;
    for (const QByteArray& line : std::as_const(lines)) {
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(line));
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
            !name.contains(QLatin1Char('/')))
            names.insert(name);
    }
    return names;
}

}  // namespace

QSet<QString> RecordedBuildFiles() {
    const Descriptor folder = OpenFolder(WorkFolder());
    return folder.IsOpen() ? RecordedNamesIn(WorkFolder(), folder.Get()) : QSet<QString>();
}

void KeepInRecord(const QSet<QString>& names) {
    if (names.isEmpty()) return void(QFile::remove(BuildRecord()));
    QStringList sorted = names.values();
    sorted.sort();
    QByteArray lines = RecordHeader();
    for (const QString& name : std::as_const(sorted)) lines += RecordLine(name);
    ReplaceFile(BuildRecord(), lines);
}

QString BuildFileWithLog(const QString& name) {
    BuildFile(LogPathFor(name));
    return BuildFile(name);
}

QString MuxerLogName() { return QStringLiteral("divxmux.log"); }

QString WorkFolderLockName() { return OwnFolderMarkName(); }

namespace {

// The account's own work folder, held: made where missing, with the folders
// above it, each open to the account alone. The build stops where it is not
// the account's own.
OwnFolder HoldAccountsWorkFolder() {
    const AccountsWorkPlace work = JudgeAccountsWorkFolder();
    if (work.place.refusal)
        StopBuild(QStringLiteral("The work folder cannot be used:") +
                  (work.path.isEmpty() ? QString() : QLatin1Char(' ') + work.path) + QStringLiteral("\r\n") +
                  *work.place.refusal);
    if (QString why; work.place.missing && !MakePrivateFolderSayingWhy(QFileInfo(work.path).path(), why)) {
        OwnFolder own;
        own.path = work.path;
        own.cannotMake = why;
        return own;
    }
    return HoldMarkedFolder(work.path, 0700);
}

// Whether "tmp" holds a work folder the layout before this one made there for
// an account: a folder, no link, named by the user id of the account that owns
// it (and letters after a dot where that name was taken).
bool HoldsEarlierWorkFolders() {
    const Descriptor tmp = OpenFolder(ProgramTmp());
    if (!tmp.IsOpen()) return false;
    static const QRegularExpression earlierName(QStringLiteral("^([0-9]+)(\\.[A-Za-z0-9]+)?$"));
    const QStringList names = NamesIn(tmp.Get());
    return std::any_of(names.begin(), names.end(), [&tmp](const QString& name) {
        const QRegularExpressionMatch match = earlierName.match(name);
        struct stat status {};
        return match.hasMatch() &&
               ::fstatat(tmp.Get(), QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISDIR(status.st_mode) && match.captured(1) == QString::number(status.st_uid);
    });
}

// Why the owner's "tmp" (held as tmp) is not its work folder, and what to do to
// build there again. An earlier version's work folder that the accounts shared
// (sharedEarlier) holds theirs: it goes once none needs it any more, where
// the program folder lets it go.
QString WhyTmpIsNotUsed(const OwnFolder& tmp, bool sharedEarlier) {
    const QString moveAway =
        GetMsg(QStringLiteral("Module1"), 21, QStringLiteral("To build there again, move it away."));
    // Where the program folder takes no change, "tmp" can be neither moved nor removed.
    const int programFolderRefusal = WriteRefusal(AppPath());
    const auto readOnly = [programFolderRefusal] {
        return GetMsg(QStringLiteral("Module1"), 42,
                      QStringLiteral("The program folder is read-only, so it can be neither moved away nor "
                                     "removed:")) +
               QLatin1Char('\n') + SystemErrorText(programFolderRefusal);
    };
    if (!tmp.cannotMake.isEmpty())
        return tmp.cannotMake + QLatin1Char('\n') +
               (NameTaken(ProgramTmp())
                    ? moveAway
                    : GetMsg(QStringLiteral("Module1"), 22,
                             QStringLiteral("To build there again, make the program folder writable by you.")));
    if (tmp.notMarked && sharedEarlier)
        return GetMsg(QStringLiteral("Module1"), 32,
                      QStringLiteral("It is the work folder that earlier versions of the program shared among the "
                                     "accounts, each working in a folder of its own there.")) +
               QLatin1Char('\n') +
               (programFolderRefusal
                    ? readOnly()
                    : (HoldsEarlierWorkFolders()
                           ? GetMsg(QStringLiteral("Module1"), 33,
                                    QStringLiteral(
                                        "It can be removed once the other accounts no longer need theirs in it."))
                           : moveAway));
    if (tmp.notMarked)
        return GetMsg(QStringLiteral("Module1"), 20,
                      QStringLiteral("It is not a folder the program made for its work (a folder of yours or of "
                                     "another account, a link, or a copy of the work folder), and the program "
                                     "touches nothing in it.")) +
               QLatin1Char('\n') + (programFolderRefusal ? readOnly() : moveAway);
    return tmp.refusal;
}

// Tells where the account's own work folder is, and why: for the owner, why
// "tmp" is not used (whyNotTmp), and what became of its earlier work folder
// there where that is told with it (earlier); for any other account, that the
// program folder is its owner's.
void TellAccountsWorkFolder(const QString& own, bool owner, const QString& whyNotTmp, const QString& earlier) {
    const QString text =
        (owner ? GetMsg(QStringLiteral("Module1"), 18,
                        QStringLiteral("The work folder of the program folder cannot be used:")) +
                     QLatin1Char('\n') + ProgramTmp() + QLatin1Char('\n') + whyNotTmp +
                     (earlier.isEmpty() ? QString() : QLatin1Char('\n') + earlier)
               : GetMsg(QStringLiteral("Module1"), 17,
                        QStringLiteral("Only the owner of the program folder builds in it:")) +
                     QLatin1Char('\n') + AppPath()) +
        QStringLiteral("\n\n") +
        GetMsg(QStringLiteral("Module1"), 19, QStringLiteral("This account builds in a work folder of its own:")) +
        QLatin1Char('\n') + own;
    MsgBox(text, vbInformation, AppTitle());
}

// What a take-back removed of the program's files, and the system's reason
// for the first it could not remove.
struct Removal {
    int removed = 0;
    int kept = 0;
    QString why;
};

// Removes the file of that name in the folder open as folder where it is a
// regular file: never a folder, nor a link put in its place.
void RemoveRegularFileIn(int folder, const QString& name, Removal& removal) {
    const QByteArray path = QFile::encodeName(name);
    struct stat status {};
    if (::fstatat(folder, path.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) return;
    if (::unlinkat(folder, path.constData(), 0) == 0) return void(++removal.removed);
    if (removal.kept++ == 0) removal.why = SystemErrorText(errno);
}

// What the take-back of the earlier work folder did, in the user's words.
QString TakeBackOutcome(const Removal& removal, bool gone, const QString& why) {
    if (removal.kept > 0)
        return (removal.removed == 0
                    ? GetMsg(QStringLiteral("Module1"), 30,
                             QStringLiteral("Nothing the program made there could be removed; a later build tries "
                                            "again:"))
                    : GetMsg(QStringLiteral("Module1"), 31,
                             QStringLiteral("Not all the program made there could be removed; a later build tries "
                                            "again:"))) +
               QLatin1Char('\n') + removal.why;
    if (gone)
        return GetMsg(QStringLiteral("Module1"), 24,
                      QStringLiteral("What the program made there was removed, and the folder with it."));
    if (why.isEmpty())
        return GetMsg(QStringLiteral("Module1"), 25,
                      QStringLiteral("What the program made there was removed; the folder stays with what else it "
                                     "holds."));
    return GetMsg(QStringLiteral("Module1"), 26,
                  QStringLiteral("What the program made there was removed; the folder itself could not be removed:")) +
           QLatin1Char('\n') + why;
}

// The account's work folder of the layout before this one, its user id in
// "tmp" below the program folder, made and marked for it alone, is no longer
// used: what the program made there goes as a clean-up takes it (the files its
// builds recorded, the record, what killed runs left), then its mark, and the
// folder where nothing else is left in it. Where a file of the program's stays,
// the mark stays too, for a later build to take the rest. What was done, to
// be told; nothing where there is no such folder, or another copy holds it.
struct TakenBack {
    QString told;
    bool markStays = false;
};
std::optional<TakenBack> TakeBackEarlierWorkFolder() {
    const std::optional<UnusedMarkedFolder> earlier =
        HoldUnusedMarkedFolder(ProgramTmp(), QString::number(::geteuid()));
    if (!earlier) return std::nullopt;
    Removal removal;
    for (const QString& name : RecordedNamesIn(earlier->path, earlier->folder.Get()))
        RemoveRegularFileIn(earlier->folder.Get(), name, removal);
    RemoveRegularFileIn(earlier->folder.Get(), kBuildRecordName, removal);
    DeleteNotedStalePartsIn(earlier->path);
    RemoveEndedRunFolders(earlier->path);
    if (removal.kept == 0) RemoveRegularFileIn(earlier->folder.Get(), OwnFolderMarkName(), removal);
    QString why;
    const bool gone = removal.kept == 0 && RemoveUnusedMarkedFolder(*earlier, why);
    return TakenBack{GetMsg(QStringLiteral("Module1"), 23,
                            QStringLiteral("The work folder this account used with an earlier version of the program "
                                           "is no longer used:")) +
                         QLatin1Char('\n') + earlier->path + QLatin1Char('\n') + TakeBackOutcome(removal, gone, why),
                     removal.kept > 0};
}

// What was told of the account's earlier work folder where it keeps its mark,
// in a note in the account's work folder: a folder that cannot be taken back
// (one on a read-only file system) is found again at every build of every run,
// and told once.
const QString kToldOfEarlierName = QStringLiteral(".orvelline.told");

QString ToldOfEarlierWorkFolder(const QString& own) {
    return QString::fromUtf8(
        ReadRegularFile(JoinPath(own, kToldOfEarlierName), kTextLinesCeiling).value_or(QByteArray()));
}

// Keeps told as the note. A note left from a folder taken back since is never
// read again, so none is removed by its name.
void KeepToldOfEarlierWorkFolder(const QString& own, const QString& told) {
    ReplaceFile(JoinPath(own, kToldOfEarlierName), told.toUtf8());
}

// Takes the account's earlier work folder back, and tells what was done with
// it, once; and tells, each once a run, where the account's own work folder is
// and why (for the owner, why "tmp", held as notTmp where it is not the work
// folder, is not used).
void TakeBackAndTell(bool owner, const OwnFolder* notTmp, const OwnFolder& own) {
    std::optional<QString> earlier;
    if (const std::optional<TakenBack> takenBack = TakeBackEarlierWorkFolder();
        takenBack && takenBack->told != ToldOfEarlierWorkFolder(own.path)) {
        earlier = takenBack->told;
        if (takenBack->markStays) KeepToldOfEarlierWorkFolder(own.path, takenBack->told);
    }
    // Where "tmp" is the work folder the accounts shared with earlier
    // versions, the owner is told of it and of its own earlier folder there at
    // once, and, the run through, by the same words.
    const bool sharedEarlier =
        owner && notTmp && notTmp->notMarked && (earlier || DivXBuild().TmpSharedEarlier || HoldsEarlierWorkFolders());
    DivXBuild().TmpSharedEarlier = sharedEarlier;
    const QString whyNotTmp = owner && notTmp ? WhyTmpIsNotUsed(*notTmp, sharedEarlier) : QString();
    const QString toldWithTmp = sharedEarlier ? earlier.value_or(QString()) : QString();
    // The owner is told once a run for each reason, as "tmp" is the owner's to mend.
    if (notTmp && (own.made || (owner && (DivXBuild().ToldWhyTmpIsNotUsed != whyNotTmp || !toldWithTmp.isEmpty()))))
        TellAccountsWorkFolder(own.path, owner, whyNotTmp, toldWithTmp);
    if (owner) DivXBuild().ToldWhyTmpIsNotUsed = whyNotTmp;
    if (earlier && toldWithTmp.isEmpty()) MsgBox(*earlier, vbInformation, AppTitle());
}

}  // namespace

std::shared_ptr<FileLock> HoldWorkFolder() {
    if (const std::shared_ptr<HeldWorkFolder> hold = Held().lock()) return {hold, hold->lock.get()};
    const bool owner = OwnsProgramFolder();
    OwnFolder tmp;
    // The owner's: unless it cannot be made, or is not the program's alone.
    if (owner) tmp = HoldMarkedFolder(ProgramTmp(), 0755);
    const bool inTmp = owner && tmp.cannotMake.isEmpty() && !tmp.notMarked && tmp.refusal.isEmpty();
    OwnFolder own = inTmp ? std::move(tmp) : HoldAccountsWorkFolder();
    if (own.notMarked) {
        // Named as the account's folders name it: a link on the way is what the user moves.
        const QString named = AccountsWorkFolder();
        StopBuild(QStringLiteral("The folder %1 is not one the program made for its work (it is a folder of yours, "
                                 "or a copy of the work folder), and the program touches nothing in it. Move it "
                                 "away and try again.")
                      .arg(named == own.path ? named : QStringLiteral("%1 (it leads to %2)").arg(named, own.path)));
    }
    if (!own.cannotMake.isEmpty())
        StopBuild(QStringLiteral("The work folder cannot be made: ") + own.path + QStringLiteral("\r\n") +
                  own.cannotMake);
    if (!own.refusal.isEmpty()) StopBuild(own.refusal);
    if (own.heldElsewhere)
        StopBuild(GetMsg(QStringLiteral("Module1"), 11,
                         QStringLiteral("Another copy of the program is building a DivX file or making a menu "
                                        "video in the work folder. Try again when it has finished.")) +
                  QStringLiteral("\r\n") + own.path);
    if (!own.lock)
        StopBuild(GetMsg(QStringLiteral("Module1"), 12, QStringLiteral("The work folder can not be locked: ")) +
                  own.path + QStringLiteral("\r\n") + own.cannotLock);
    const auto hold = std::make_shared<HeldWorkFolder>(HeldWorkFolder{own.path, std::move(own.lock)});
    Held() = hold;
    TakeBackAndTell(owner, inTmp ? nullptr : &tmp, own);
    return {hold, hold->lock.get()};
}

void DeleteStalePartsBesideOutput(const QString& output) {
    const QString folder = QFileInfo(InReachedFolder(output)).path();
    if (IsSameFile(folder, AppPath())) DeleteStaleParts(output);
    else
        DeleteNotedStalePartsIn(folder);
}

QString ProjectFolder() { return GetPathOfFile(Shared().ProjectPath); }

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString DriveLine(const QString& folder) {
    return folder.size() >= 2 && folder.at(1) == QLatin1Char(':') ? folder.left(2) : QString();
}

QByteArray CrLfText(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines) text += line.toUtf8() + "\r\n";
    return text;
}

int32_t WholeInt32(double value) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(WholeNumber(value), lowest, highest));
}

int32_t WholeInt32(const QString& text) { return WholeInt32(Val(text)); }

void StopBuild(const QString& why) { throw VbError(kBuildStopped, AppTitle(), why); }

void CancelBuild() {
    throw VbError(kBuildCancelled, AppTitle(),
                  GetMsg(QStringLiteral("Form1"), 86, QStringLiteral("Create DivX was cancelled.")));
}

void RequireQuotableFor(const QString& text, const QString& owner) {
    if (!QuotableText(text))
        StopBuild(owner +
                  QStringLiteral(" holds a double quote or a control character, which a command line "
                                 "cannot carry: ") +
                  text);
}

void ShowBuildStop(const VbError& error, QWidget* parent) {
    // A cancel is the user's choice, not a failure.
    if (error.Number() == kBuildCancelled) return void(MsgBox(error.Description(), vbOKOnly, QString(), parent));
    MsgBox(QStringLiteral("The DivX file was not created.\r\n") + error.Description(), vbOKOnly | vbExclamation,
           QString(), parent);
}
