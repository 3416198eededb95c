#pragma once
// INI profile files: "[Section]" header lines and "name=value" entry lines.
// Section and entry names match without regard to case, blanks around names
// and values are ignored, and the first section or entry of a name wins. Lines
// that are neither (comments, garbage) are passed over when reading and kept
// as they stand when writing. Files are UTF-8, and bytes that are not are kept
// as they stand where the program writes no entry (a byte-order mark among
// them); a missing file reads as empty, and so does a link leading nowhere,
// which a write follows to make the file it names. Only a regular file of at
// most kSettingsFileCeiling is read (RegularFile): a name that leads to anything
// else, or to a larger file, cannot be read, nor written; nor is a write made
// that would make the file larger than that, which leaves it as it was.
// A file is parsed once for each state of it on disk; writes go to the file at
// once, each replacing it whole (ReplaceFile), so that a write that fails leaves
// the file as it was.

#include "platform/wholefile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

struct ParsedProfile;

// The reads of one procedure from one profile file: the file is read at the
// first of them, and the others take that reading, as long as the program
// writes no profile file meanwhile. A new reader reads the file as it is then,
// so a change another program makes is seen by the next procedure; a missing
// or unreadable file is looked for again at each read.
class ProfileReader {
public:
    explicit ProfileReader(QString file = QString());

    // The lines; nothing when the file cannot be read.
    std::optional<QStringList> Lines();
    // The value of an entry; nothing when the file, section or entry is missing.
    // An entry stored with an empty value gives an empty text, not nothing.
    std::optional<QString> Entry(const QString& section, const QString& entry);
    // The leading whole number of an entry ("-" and decimal digits; 0 when there
    // are none), or defaultValue when the entry is missing.
    qint64 Integer(const QString& section, const QString& entry, qint64 defaultValue);
    // The lines of a section that are not blank and not comments (";"), in file
    // order, blanks around them removed: usually "name=value".
    QStringList Section(const QString& section);
    // Why the file could not be read at the last reading: the system's words,
    // or what its name leads to instead of a file. Empty when it was read, or
    // is missing (which reads as empty).
    const QString& Failure() const { return failure_; }

private:
    std::shared_ptr<const ParsedProfile> Reading();

    QString file_;
    std::shared_ptr<const ParsedProfile> reading_;
    QString failure_;
    uint64_t writes_ = 0;  // the program's profile writes when reading_ was taken
};

// The lines of a profile file; nothing when it cannot be read.
std::optional<QStringList> ReadProfileLines(const QString& file);

// The value of an entry; nothing when the file, section or entry is missing.
// An entry stored with an empty value gives an empty text, not nothing.
std::optional<QString> ReadProfileEntry(const QString& file, const QString& section, const QString& entry);

// The value of an entry, or defaultValue when it is missing.
QString GetProfileString(const QString& file, const QString& section, const QString& entry,
                         const QString& defaultValue);

// ProfileReader's Integer, from the file as it is now.
qint64 GetProfileInt(const QString& file, const QString& section, const QString& entry, qint64 defaultValue);

// Writes an entry, making the file and the section when they are missing; no
// value removes the entry. False when the file cannot be written (read-only, no
// folder) or the value holds a line break; the file is then left as it was.
bool WriteProfileEntry(const QString& file, const QString& section, const QString& entry,
                       const std::optional<QString>& value);

// An entry to write: its section, its name and its value (none removes it).
struct ProfileEntry {
    QString section;
    QString entry;
    std::optional<QString> value;
};

// Whether a file can hold the value: not when it has a line break before its
// first NUL, which would end the entry early and make the rest of it into
// entries of their own.
bool ProfileCanHold(const QString& value);

// Writes the entries in their order with one replace of the file: the bytes that
// one WriteProfileEntry after another would leave, an entry whose value holds a
// line break passed over. When the file cannot be read or written it is left as
// it was and the result gives the system's reason where there is one.
FileWriteResult WriteProfileEntries(const QString& file, const QList<ProfileEntry>& entries);

// ProfileReader's Section, from the file as it is now.
QStringList GetProfileSection(const QString& file, const QString& section);

// Replaces every line of a section with the given lines, making the file and the
// section when they are missing; an empty list leaves only the header.
bool WriteProfileSection(const QString& file, const QString& section, const QStringList& lines);

// Forgets the files kept as read (program-wide state: tests).
void ResetProfileCache();
