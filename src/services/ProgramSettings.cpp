#include "services/ProgramSettings.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/ownfiles.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"
#include "services/LangDoc.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QFileInfo>

namespace {

// The account that owns the program folder; this one where it cannot be looked at.
uid_t ProgramFolderOwner() {
    struct stat folder {};
    return ::stat(QFile::encodeName(AppPath()).constData(), &folder) == 0 ? folder.st_uid : ::geteuid();
}

// The account's own folders: its home, and the program folder for its owner.
QStringList OwnFolders() {
    QStringList own{AccountHome()};
    if (OwnsProgramFolder()) own << AppPath();
    return own;
}

// A path as one word of a shell's command line, whatever it holds.
QString ShellWord(const QString& path) { return u'\'' + QString(path).replace(u'\'', QStringLiteral("'\\''")) + u'\''; }

using Fault = OwnFileJudgement::Fault;

// Whether the account itself mends a place at fault, by taking write
// permission from all but itself: one of its own that others may write as its
// mode or an access control list lets them, or as its group holds another
// account. A folder with the sticky bit is one the accounts share: its own
// file is kept elsewhere.
bool MendedByTheAccount(const OwnFileJudgement::AtFault& place) {
    return (place.fault == Fault::OthersWriteFile || place.fault == Fault::OthersChangeFolder) &&
           place.owner == ::geteuid() && !(place.mode & S_ISVTX);
}

// The places of a judgement that the account mends itself.
QStringList ToMend(const OwnFileJudgement& judged) {
    QStringList paths;
    for (const OwnFileJudgement::AtFault& place : judged.faults)
        if (MendedByTheAccount(place)) paths << place.at;
    return paths;
}

// The one command this account runs to keep the places at fault it mends
// itself to itself; nothing where there are none.
QString WhatToDo(QStringList paths) {
    paths.removeDuplicates();
    if (paths.isEmpty()) return QString();
    QStringList words;
    for (const QString& path : std::as_const(paths)) words << ShellWord(path);
    return QStringLiteral("\n\n") +
           (paths.size() == 1
                ? GetMsg(QStringLiteral("Form1"), 113, QStringLiteral("Make it writable by this account alone:"))
                : GetMsg(QStringLiteral("Form1"), 116, QStringLiteral("Make them writable by this account alone:"))) +
           QStringLiteral("\nchmod go-w ") + words.join(u' ');
}

// What is wrong with one place at fault, in the user's words.
QString AtFaultText(const OwnFileJudgement::AtFault& place) {
    switch (place.fault) {
    case Fault::AnothersFile:
        return GetMsg(QStringLiteral("Form1"), 105, QStringLiteral("The file belongs to another account."));
    case Fault::OthersWriteFile:
        return GetMsg(QStringLiteral("Form1"), 106, QStringLiteral("Other accounts may write the file."));
    case Fault::AnothersFolder:
        return GetMsg(QStringLiteral("Form1"), 107, QStringLiteral("The folder belongs to another account:")) +
               QStringLiteral("\n") + place.at;
    case Fault::OthersChangeFolder:
        // Whoever may change the program folder may replace the program too.
        if (IsSameFile(place.at, AppPath()))
            return GetMsg(QStringLiteral("Form1"), 108,
                          QStringLiteral("Other accounts may change the program folder, and so the program itself:")) +
                   QStringLiteral("\n") + place.at;
        return GetMsg(QStringLiteral("Form1"), 109, QStringLiteral("Other accounts may change the folder:")) +
               QStringLiteral("\n") + place.at;
    case Fault::NotAFolder:
        return GetMsg(QStringLiteral("Form1"), 121, QStringLiteral("What stands there is not a folder:")) +
               QStringLiteral("\n") + place.at;
    case Fault::NotPrivate:
        return GetMsg(QStringLiteral("Form1"), 122,
                      QStringLiteral("A runtime folder must be a folder of this account's own, open to it alone "
                                     "(mode 0700)."));
    case Fault::None:
    case Fault::Unwalked: break;
    }
    return QString();
}

// Why a judged file is not its account's own, in the user's words, without
// what mends it; nothing where it is. The place at fault nearest the file is
// told, after each before it on the way that the account mends itself, so
// that one box names every folder to mend.
std::optional<QString> WhyNotOwn(const OwnFileJudgement& judged) {
    if (judged.fault == Fault::None) return std::nullopt;
    if (judged.fault == Fault::Unwalked)
        return GetMsg(QStringLiteral("Form1"), 114, QStringLiteral("The way to the file could not be looked at:")) +
               QStringLiteral("\n") + judged.at + QStringLiteral("\n") + judged.failure;
    QStringList told;
    for (size_t k = 0; k < judged.faults.size(); ++k)
        if (k + 1 == judged.faults.size() || MendedByTheAccount(judged.faults[k]))
            told << AtFaultText(judged.faults[k]);
    return told.join(u'\n');
}

// Why a judged file is not its account's own, and what mends it where the
// account can; nothing where it is.
std::optional<QString> NotOwnText(const OwnFileJudgement& judged) {
    const std::optional<QString> why = WhyNotOwn(judged);
    if (!why) return std::nullopt;
    return *why + WhatToDo(ToMend(judged));
}

// A place as judged now: where it lies, or why it is not the account's own
// and the places the account mends itself; whether it is still to be made.
struct JudgedPlace {
    QString reached;
    std::optional<QString> why;
    QStringList toMend;
    bool missing = false;

    OwnPlace AsOwnPlace() const {
        return {reached, why ? std::optional<QString>(*why + WhatToDo(toMend)) : std::nullopt, missing};
    }
};

JudgedPlace JudgePlace(const QString& path) {
    if (path.isEmpty())
        return {QString(),
                GetMsg(QStringLiteral("Form1"), 115, QStringLiteral("This account has no home folder.")),
                {},
                false};
    const OwnFileJudgement judged = JudgeOwnFile(path, OwnFolders());
    return {judged.reached, WhyNotOwn(judged), ToMend(judged), judged.missing};
}

// The settings file as it stands now.
JudgedPlace JudgeSettingsFile() {
    // Refused once in this run: whatever the file is now, the run began without it.
    if (const QString& refused = Settings().Refusal; !refused.isEmpty()) return {QString(), refused, {}, false};
    const QString name = SettingsFilePath();
    if (name.isEmpty())
        return {QString(),
                GetMsg(QStringLiteral("Form1"), 110,
                       QStringLiteral("This account has no home folder, and so no settings file.")),
                {},
                false};
    return JudgePlace(name);
}

// The file the settings are read from: none, so that every key takes its
// default, where the account's settings file is not its own.
QString SettingsFileToRead() { return JudgeSettingsFile().reached; }

// Whether this run refused the settings file before; from now on it has. A
// refusal is told once, and the file is neither read nor written again in the
// run, whatever a later look at it finds.
bool RefusedBefore(const QString& refusal) {
    QString& refused = Settings().Refusal;
    if (!refused.isEmpty()) return true;
    refused = refusal;
    return false;
}

std::optional<int32_t> ToLong(double value) {
    try {
        return CLng(value);
    } catch (const VbError&) { return std::nullopt; }
}

// Reads keys of the settings file by their kind, section by section, from one
// reading of it: a missing key, or one whose number does not fit, gives the
// default.
class SettingsReader {
public:
    SettingsReader(const QString& file, QString section) : settings_(file), section_(std::move(section)) {}
    void SetSectionName(QString section) { section_ = std::move(section); }

    QString Text(const QString& key, const QString& defaultValue) {
        return settings_.Entry(section_, key).value_or(defaultValue);
    }
    double Number(const QString& key, double defaultValue) {
        const std::optional<QString> value = settings_.Entry(section_, key);
        return value ? Val(*value) : defaultValue;
    }
    bool Switch(const QString& key, bool defaultValue) { return Number(key, defaultValue ? -1 : 0) != 0; }

    int32_t Integer(const QString& key, int32_t defaultValue) {
        return ToLong(Number(key, defaultValue)).value_or(defaultValue);
    }

    float Real(const QString& key, float defaultValue) {
        const double value = Number(key, defaultValue);
        if (std::abs(value) > std::numeric_limits<float>::max()) return defaultValue;
        return static_cast<float>(value);
    }

    // Why the file could not be read; empty when it was, or is missing.
    const QString& Failure() const { return settings_.Failure(); }

    // Written as an integer, read as the number it is.
    double WholeNumber(const QString& key, double defaultValue) {
        const double value = Number(key, defaultValue);
        return ToLong(value) ? value : defaultValue;
    }

private:
    ProfileReader settings_;
    QString section_;
};

// The text-button palette keeps only its position; the others their size,
// auto-hide switch and column divider as well.
enum class PlaceKind { PositionOnly, Sized };

struct PlaceKey {
    const char* prefix;
    PlaceKind kind;
    PropertyWindowPlace ProgramSettings::*member;
};

const PlaceKey kPlaceKeys[] = {
    {"PropText", PlaceKind::PositionOnly, &ProgramSettings::PropText},
    {"Prop", PlaceKind::Sized, &ProgramSettings::Prop},
    {"PropMenu", PlaceKind::Sized, &ProgramSettings::PropMenu},
};

void ReadPlace(SettingsReader& read, const PlaceKey& key, const PropertyWindowPlace& defaults,
               PropertyWindowPlace& place) {
    const QString prefix = key.prefix;
    place.X = read.Integer(prefix + "X", defaults.X);
    place.Y = read.Integer(prefix + "Y", defaults.Y);
    if (key.kind == PlaceKind::PositionOnly) return;
    place.Width = read.Integer(prefix + "Width", defaults.Width);
    place.Height = read.Integer(prefix + "Height", defaults.Height);
    place.AutoHide = read.Switch(prefix + "Pined", defaults.AutoHide);
    if (place.AutoHide) place.ActiveHeight = place.Height;
    place.MiddleWidth = read.WholeNumber(prefix + "Middle", defaults.MiddleWidth);
}

void WritePlace(IniFileWrites& ini, const PlaceKey& key, const PropertyWindowPlace& defaults,
                const PropertyWindowPlace& place) {
    const QString prefix = key.prefix;
    ini.PutString(prefix + "X", QString::number(place.X));
    ini.PutString(prefix + "Y", QString::number(place.Y));
    if (key.kind == PlaceKind::PositionOnly) return;
    ini.PutString(prefix + "Width", QString::number(place.Width));
    // While auto-hide is on the window may be shrunk to its caption bar: keep its full height.
    ini.PutString(prefix + "Height", QString::number(place.AutoHide ? place.ActiveHeight : place.Height));
    ini.PutString(prefix + "Pined", SwitchText(place.AutoHide));
    const double middle = ToLong(place.MiddleWidth) ? place.MiddleWidth : defaults.MiddleWidth;
    ini.PutString(prefix + "Middle", QString::number(CLng(middle)));
}

// The saved language, or English when it has no language file that loads. A
// file that is there but cannot be read now may be read at the next start: the
// saved language is kept for it.
void LoadSavedLanguage(const QString& language, QWidget* mainWindow) {
    bool unread = false;
    if (!LoadNewLang(LanguageBaseName(language), mainWindow, &unread)) CurrentLang() = LanguageBaseName("English");
    Settings().KeptLang = unread ? language : QString();
}

template <typename T>
struct Key {
    const char* name;
    T ProgramSettings::*member;
};

const Key<bool> kSwitchKeys[] = {
    {"HelpOnTop", &ProgramSettings::HelpOnTop},
    {"UseOnlyVD", &ProgramSettings::UseOnlyVD},
    {"DonNotInvolveCliExe", &ProgramSettings::DonNotInvolveCliExe},
    {"ShowDOScli", &ProgramSettings::ShowDOScli},
    {"ShowDebugMessage", &ProgramSettings::ShowDebugMessage},
    {"RunDivX", &ProgramSettings::RunDivX},
    {"checkFirst", &ProgramSettings::checkFirst},
    {"deleteTemp", &ProgramSettings::deleteTemp},
    {"deleteBmp", &ProgramSettings::deleteBmp},
    {"deleteDivX", &ProgramSettings::deleteDivX},
    {"addPauseDivX", &ProgramSettings::addPauseDivX},
    {"addPauseOverlays", &ProgramSettings::addPauseOverlays},
    {"replaceExistDivX", &ProgramSettings::replaceExistDivX},
};

const Key<int32_t> kIntegerKeys[] = {
    {"GuideLineColor", &ProgramSettings::GuideLineColor},     {"AutoSaveMin", &ProgramSettings::AutoSaveMin},
    {"defOverlayColor1", &ProgramSettings::defOverlayColor1}, {"defOverlayColor2", &ProgramSettings::defOverlayColor2},
    {"defOverlayColor3", &ProgramSettings::defOverlayColor3}, {"defButtonColor", &ProgramSettings::defButtonColor},
};

const Key<QString> kTextKeys[] = {
    {"cliPath", &ProgramSettings::cliPath},
    {"virtualDubPath", &ProgramSettings::virtualDubPath},
    {"NewDivXSaveToFolder", &ProgramSettings::NewDivXSaveToFolder},
    {"DefOverlay", &ProgramSettings::DefOverlay},
    {"defLang", &ProgramSettings::defLang},
};

// The main window's placement (twips) and its splitters (pixels): the layout SaveValues writes back.
const Key<float> kLayoutKeys[] = {
    {"Left", &ProgramSettings::Left},     {"Top", &ProgramSettings::Top},   {"Width", &ProgramSettings::Width},
    {"Height", &ProgramSettings::Height}, {"Diax", &ProgramSettings::Diax}, {"Diax2", &ProgramSettings::Diax2},
};

void ReadGeneral(SettingsReader& read, const ProgramSettings& defaults, ProgramSettings& s) {
    for (const auto& key : kSwitchKeys) s.*key.member = read.Switch(key.name, defaults.*key.member);
    for (const auto& key : kIntegerKeys) s.*key.member = read.Integer(key.name, defaults.*key.member);
    for (const auto& key : kTextKeys) s.*key.member = read.Text(key.name, defaults.*key.member);
    for (const auto& key : kLayoutKeys) s.*key.member = read.Real(key.name, defaults.*key.member);
    s.LastFolderUsed = read.Text("LastFolderUsed", AppPath());
    s.RulerSize = read.Switch("ShowRulers", defaults.RulerSize != 0) ? RulerThickness : 0;
    s.DefOverlayPos = read.Switch("DefOverlayPos", defaults.DefOverlayPos != 0) ? 1 : 0;
    s.MethodForPicToMenu = read.Switch("MethodForPicToMenu", defaults.MethodForPicToMenu != 0) ? 1 : 0;
    s.defLang = s.defLang.toLower();
    const int32_t doubleClick = read.Integer("DoubleClickInButtonsAction", defaults.DoubleClickInButtonsAction);
    s.DoubleClickInButtonsAction = doubleClick >= 0 && doubleClick <= 2 ? doubleClick : 1;
    for (const PlaceKey& key : kPlaceKeys) ReadPlace(read, key, defaults.*key.member, s.*key.member);
}

// Empty entries are left out, so the list has no gaps.
QStringList ReadRecentFiles(SettingsReader& read) {
    read.SetSectionName("RecentFiles");
    const double stored = std::clamp(read.Number("FilesCount", 0), 0.0, double(MaxRecentFiles));
    const int count = static_cast<int>(RoundHalfEven(stored));
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString path = read.Text("File" + QString::number(i), QString()).trimmed();
        if (!path.isEmpty()) files << path;
    }
    return files;
}

// A path with a line break cannot be an entry of the file: it is left out, and
// the count is of the entries written.
void WriteRecentFiles(IniFileWrites& ini, const QStringList& files) {
    QStringList kept = files;
    kept.removeIf([](const QString& file) { return !ProfileCanHold(file); });
    ini.SetSectionName("RecentFiles");
    ini.PutString("FilesCount", QString::number(kept.size()));
    for (qsizetype i = 0; i < kept.size(); ++i) ini.PutString("File" + QString::number(i + 1), kept[i]);
}

// What happened to the settings file, the file, the system's reason where
// there is one, and what follows from it. Without a file to name, the reason
// says why there is none.
QString SettingsFileFaultText(const QString& happened, const QString& reason, const QString& consequence) {
    QString text;
    if (const QString file = SettingsFilePath(); !file.isEmpty()) text = happened + QStringLiteral("\n") + file;
    if (!reason.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + reason;
    return text + QStringLiteral("\n\n") + consequence;
}

// Tells what happened to the settings file (SettingsFileFaultText).
void TellSettingsFileFault(const QString& happened, const QString& reason, const QString& consequence, QWidget* owner) {
    MsgBox(SettingsFileFaultText(happened, reason, consequence), vbExclamation, AppTitle(), owner);
}

// What the process does not use, as the user is told it.
QString RefusedHeading(ProcessFolderRefusal::Refused what) {
    switch (what) {
    case ProcessFolderRefusal::Refused::QtsFile:
        return GetMsg(QStringLiteral("Form1"), 118, QStringLiteral("Qt neither reads nor writes its file:"));
    case ProcessFolderRefusal::Refused::Display:
        return GetMsg(QStringLiteral("Form1"), 123,
                      QStringLiteral("The program does not connect to the Wayland display the session names, at:"));
    case ProcessFolderRefusal::Refused::Folder: break;
    }
    return GetMsg(QStringLiteral("Form1"), 117,
                  QStringLiteral("The program and the libraries it uses neither read nor write in the folder:"));
}

// What the process does not use of the account's folders, of Qt's files in
// one or of the session's display, why, and what it uses in its place.
QString ProcessRefusalText(const ProcessFolderRefusal& refused) {
    QString text = RefusedHeading(refused.what) + QStringLiteral("\n") + refused.path + QStringLiteral("\n\n") +
                   WhyNotOwn(refused.judged).value_or(QString());
    if (!refused.usedInstead.isEmpty())
        text += QStringLiteral("\n\n") +
                GetMsg(QStringLiteral("Form1"), 119, QStringLiteral("They use this folder of the account's instead:")) +
                QStringLiteral("\n") + refused.usedInstead;
    return text;
}

// Tells at the start, in one box, why the settings file is not read where it
// is not (settingsRefused), and what the process was not given of the
// account's folders and why, each once; then the one command that mends all
// the account mends itself. No box where there is nothing to tell.
void TellTheStartsRefusals(const std::optional<JudgedPlace>& settingsRefused, QWidget* owner) {
    QStringList told, toMend;
    if (settingsRefused) {
        told << SettingsFileFaultText(
            GetMsg(QStringLiteral("Form1"), 104, QStringLiteral("The settings are not read from")),
            settingsRefused->why.value_or(QString()),
            GetMsg(QStringLiteral("Form1"), 112,
                   QStringLiteral("The program starts with its default settings, and keeps no change of them.")));
        toMend << settingsRefused->toMend;
    }
    for (const ProcessFolderRefusal& refused : ProcessFolderRefusals()) {
        told << ProcessRefusalText(refused);
        toMend << ToMend(refused.judged);
    }
    if (!told.isEmpty()) MsgBox(told.join(QStringLiteral("\n\n")) + WhatToDo(toMend), vbExclamation, AppTitle(), owner);
}

}  // namespace

QString DisplayRefusalsText() {
    QStringList told, toMend;
    for (const ProcessFolderRefusal& refused : ProcessFolderRefusals())
        if (refused.what == ProcessFolderRefusal::Refused::Display) {
            told << ProcessRefusalText(refused);
            toMend << ToMend(refused.judged);
        }
    return told.isEmpty() ? QString() : told.join(QStringLiteral("\n\n")) + WhatToDo(toMend);
}

namespace {

// Why the settings could not be written: the system's reason, and what to do
// where the file would be larger than the program reads.
QString WhyNotWritten(const FileWriteResult& written) {
    return NotWrittenText(
        written, GetMsg(QStringLiteral("Form1"), 77,
                        QStringLiteral("The program reads no settings file of that size. Make the file smaller by "
                                       "removing lines that are not the program's settings, such as comments.")));
}

// The program folder's settings, which the account's own file begins as: its
// bytes, or nothing where it is missing, could not be read, or is not its
// owner's own (why, then).
struct FirstCopy {
    std::optional<QByteArray> bytes;
    QString unread;
    QString refused;

    bool Found() const { return bytes || !unread.isEmpty() || !refused.isEmpty(); }
};

FirstCopy ReadOwnersSettings() {
    const OwnFileJudgement judged =
        JudgeOwnFile(ProgramFolderSettingsFilePath(), {AppPath()}, AccountOf(ProgramFolderOwner()));
    if (judged.fault == OwnFileJudgement::Fault::Unwalked) return {std::nullopt, judged.failure, QString()};
    if (const std::optional<QString> refusal = NotOwnText(judged)) return {std::nullopt, QString(), *refusal};
    if (judged.missing) return {};
    RegularFile file(judged.reached, kSettingsFileCeiling);
    const std::optional<QByteArray> bytes = file.open(QIODevice::ReadOnly) ? file.ReadRest() : std::nullopt;
    return {bytes, bytes || file.Missing() ? QString() : file.errorString(), QString()};
}

// Makes the account's own settings file at own, and its folder, as its first
// start does: begun as the program folder's settings, and the folders made
// open to the account alone whatever the umask, as the file is read only where
// they are its own. The system's reason where it could not.
FileWriteResult MakeOwnSettingsFile(const QString& own, const FirstCopy& first) {
    QString why;
    if (!MakePrivateFolderSayingWhy(QFileInfo(own).path(), why)) return {false, why};
    return ReplaceOwnFile(own, first.bytes.value_or(QByteArray()), kSettingsFileCeiling);
}

// Tells where the account's own settings file was made, and from what: the
// program folder's, or the defaults where that is missing, could not be read
// or is not its owner's own (why, then). The program folder's is named only
// where it is there.
void TellOwnSettingsFileMade(const FirstCopy& first, const QString& own, QWidget* owner) {
    QString text;
    if (first.Found())
        text = GetMsg(QStringLiteral("Form1"), 99,
                      QStringLiteral("The program's settings file holds the settings of the program folder's "
                                     "owner alone:")) +
               QStringLiteral("\n") + ProgramFolderSettingsFilePath() + QStringLiteral("\n\n");
    if (!first.unread.isEmpty())
        text += GetMsg(QStringLiteral("Form1"), 101, QStringLiteral("That file could not be read:")) +
                QStringLiteral("\n") + first.unread + QStringLiteral("\n\n");
    if (!first.refused.isEmpty())
        text += GetMsg(QStringLiteral("Form1"), 111,
                       QStringLiteral("That file is not copied, as it may not be the owner's:")) +
                QStringLiteral("\n") + first.refused + QStringLiteral("\n\n");
    text += first.bytes ? GetMsg(QStringLiteral("Form1"), 100,
                                 QStringLiteral("This account keeps its settings in a file of its own, begun as a "
                                                "copy of that one:"))
                        : GetMsg(QStringLiteral("Form1"), 102,
                                 QStringLiteral("This account keeps its settings in a file of its own, begun with "
                                                "the default settings:"));
    MsgBox(text + QStringLiteral("\n") + own, vbInformation, AppTitle(), owner);
}

// The settings file as the start judged it, once: where the start reads it
// (nowhere where it is not the account's own), and whether the start told
// that the settings begin with their defaults.
struct StartingFile {
    QString read;
    bool toldDefaults = false;
};

// Judges the settings file at the start: where it is not the account's own,
// says why. An account other than the program folder's owner that has no
// settings file of its own yet gets one, begun from the program folder's, and
// is told where it is; where it cannot be made, why.
StartingFile PrepareSettingsFile(QWidget* owner) {
    const JudgedPlace place = JudgeSettingsFile();
    if (place.why) {
        if (!RefusedBefore(*place.AsOwnPlace().refusal)) TellTheStartsRefusals(place, owner);
        return {QString(), true};
    }
    TellTheStartsRefusals(std::nullopt, owner);
    if (OwnsProgramFolder() || !place.missing) return {place.reached, false};
    const FirstCopy first = ReadOwnersSettings();
    const FileWriteResult made = MakeOwnSettingsFile(place.reached, first);
    if (!made) {
        TellSettingsFileFault(
            GetMsg(QStringLiteral("Form1"), 103, QStringLiteral("The settings file of this account could not be made")),
            made.failure,
            GetMsg(QStringLiteral("Form1"), 89, QStringLiteral("The program starts with its default settings.")),
            owner);
        return {QString(), true};
    }
    TellOwnSettingsFileMade(first, place.reached, owner);
    return {place.reached, false};
}

// Where the settings are written: the account's settings file, made first as
// its first start makes it where it is missing (an account other than the
// program folder's owner whose first start could not make it); or why they are
// not: the file is not the account's own, or it could not be made.
struct SettingsTarget {
    QString file;
    std::optional<QString> refusal;
    std::optional<QString> failure;
};

SettingsTarget SettingsFileToWrite() {
    const OwnPlace place = JudgeSettingsFile().AsOwnPlace();
    if (place.refusal) return {QString(), place.refusal, std::nullopt};
    if (place.missing && !OwnsProgramFolder())
        if (const FileWriteResult made = MakeOwnSettingsFile(place.reached, ReadOwnersSettings()); !made)
            return {QString(), std::nullopt, WhyNotWritten(made)};
    return {place.reached, std::nullopt, std::nullopt};
}

}  // namespace

bool OwnsProgramFolder() { return ProgramFolderOwner() == ::geteuid(); }

OwnPlace JudgeOwnPlace(const QString& path) { return JudgePlace(path).AsOwnPlace(); }

QString ProgramFolderSettingsFilePath() { return JoinPath(AppPath(), AppTitle() + ".ini"); }

QString OwnSettingsFilePath() {
    const QString configuration = ConfigurationFolder();
    if (configuration.isEmpty()) return QString();
    return JoinPath(configuration, AppTitle() + QStringLiteral("/") + AppTitle() + QStringLiteral(".ini"));
}

QString SettingsFilePath() { return OwnsProgramFolder() ? ProgramFolderSettingsFilePath() : OwnSettingsFilePath(); }

clsIniFile OpenSettings(const QString& section) {
    clsIniFile ini;
    ini.SetFullPath(SettingsFileToRead());
    ini.SetSectionName(section);
    return ini;
}

IniFileWrites OpenSettingsWrites(const QString& section) { return IniFileWrites(section); }

void ReportSettingsNotWritten(const QString& reason, const QString& consequence, QWidget* owner) {
    TellSettingsFileFault(GetMsg(QStringLiteral("Form1"), 65, QStringLiteral("The settings could not be written to")),
                          reason, consequence, owner);
}

void StoreSettings(const IniFileWrites& writes, const QString& consequence, QWidget* owner) {
    const SettingsTarget target = SettingsFileToWrite();
    if (target.refusal) {
        if (!RefusedBefore(*target.refusal)) ReportSettingsNotWritten(*target.refusal, consequence, owner);
        return;
    }
    if (target.failure) return ReportSettingsNotWritten(*target.failure, consequence, owner);
    const FileWriteResult written = writes.Write(target.file);
    if (!written || !writes.AllHeld()) ReportSettingsNotWritten(WhyNotWritten(written), consequence, owner);
}

void DeleteStaleSettingsParts() {
    if (const QString file = SettingsFileToRead(); !file.isEmpty()) DeleteStaleParts(file);
}

ProgramSettings& Settings() {
    static ProgramSettings settings;
    return settings;
}

void ResetSettings() { Settings() = ProgramSettings(); }

void LoadValues(QWidget* mainWindow) {
    const StartingFile start = PrepareSettingsFile(mainWindow);
    SettingsReader read(start.read, "General");
    const QString language = read.Text("Lang", "English");
    // Told before anything else the start may tell, with the texts of the language loaded so far.
    if (!start.toldDefaults && !read.Failure().isEmpty())
        TellSettingsFileFault(
            GetMsg(QStringLiteral("Form1"), 88, QStringLiteral("The settings could not be read from")), read.Failure(),
            GetMsg(QStringLiteral("Form1"), 89, QStringLiteral("The program starts with its default settings.")),
            mainWindow);
    LoadSavedLanguage(language, mainWindow);
    ReadGeneral(read, ProgramSettings(), Settings());
    Settings().RecentFiles = ReadRecentFiles(read);
}

std::optional<QString> SaveValues() {
    const SettingsTarget target = SettingsFileToWrite();
    if (target.refusal) return RefusedBefore(*target.refusal) ? std::nullopt : target.refusal;
    if (target.failure) return target.failure;
    const ProgramSettings defaults;
    const ProgramSettings& s = Settings();
    IniFileWrites ini = OpenSettingsWrites("General");
    ini.PutString("Lang", s.KeptLang.isEmpty() ? LanguageName(CurrentLang()) : s.KeptLang);
    for (const PlaceKey& key : kPlaceKeys) WritePlace(ini, key, defaults.*key.member, s.*key.member);
    // A multi-selection keeps its names after a NUL: the file takes only the folder.
    ini.PutString("LastFolderUsed", s.LastFolderUsed.section(QChar(0), 0, 0));
    ini.PutString("ShowRulers", SwitchText(s.RulerSize != 0));
    for (const auto& key : kLayoutKeys) ini.PutString(key.name, SingleText(s.*key.member));
    WriteRecentFiles(ini, s.RecentFiles);
    const FileWriteResult written = ini.Write(target.file);
    if (written) return std::nullopt;
    return WhyNotWritten(written);
}
