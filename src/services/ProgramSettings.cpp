#include "services/ProgramSettings.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"
#include "services/LangDoc.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QDir>
#include <QFileInfo>

namespace {

// Whether this account owns the program folder, whose settings file is then its
// own. Any other account keeps its settings in a file of its own and never
// rewrites the owner's, whatever the owner lets others do with it.
bool OwnsProgramFolder() {
    struct stat folder {};
    return ::stat(QFile::encodeName(AppPath()).constData(), &folder) != 0 || folder.st_uid == ::geteuid();
}

// The account's configuration folder: XDG_CONFIG_HOME where it is an absolute
// path, else ~/.config. A relative value is invalid and ignored: it would name
// another folder from each folder the program is started in.
QString ConfigurationFolder() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(configured) ? configured : JoinPath(QDir::homePath(), QStringLiteral(".config"));
}

// Whether the file has an access control list beyond its mode, whose group bits
// are then the most its named users and groups get.
bool HasAccessControlList(const QString& path) {
    return ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// Why a settings file is not this account's own: another account's, or one that
// others may write. Nothing where it is its own, or not there.
std::optional<QString> NotTheAccountsOwn(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return std::nullopt;
    if (file.st_uid != ::geteuid())
        return GetMsg(QStringLiteral("Form1"), 105, QStringLiteral("The file belongs to another account."));
    const bool groupWrites = (file.st_mode & S_IWGRP) && (file.st_gid != ::getegid() || HasAccessControlList(path));
    if ((file.st_mode & S_IWOTH) || groupWrites)
        return GetMsg(QStringLiteral("Form1"), 106, QStringLiteral("Other accounts may write the file."));
    return std::nullopt;
}

// Why this account may not read or write its settings file: it is not its own.
// Nothing where it may.
std::optional<QString> SettingsFileRefusal() {
    if (OwnsProgramFolder()) return std::nullopt;
    return NotTheAccountsOwn(OwnSettingsFilePath());
}

// The file the settings are read from: none, so that every key takes its
// default, where the account's settings file is not its own.
QString SettingsFileToRead() { return SettingsFileRefusal() ? QString() : SettingsFilePath(); }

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
    explicit SettingsReader(QString section) : section_(std::move(section)) {}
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
    ProfileReader settings_{SettingsFileToRead()};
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

// Tells what happened to the settings file, the file, the system's reason
// where there is one, and what follows from it.
void TellSettingsFileFault(const QString& happened, const QString& reason, const QString& consequence, QWidget* owner) {
    QString text = happened + QStringLiteral("\n") + SettingsFilePath();
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    MsgBox(text + QStringLiteral("\n\n") + consequence, vbExclamation, AppTitle(), owner);
}

// Why the settings could not be written: the system's reason, and what to do
// where the file would be larger than the program reads.
QString WhyNotWritten(const FileWriteResult& written) {
    return NotWrittenText(
        written, GetMsg(QStringLiteral("Form1"), 77,
                        QStringLiteral("The program reads no settings file of that size. Make the file smaller by "
                                       "removing lines that are not the program's settings, such as comments.")));
}

// Takes write permission from all but the account, which a file made with a
// lax umask would give, so that the file stays the account's own.
void KeepToTheAccount(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::WriteGroup | QFile::WriteOther));
}

// The program folder's settings, which the account's own file begins as: its
// bytes, or nothing where it is missing or could not be read, and why then.
struct FirstCopy {
    std::optional<QByteArray> bytes;
    QString unread;
};

FirstCopy ReadOwnersSettings(const QString& shared) {
    RegularFile file(shared, kSettingsFileCeiling);
    const std::optional<QByteArray> bytes = file.open(QIODevice::ReadOnly) ? file.ReadRest() : std::nullopt;
    return {bytes, bytes || file.Missing() ? QString() : file.errorString()};
}

// Makes the account's own settings file, and its folder, with bytes; the system's
// reason where it could not.
FileWriteResult MakeOwnSettingsFile(const QString& own, const QByteArray& bytes) {
    QString why;
    if (!MakeFolderSayingWhy(QFileInfo(own).path(), why)) return {false, why};
    const FileWriteResult made = ReplaceFile(own, bytes, kSettingsFileCeiling);
    if (made) KeepToTheAccount(own);
    return made;
}

// Tells where the account's own settings file was made, and from what: the
// program folder's, or the defaults where that is missing or could not be read
// (why, then).
void TellOwnSettingsFileMade(const QString& shared, const FirstCopy& first, const QString& own, QWidget* owner) {
    QString text =
        GetMsg(QStringLiteral("Form1"), 99, QStringLiteral("This account may not write the program's settings file")) +
        QStringLiteral("\n") + shared + QStringLiteral("\n\n");
    if (!first.unread.isEmpty())
        text += GetMsg(QStringLiteral("Form1"), 101, QStringLiteral("It could not be read:")) + QStringLiteral("\n") +
                first.unread + QStringLiteral("\n\n");
    text +=
        first.bytes
            ? GetMsg(QStringLiteral("Form1"), 100,
                     QStringLiteral("Its settings are kept in a file of its own, begun as a copy of that one:"))
            : GetMsg(QStringLiteral("Form1"), 102,
                     QStringLiteral("Its settings are kept in a file of its own, begun with the default settings:"));
    MsgBox(text + QStringLiteral("\n") + own, vbInformation, AppTitle(), owner);
}

// An account other than the program folder's owner keeps its settings in a file
// of its own. Where it has none yet, makes it from what the program folder's
// holds and says where it is; where that cannot be made, or the file there is
// not the account's own, says so and why. Whether it told that the settings
// begin with their defaults.
bool PrepareOwnSettingsFile(QWidget* owner) {
    if (OwnsProgramFolder()) return false;
    const QString own = OwnSettingsFilePath();
    const QString defaults =
        GetMsg(QStringLiteral("Form1"), 89, QStringLiteral("The program starts with its default settings."));
    if (NameTaken(own)) {
        const std::optional<QString> refusal = NotTheAccountsOwn(own);
        if (refusal)
            TellSettingsFileFault(
                GetMsg(QStringLiteral("Form1"), 104, QStringLiteral("The settings are not read from")), *refusal,
                defaults, owner);
        return refusal.has_value();
    }
    const QString shared = ProgramFolderSettingsFilePath();
    const FirstCopy first = ReadOwnersSettings(shared);
    const FileWriteResult made = MakeOwnSettingsFile(own, first.bytes.value_or(QByteArray()));
    if (!made) {
        TellSettingsFileFault(
            GetMsg(QStringLiteral("Form1"), 103, QStringLiteral("The settings file of this account could not be made")),
            made.failure, defaults, owner);
        return true;
    }
    TellOwnSettingsFileMade(shared, first, own, owner);
    return false;
}

}  // namespace

QString ProgramFolderSettingsFilePath() { return JoinPath(AppPath(), AppTitle() + ".ini"); }

QString OwnSettingsFilePath() {
    return JoinPath(ConfigurationFolder(), AppTitle() + QStringLiteral("/") + AppTitle() + QStringLiteral(".ini"));
}

QString SettingsFilePath() { return OwnsProgramFolder() ? ProgramFolderSettingsFilePath() : OwnSettingsFilePath(); }

clsIniFile OpenSettings(const QString& section) {
    clsIniFile ini;
    ini.SetFullPath(SettingsFileToRead());
    ini.SetSectionName(section);
    return ini;
}

IniFileWrites OpenSettingsWrites(const QString& section) { return IniFileWrites(SettingsFilePath(), section); }

void ReportSettingsNotWritten(const QString& reason, const QString& consequence, QWidget* owner) {
    TellSettingsFileFault(GetMsg(QStringLiteral("Form1"), 65, QStringLiteral("The settings could not be written to")),
                          reason, consequence, owner);
}

void StoreSettings(const IniFileWrites& writes, const QString& consequence, QWidget* owner) {
    if (const std::optional<QString> refusal = SettingsFileRefusal())
        return ReportSettingsNotWritten(*refusal, consequence, owner);
    const FileWriteResult written = writes.Write();
    if (!written || !writes.AllHeld()) ReportSettingsNotWritten(WhyNotWritten(written), consequence, owner);
}

ProgramSettings& Settings() {
    static ProgramSettings settings;
    return settings;
}

void ResetSettings() { Settings() = ProgramSettings(); }

void LoadValues(QWidget* mainWindow) {
    const bool toldDefaults = PrepareOwnSettingsFile(mainWindow);
    SettingsReader read("General");
    const QString language = read.Text("Lang", "English");
    // Told before anything else the start may tell, with the texts of the language loaded so far.
    if (!toldDefaults && !read.Failure().isEmpty())
        TellSettingsFileFault(
            GetMsg(QStringLiteral("Form1"), 88, QStringLiteral("The settings could not be read from")), read.Failure(),
            GetMsg(QStringLiteral("Form1"), 89, QStringLiteral("The program starts with its default settings.")),
            mainWindow);
    LoadSavedLanguage(language, mainWindow);
    ReadGeneral(read, ProgramSettings(), Settings());
    Settings().RecentFiles = ReadRecentFiles(read);
}

std::optional<QString> SaveValues() {
    if (std::optional<QString> refusal = SettingsFileRefusal()) return refusal;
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
    const FileWriteResult written = ini.Write();
    if (written) return std::nullopt;
    return WhyNotWritten(written);
}
