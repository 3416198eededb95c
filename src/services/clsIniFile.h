#pragma once
// Access to one section of one settings file. Create an object, assign the file
// (FullPath) and the section (SectionName), then read and write entries. Entry
// operations need both: until they are assigned, an entry operation shows the
// not-registered message and touches no file. An object serves one procedure:
// it reads the file at its first read, and its later reads take that reading
// as long as the program writes no settings file meanwhile.

#include "platform/profile.h"

#include <cstdint>
#include <QList>
#include <QString>
#include <QStringList>

struct IniEntry {
    QString name;
    QString value;
};

class clsIniFile {
public:
    // The file defaults to the one named after the program in the program folder
    // and the section to "General"; the object is ready once either is assigned.
    // The program's settings are opened with OpenSettings (ProgramSettings.h),
    // which knows the file each account keeps them in.
    clsIniFile();

    QString PrivPath() const { return privPath_; }

    // The switch to the system-wide profile file kept for callers that set it:
    // there is no such file here, so entry operations stay on this object's file.
    // Deleting an entry while it is on writes an empty value (a text entry) or
    // "0" (a number entry) instead of removing it.
    bool UseWinINI() const { return useWinIni_; }
    void SetUseWinINI(bool choice);

    QString FullPath() const { return fullPath_; }
    void SetFullPath(const QString& newPath);

    QString SectionName() const { return sectionName_; }
    void SetSectionName(const QString& section);

    QString FilePath() const { return filePath_; }
    QString FileExt() const { return fileExt_; }
    QString Filename() const { return filename_; }

    // The name of a path (FullPath when empty): choice 1 the text before its
    // first ".", choice 2 the text after it, any other choice the whole name.
    QString ExtractName(const QString& pathIn, int32_t retChoice) const;
    // The folder of a path (FullPath when empty), without a trailing separator;
    // the current folder when the path names no folder.
    QString ExtractPath(const QString& pathIn) const;

    void DeleteStrEntry(const QString& entryName);
    void DeleteNumEntry(const QString& entryName);
    // Empties the section and leaves the object without a section.
    void DeleteSection();

    // True when a regular file matches (".*" is added to a name without ".").
    bool Exists(const QString& filname) const;

    // Raises overflow when the stored number does not fit 16 bits.
    int16_t GetInt(const QString& entryName, int16_t defaultInt);
    // The section's entries, each "name=value" followed by NUL, then one more NUL.
    QString GetSectEntries();
    // The section's entries split at their first "="; 0 and dataArry untouched
    // when the section is empty or missing.
    int16_t GetSectEntriesEx(QList<IniEntry>& dataArry);
    // The names of every section of the file, each followed by NUL, then one
    // more NUL. Raises the file error when the file cannot be read.
    QString GetSections();
    int16_t GetSectionsEx(QStringList& dataArry);
    // A missing entry gives defaultStr; an entry stored empty gives "".
    QString GetString(const QString& entryName, const QString& defaultStr);
    // "YES", "Y", "TRUE", "T", "ON", "1" and "-1" (any case, blanks around) are true.
    bool GetTF(const QString& entryName, bool defaultInt);
    void FlushCache();
    // Reads one entry of any section and file whatever the object's state: the
    // number read as decimal text when readNumber is set, else the text.
    QString IniRead(const QString& sectionName, const QString& entryName, int16_t defaultInt, const QString& defaultStr,
                    bool readNumber, const QString& fullPath) const;
    void IniWrite(const QString& sectionName, const QString& entryName, const QString& newVal,
                  const QString& fullPath) const;
    int16_t PutInt(const QString& entryName, int16_t intValue);
    // Writes the value as it is, an empty one included; 1 on success, 0 otherwise.
    int16_t PutString(const QString& entryName, const QString& strValue);
    bool PutTF(const QString& entryName, bool intValue);
    bool SectExist(const QString& sectionName);

private:
    bool Ready() const;
    QStringList SectionNames();
    static void ReportNotRegistered();
    static QString StripIniComment(const QString& line);
    static QString ExpandLongPath(const QString& path);

    QString sectionName_;
    QString privPath_;
    QString fullPath_;
    QString filePath_;
    QString filename_;
    QString fileExt_;
    bool registered_ = false;
    bool useWinIni_ = false;
    ProfileReader reader_;  // of fullPath_
};

// Entries of a settings file gathered section by section and written with one
// replace: the bytes that one PutString after another would leave. Nothing
// reaches a file before Write.
class IniFileWrites {
public:
    explicit IniFileWrites(QString section);

    void SetSectionName(const QString& section) { sectionName_ = section; }
    // A value the file cannot hold (a line break) is passed over, as PutString
    // refuses it.
    void PutString(const QString& entryName, const QString& strValue);
    // Whether the file can hold every value put.
    bool AllHeld() const { return allHeld_; }
    // Writes the entries to fullPath; the system's reason when the file could
    // not be written, which is then as it was.
    FileWriteResult Write(const QString& fullPath) const;

private:
    QString sectionName_;
    QList<ProfileEntry> entries_;
    bool allHeld_ = true;
};
