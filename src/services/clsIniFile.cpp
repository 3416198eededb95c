/*
 * Reads and writes the entries of one section of one settings file. SetFullPath and SetSectionName
 * choose the target and recompute registered_; operations on the object's own section ask Ready()
 * first and give an empty result after its message. Their reads go through reader_, which
 * SetFullPath replaces, while writes and deletions go straight to the file. Lists of names and
 * entries travel as NUL-separated text, built by NulList and taken apart by NulListItems.
 * IniFileWrites keeps entries in memory, each with its section, and hands them over in one call.
 */
#include "services/clsIniFile.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/vbcompat.h"

#include <QDir>

namespace {

constexpr QChar kNul(0);

// Only white space starts a new word, so "MY-APP tool" gives "My-app Tool".
QString ProperCase(const QString& text) {
    QString result;
    bool wordStart = true;
    for (QChar c : text) {
        result += wordStart ? c.toUpper() : c.toLower();
        wordStart = c.isSpace();
    }
    return result;
}

// The items of a NUL-separated list, up to the first empty one.
QStringList NulListItems(const QString& list) {
    QStringList items;
    // The closing NUL leaves empty pieces at the end of the split, and the first of them stops the
    // loop. An empty text or one of two NULs therefore gives no items.
    for (const QString& item : list.split(kNul)) {
        if (item.isEmpty()) break;
        items << item;
    }
    return items;
}

// Two items "a" and "b" give a, NUL, b, NUL, NUL. No items give a single NUL, so the result is
// never an empty string.
QString NulList(const QStringList& items) {
    QString list;
    for (const QString& item : items) list += item + kNul;
    return list + kNul;
}

}  // namespace

clsIniFile::clsIniFile() {
    const QString exe = AppExeName();
    if (!exe.trimmed().isEmpty()) SetFullPath(ExpandLongPath(AppPath()) + '/' + ProperCase(exe) + ".ini");
    // Assigned directly and not through SetSectionName, so registered_ stays false: SetFullPath
    // above ran while the section was still empty. The caller's own assignment of a path or a
    // non-blank section makes the object ready.
    sectionName_ = QStringLiteral("General");
}

// Switching on only sets the flag. Switching off goes through SetFullPath, which clears the flag
// and also starts a new reader; an unchanged choice returns early and keeps the current reading.
void clsIniFile::SetUseWinINI(bool choice) {
    if (choice == useWinIni_) return;
    if (choice) useWinIni_ = true;
    else
        SetFullPath(privPath_);
}

void clsIniFile::SetFullPath(const QString& newPath) {
    privPath_ = newPath;
    // Must be set before the parts are taken: ExtractPath and ExtractName fall back to fullPath_
    // when given an empty path, and would otherwise take the parts of the previous file.
    fullPath_ = newPath;
    filePath_ = ExtractPath(fullPath_);
    filename_ = ExtractName(fullPath_, 1);
    fileExt_ = ExtractName(fullPath_, 2);
    registered_ = !sectionName_.trimmed().isEmpty();
    useWinIni_ = false;
    reader_ = ProfileReader(fullPath_);
}

void clsIniFile::SetSectionName(const QString& section) {
    sectionName_ = section;
    registered_ = !sectionName_.trimmed().isEmpty();
}

QString clsIniFile::ExtractName(const QString& pathIn, int32_t retChoice) const {
    const QString path = pathIn.isEmpty() ? fullPath_ : pathIn;
    const qsizetype separator = LastSeparatorIndex(path);
    QString name = separator >= 0 ? path.mid(separator + 1) : path.size() >= 2 && path[1] == ':' ? path.mid(2) : path;
    // The first dot splits the name, not the last: "app.conf.ini" gives "app" for choice 1 and
    // "conf.ini" for choice 2.
    const qsizetype dot = name.indexOf('.');
    if (dot < 0) return name;
    if (retChoice == 1) return name.left(dot);
    if (retChoice == 2) return name.mid(dot + 1);
    return name;
}

QString clsIniFile::ExtractPath(const QString& pathIn) const {
    const QString path = pathIn.isEmpty() ? fullPath_ : pathIn;
    const qsizetype separator = LastSeparatorIndex(path);
    // A path without a folder (a bare name, or a drive and ":") stands in the current folder.
    QString folder = separator >= 0 ? path.left(separator) : QDir::currentPath();
    // The cut above already leaves out the last separator. This one handles a doubled separator,
    // as in "a//b.ini", and a current folder that is the root.
    if (EndsWithSeparator(folder)) folder.chop(1);
    return folder;
}

void clsIniFile::DeleteStrEntry(const QString& entryName) {
    if (!Ready()) return;
    // std::nullopt removes the entry, while a QString, even an empty one, is written as its value.
    WriteProfileEntry(fullPath_, sectionName_, entryName,
                      useWinIni_ ? std::optional<QString>(QString()) : std::nullopt);
}

void clsIniFile::DeleteNumEntry(const QString& entryName) {
    if (!Ready()) return;
    WriteProfileEntry(fullPath_, sectionName_, entryName,
                      useWinIni_ ? std::optional<QString>(QStringLiteral("0")) : std::nullopt);
}

void clsIniFile::DeleteSection() {
    if (!Ready()) return;
    WriteProfileSection(fullPath_, sectionName_, {});
    // Without a section the object is no longer ready. A later SetFullPath alone does not change
    // that; SetSectionName has to name a section again.
    sectionName_.clear();
    registered_ = false;
}

bool clsIniFile::Exists(const QString& filname) const {
    const qsizetype separator = LastSeparatorIndex(filname);
    const QString folder = separator >= 0 ? filname.left(separator + 1) : QStringLiteral(".");
    // Without a separator the index is -1, so this takes the whole text as the name.
    const QString name = filname.mid(separator + 1);
    if (name.contains('.')) return !FindFiles(folder, name).isEmpty();
    // "name.*" also finds the file that has no extension at all.
    return !FindFiles(folder, name).isEmpty() || !FindFiles(folder, name + ".*").isEmpty();
}

// An object that is not ready gives 0, not defaultInt. A stored 40000 is above 32767 and raises
// overflow in CInt instead of wrapping to a negative number.
int16_t clsIniFile::GetInt(const QString& entryName, int16_t defaultInt) {
    if (!Ready()) return 0;
    return CInt(static_cast<double>(reader_.Integer(sectionName_, entryName, defaultInt)));
}

QString clsIniFile::GetSectEntries() {
    if (!Ready()) return QString();
    return NulList(reader_.Section(sectionName_));
}

int16_t clsIniFile::GetSectEntriesEx(QList<IniEntry>& dataArry) {
    const QStringList lines = NulListItems(GetSectEntries());
    if (lines.isEmpty()) return 0;
    dataArry.clear();
    for (const QString& line : lines) {
        // A line without "=" has no name: it is all value.
        const qsizetype equals = line.indexOf('=');
        // "path=a=b" gives the name "path" and the value "a=b".
        dataArry.append(equals < 0 ? IniEntry{QString(), line} : IniEntry{line.left(equals), line.mid(equals + 1)});
    }
    return static_cast<int16_t>(dataArry.size());
}

QStringList clsIniFile::SectionNames() {
    const std::optional<QStringList> lines = reader_.Lines();
    if (!lines) {
        // No lines at all means the reading failed; an empty file gives an empty list instead. The
        // error tells a file that is there but unreadable (75) from a missing one (53).
        if (FileExists(fullPath_)) throw VbError(75, AppTitle(), QStringLiteral("Path/File access error"));
        throw VbError(53, AppTitle(), QStringLiteral("File not found"));
    }
    QStringList names;
    for (const QString& line : *lines) {
        const QString text = StripIniComment(line);
        // The first "]" must also be the last character: "[Main] ; old" counts as Main once its
        // comment is cut, while "[a]b]" is no heading.
        if (text.indexOf('[') == 0 && text.size() >= 2 && text.indexOf(']') == text.size() - 1)
            names << text.mid(1, text.size() - 2);
    }
    return names;
}

QString clsIniFile::GetSections() {
    if (!Ready()) return QString();
    const QStringList names = SectionNames();
    // A file without sections lists as two NULs.
    return names.isEmpty() ? QString(2, kNul) : NulList(names);
}

int16_t clsIniFile::GetSectionsEx(QStringList& dataArry) {
    const QStringList names = NulListItems(GetSections());
    if (names.isEmpty()) return 0;
    dataArry = names;
    return static_cast<int16_t>(names.size());
}

QString clsIniFile::GetString(const QString& entryName, const QString& defaultStr) {
    if (!Ready()) return QString();
    return reader_.Entry(sectionName_, entryName).value_or(defaultStr);
}

bool clsIniFile::GetTF(const QString& entryName, bool defaultInt) {
    // The default travels as text through the same test as a stored value. An object that is not
    // ready gives an empty text and so False, even when the default is True.
    const QString text = GetString(entryName, defaultInt ? "True" : "False").trimmed().toUpper();
    static const QStringList kTrue = {"YES", "Y", "TRUE", "T", "ON", "1", "-1"};
    return kTrue.contains(text);
}

// Entries reach the file as they are written; there is no cache to write out.
void clsIniFile::FlushCache() { Ready(); }

QString clsIniFile::IniRead(const QString& sectionName, const QString& entryName, int16_t defaultInt,
                            const QString& defaultStr, bool readNumber, const QString& fullPath) const {
    // Uses the free profile functions because reader_ is tied to fullPath_, while this call names
    // its own file.
    if (readNumber) return QString::number(GetProfileInt(fullPath, sectionName, entryName, defaultInt));
    return GetProfileString(fullPath, sectionName, entryName, defaultStr);
}

void clsIniFile::IniWrite(const QString& sectionName, const QString& entryName, const QString& newVal,
                          const QString& fullPath) const {
    WriteProfileEntry(fullPath, sectionName, entryName, newVal);
}

int16_t clsIniFile::PutInt(const QString& entryName, int16_t intValue) {
    return PutString(entryName, QString::number(intValue));
}

int16_t clsIniFile::PutString(const QString& entryName, const QString& strValue) {
    if (!Ready()) return 0;
    return WriteProfileEntry(fullPath_, sectionName_, entryName, strValue) ? 1 : 0;
}

bool clsIniFile::PutTF(const QString& entryName, bool intValue) {
    return PutString(entryName, intValue ? "True" : "False") != 0;
}

bool clsIniFile::SectExist(const QString& sectionName) {
    const QString list = GetSections();
    // Empty only when the object is not ready, since a file without sections lists as two NULs.
    if (list.isEmpty()) return false;
    // The NULs on both sides make whole names match, so "Set" is not found in "Setup". The one put
    // before the list gives the first name its left edge.
    return (kNul + list.toUpper()).contains(kNul + sectionName.toUpper() + kNul);
}

bool clsIniFile::Ready() const {
    if (!registered_) ReportNotRegistered();
    return registered_;
}

void clsIniFile::ReportNotRegistered() {
    MsgBox("[Section] and FileName Not Registered in Private.Ini!", vbInformation, "IniFile Logic Error");
}

QString clsIniFile::StripIniComment(const QString& line) {
    const qsizetype semicolon = line.indexOf(';');
    if (semicolon == 0) return QString();
    return (semicolon < 0 ? line : line.left(semicolon)).trimmed();
}

// Names on this file system are already in their long form; a folder that
// cannot be found gives an empty text, as a failed lookup does.
QString clsIniFile::ExpandLongPath(const QString& path) { return FolderExists(path) ? path : QString(); }

IniFileWrites::IniFileWrites(QString section) : sectionName_(std::move(section)) {}

void IniFileWrites::PutString(const QString& entryName, const QString& strValue) {
    entries_.append({sectionName_, entryName, strValue});
    // Once False it stays False. The entry is kept in the list either way; passing over a value
    // that cannot be held is left to the write.
    allHeld_ = ProfileCanHold(strValue) && allHeld_;
}

FileWriteResult IniFileWrites::Write(const QString& fullPath) const { return WriteProfileEntries(fullPath, entries_); }
