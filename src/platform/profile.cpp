#include "platform/profile.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"

#include <sys/stat.h>
#include <ctime>
#include <memory>
#include <mutex>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

std::optional<QString> SectionHeaderName(const QString& line) {
    const QString text = line.trimmed();
    const qsizetype close = text.indexOf(']');
    if (!text.startsWith('[') || close < 0) return std::nullopt;
    return text.mid(1, close - 1).trimmed();
}

struct Entry {
    QString name;
    QString value;
};

// A value ends at its first NUL, as the platform's text functions take it.
QString UpToNul(const QString& value) { return value.left(value.indexOf(QChar(0))); }

std::optional<Entry> SplitEntry(const QString& line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return std::nullopt;
    return Entry{line.left(equals).trimmed(), UpToNul(line.mid(equals + 1)).trimmed()};
}

// Where a section stands: its header line and the line after its last line.
struct SectionRange {
    qsizetype header = -1;
    qsizetype end = -1;
};

std::optional<SectionRange> FindSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = SectionHeaderName(lines[i]);
        if (!name || !TextEquals(*name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !SectionHeaderName(lines[end])) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

qsizetype FindEntry(const QStringList& lines, const SectionRange& range, const QString& entry) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const std::optional<Entry> found = SplitEntry(lines[i]);
        if (found && TextEquals(found->name, entry)) return i;
    }
    return -1;
}

// The line after the section's last line that is not blank: new entries go
// there, so that blank lines before the next header stay where they are.
qsizetype InsertPoint(const QStringList& lines, const SectionRange& range) {
    qsizetype at = range.end;
    while (at > range.header + 1 && lines[at - 1].trimmed().isEmpty()) --at;
    return at;
}

bool IsCommentOrBlank(const QString& line) {
    const QString text = line.trimmed();
    return text.isEmpty() || text.startsWith(';');
}

// ---- The files as last read ----
//
// A start-up reads hundreds of entries of one small file; each file is read and
// parsed once and kept until it changes. Another program may edit the file
// between two reads, so every read looks at the file's stamp first. File times
// are coarse (a clock tick, or whole seconds on some file systems): a change in
// the same tick and of the same size keeps the stamp. So a file changed shortly
// before it was read is read again on each use, and its parse kept only while
// the bytes are the same, until it is older than any file-time granularity.

constexpr qint64 kNanoseconds = 1'000'000'000;
constexpr qint64 kSettleTime = 2 * kNanoseconds;  // the coarsest file times (FAT) are 2 s

qint64 Nanoseconds(const timespec& time) { return qint64(time.tv_sec) * kNanoseconds + time.tv_nsec; }

qint64 Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// What tells one version of a file from another without reading it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    bool operator==(const FileStamp&) const = default;
};

// Nothing for a missing file or one that is not a regular file.
std::optional<FileStamp> StampOf(const QString& file) {
    struct stat status {};
    if (stat(QFile::encodeName(FileSystemPath(file)).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim)};
}

// A file's lines and where its sections and entries stand, names folded to one
// case; the first section or entry of a name is the one found.
struct ParsedProfile {
    QStringList lines;
    QHash<QString, SectionRange> sections;
    QHash<QString, qsizetype> entries;  // by section name, "\n" and entry name

    explicit ParsedProfile(const QByteArray& bytes) : lines(TextLines(bytes)) {
        // An editor may have put a byte-order mark before the first header.
        if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF))) lines.first().remove(0, 1);
        QString sectionKey;  // of the section the lines belong to; empty in a later one of the same name
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const std::optional<QString> name = SectionHeaderName(lines[i])) {
                if (!sectionKey.isEmpty()) sections[sectionKey].end = i;
                sectionKey = name->toCaseFolded() + '\n';
                if (sections.contains(sectionKey)) sectionKey.clear();
                else
                    sections.insert(sectionKey, {i, lines.size()});
            } else if (!sectionKey.isEmpty()) {
                if (const std::optional<Entry> entry = SplitEntry(lines[i])) {
                    const QString key = sectionKey + entry->name.toCaseFolded();
                    if (!entries.contains(key)) entries.insert(key, i);
                }
            }
        }
    }

    std::optional<SectionRange> Section(const QString& name) const {
        const auto it = sections.find(name.toCaseFolded() + '\n');
        if (it == sections.end()) return std::nullopt;
        return *it;
    }
    std::optional<QString> Value(const QString& section, const QString& entry) const {
        const auto it = entries.find(section.toCaseFolded() + '\n' + entry.toCaseFolded());
        if (it == entries.end()) return std::nullopt;
        return SplitEntry(lines[*it])->value;
    }
};

struct CachedFile {
    FileStamp stamp;
    QByteArray bytes;
    std::shared_ptr<const ParsedProfile> parsed;
    bool settled = false;  // older than the file-time granularity when it was read
};

class ProfileCache {
public:
    static ProfileCache& Get() {
        static ProfileCache& cache = *new ProfileCache;  // never freed: used until the program ends
        return cache;
    }

    // The file as it is now; nothing when it is missing or cannot be read.
    std::shared_ptr<const ParsedProfile> Read(const QString& file) {
        std::lock_guard lock(mutex_);
        const qint64 now = Now();  // before the stamp, so that a change after it counts as recent
        const std::optional<FileStamp> stamp = StampOf(file);
        auto it = files_.find(file);
        if (!stamp) {
            if (it != files_.end()) files_.erase(it);
            return nullptr;
        }
        if (it != files_.end() && it->stamp == *stamp && it->settled) return it->parsed;
        QFile in(FileSystemPath(file));
        if (!in.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray bytes = in.readAll();
        return Keep(file, *stamp, bytes, now, it != files_.end() && it->bytes == bytes ? it->parsed : nullptr);
    }

    // Takes what was just written to the file.
    void Wrote(const QString& file, const QByteArray& bytes, qint64 writeStart) {
        std::lock_guard lock(mutex_);
        if (const std::optional<FileStamp> stamp = StampOf(file)) Keep(file, *stamp, bytes, writeStart, nullptr);
        else
            files_.remove(file);
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        files_.clear();
    }

private:
    std::shared_ptr<const ParsedProfile> Keep(const QString& file, const FileStamp& stamp, const QByteArray& bytes,
                                              qint64 readAt, std::shared_ptr<const ParsedProfile> parsed) {
        if (!parsed) parsed = std::make_shared<const ParsedProfile>(bytes);
        if (files_.size() >= kFiles && !files_.contains(file)) files_.clear();  // a program uses a few files
        files_.insert(file, {stamp, bytes, parsed, stamp.modified < readAt - kSettleTime});
        return parsed;
    }

    static constexpr qsizetype kFiles = 16;
    std::mutex mutex_;
    QHash<QString, CachedFile> files_;
};

std::shared_ptr<const ParsedProfile> ReadProfile(const QString& file) { return ProfileCache::Get().Read(file); }

// The lines a write starts from: none for a new file; nothing when an existing
// file cannot be read, so that a write never replaces what it could not see.
std::optional<QStringList> LinesToUpdate(const QString& file) {
    if (!QFileInfo::exists(FileSystemPath(file))) return QStringList();
    const std::shared_ptr<const ParsedProfile> parsed = ReadProfile(file);
    if (!parsed) return std::nullopt;
    return parsed->lines;
}

FileWriteResult WriteProfileLines(const QString& file, const QStringList& lines) {
    const qint64 writeStart = Now();
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + '\n';
    const FileWriteResult written =
        ReplaceFile(file, [&bytes](const ByteSink& sink) { sink(std::string_view(bytes.constData(), bytes.size())); });
    if (written) ProfileCache::Get().Wrote(file, bytes, writeStart);
    return written;
}

// Puts one entry into the lines of a file as WriteProfileEntry writes it; whether
// the file is to be written for it.
bool PutEntry(QStringList& lines, const ProfileEntry& put) {
    const std::optional<QString>& value = put.value;
    const QString line = put.entry + '=' + (value ? UpToNul(*value) : QString());
    const std::optional<SectionRange> range = FindSection(lines, put.section);
    if (!range) {
        if (!value) return false;
        lines << '[' + put.section + ']' << line;
    } else if (const qsizetype at = FindEntry(lines, *range, put.entry); at >= 0) {
        if (value) lines[at] = line;
        else
            lines.removeAt(at);
    } else {
        if (!value) return false;
        lines.insert(InsertPoint(lines, *range), line);
    }
    return true;
}

// A line break would end the entry early and make the rest of the value into
// entries of their own (a crafted file name could set any key).
bool HoldsLineBreak(const ProfileEntry& put) {
    if (!put.value) return false;
    const QString value = UpToNul(*put.value);
    return value.contains('\n') || value.contains('\r');
}

}  // namespace

std::optional<QStringList> ReadProfileLines(const QString& file) {
    const std::shared_ptr<const ParsedProfile> parsed = ReadProfile(file);
    if (!parsed) return std::nullopt;
    return parsed->lines;
}

std::optional<QString> ReadProfileEntry(const QString& file, const QString& section, const QString& entry) {
    const std::shared_ptr<const ParsedProfile> parsed = ReadProfile(file);
    if (!parsed) return std::nullopt;
    return parsed->Value(section, entry);
}

QString GetProfileString(const QString& file, const QString& section, const QString& entry,
                         const QString& defaultValue) {
    return ReadProfileEntry(file, section, entry).value_or(defaultValue);
}

qint64 GetProfileInt(const QString& file, const QString& section, const QString& entry, qint64 defaultValue) {
    const std::optional<QString> value = ReadProfileEntry(file, section, entry);
    if (!value) return defaultValue;
    qsizetype i = 0;
    const bool negative = value->startsWith('-');
    if (negative) ++i;
    qint64 number = 0;
    constexpr qint64 kLimit = qint64(1) << 40;  // far beyond any value a caller accepts
    for (; i < value->size() && (*value)[i].isDigit(); ++i)
        number = qMin(number * 10 + (*value)[i].digitValue(), kLimit);
    return negative ? -number : number;
}

bool WriteProfileEntry(const QString& file, const QString& section, const QString& entry,
                       const std::optional<QString>& value) {
    const ProfileEntry put{section, entry, value};
    return !HoldsLineBreak(put) && WriteProfileEntries(file, {put});
}

FileWriteResult WriteProfileEntries(const QString& file, const QList<ProfileEntry>& entries) {
    std::optional<QStringList> lines = LinesToUpdate(file);
    if (!lines) return {false, QString()};
    bool changed = false;
    for (const ProfileEntry& put : entries)
        if (!HoldsLineBreak(put)) changed = PutEntry(*lines, put) || changed;
    if (!changed) return {true, QString()};
    return WriteProfileLines(file, *lines);
}

QStringList GetProfileSection(const QString& file, const QString& section) {
    QStringList entries;
    const std::shared_ptr<const ParsedProfile> parsed = ReadProfile(file);
    if (!parsed) return entries;
    const std::optional<SectionRange> range = parsed->Section(section);
    if (!range) return entries;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (!IsCommentOrBlank(parsed->lines[i])) entries << parsed->lines[i].trimmed();
    return entries;
}

void ResetProfileCache() { ProfileCache::Get().Clear(); }

bool WriteProfileSection(const QString& file, const QString& section, const QStringList& newLines) {
    std::optional<QStringList> current = LinesToUpdate(file);
    if (!current) return false;
    QStringList& lines = *current;
    const std::optional<SectionRange> range = FindSection(lines, section);
    if (!range) {
        lines << '[' + section + ']' << newLines;
    } else {
        lines.remove(range->header + 1, range->end - range->header - 1);
        for (qsizetype i = 0; i < newLines.size(); ++i) lines.insert(range->header + 1 + i, newLines[i]);
    }
    return bool(WriteProfileLines(file, lines));
}
