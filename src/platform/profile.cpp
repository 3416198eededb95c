#include "platform/profile.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {

// Lines are looked at through views: a start-up looks at each line of the file
// many times, and copies of their parts would cost more than the rest.

std::optional<QStringView> SectionHeaderName(QStringView line) {
    const QStringView text = line.trimmed();
    const qsizetype close = text.indexOf(u']');
    if (!text.startsWith(u'[') || close < 0) return std::nullopt;
    return text.mid(1, close - 1).trimmed();
}

// The name of an entry line: the text before its first "=", blanks removed.
std::optional<QStringView> EntryName(QStringView line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    return line.left(equals).trimmed();
}

// A value ends at its first NUL, as the platform's text functions take it.
QStringView UpToNul(QStringView value) {
    const qsizetype nul = value.indexOf(QChar(0));
    return nul < 0 ? value : value.left(nul);
}

// The value of an entry line: the text after its first "=", blanks removed.
QString EntryValue(QStringView line) { return UpToNul(line.mid(line.indexOf(u'=') + 1)).trimmed().toString(); }

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A byte that is not part of UTF-8 is read as a lone low surrogate, U+DC80 to
// U+DCFF, which no UTF-8 decodes to, and written back as that byte: a line or a
// value in another encoding that the program does not change keeps its bytes.
constexpr char16_t kByteEscape = 0xDC00;

bool IsEscapedByte(QChar c) { return c.unicode() >= kByteEscape + 0x80 && c.unicode() <= kByteEscape + 0xFF; }

// The length of the well-formed UTF-8 sequence at the start of bytes; 0 when there is none.
qsizetype Utf8SequenceLength(QByteArrayView bytes) {
    const auto byte = [&bytes](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0; };
    const auto follows = [&byte](qsizetype i, quint8 low = 0x80, quint8 high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    const quint8 first = byte(0);
    if (first < 0x80) return 1;
    if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        const quint8 low = first == 0xE0 ? 0xA0 : 0x80,
                     high = first == 0xED ? 0x9F : 0xBF;  // no overlong, no surrogate
        return follows(1, low, high) && follows(2) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const quint8 low = first == 0xF0 ? 0x90 : 0x80, high = first == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

QString DecodeKeepingBytes(const QByteArray& bytes) {
    // A byte-order mark is read as the character it is wherever it stands, the
    // file's start too, and so written back.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    if (QUtf8StringView(bytes).isValidUtf8()) return utf8(bytes);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = Utf8SequenceLength(QByteArrayView(bytes).sliced(i));
        if (length == 0) text += QChar(char16_t(kByteEscape + quint8(bytes[i++])));
        else {
            text += QString(utf8(QByteArrayView(bytes).sliced(i, length)));
            i += length;
        }
    }
    return text;
}

QByteArray EncodeKeepingBytes(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plain = 0;  // the start of the run not yet encoded
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool paired = i > 0 && text[i - 1].isHighSurrogate();
        if (!IsEscapedByte(text[i]) || paired) continue;
        bytes += text.mid(plain, i - plain).toUtf8();
        bytes += char(text[i].unicode() - kByteEscape);
        plain = i + 1;
    }
    return bytes + text.mid(plain).toUtf8();
}

}  // namespace

// Where a section stands: its header line and the line after its last line.
struct ProfileSectionRange {
    qsizetype header = -1;
    qsizetype end = -1;
};

namespace {

using SectionRange = ProfileSectionRange;

// A line as it is read for its meaning: the file's first line without the
// byte-order mark an editor may have put before its first header.
QStringView LineAt(const QStringList& lines, qsizetype i) {
    const QStringView line = lines[i];
    return i == 0 && line.startsWith(QChar(0xFEFF)) ? line.sliced(1) : line;
}

std::optional<SectionRange> FindSection(const QStringList& lines, QStringView section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QStringView> name = SectionHeaderName(LineAt(lines, i));
        if (!name || !SameName(*name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !SectionHeaderName(lines[end])) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

qsizetype FindEntry(const QStringList& lines, const SectionRange& range, QStringView entry) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const std::optional<QStringView> name = EntryName(lines[i]);
        if (name && SameName(*name, entry)) return i;
    }
    return -1;
}

// The line after the section's last line that is not blank: new entries go
// there, so that blank lines before the next header stay where they are.
qsizetype InsertPoint(const QStringList& lines, const SectionRange& range) {
    qsizetype at = range.end;
    while (at > range.header + 1 && QStringView(lines[at - 1]).trimmed().isEmpty()) --at;
    return at;
}

bool IsCommentOrBlank(QStringView line) {
    const QStringView text = line.trimmed();
    return text.isEmpty() || text.startsWith(u';');
}

// ---- The files as last read ----
//
// A start-up reads hundreds of entries of one small file; each state of a file
// on disk is parsed once. Another program may edit the file between two reads,
// so a read looks at the file's stamp first: device, inode, size, and the
// modification and change times to the nanosecond. A rewrite in place, a file
// renamed over it, a truncation, or a modification time set back after a write
// (cp -p, an editor that keeps it) each give another stamp: the change time
// follows every write and every change of the other times, and no program sets
// it. One change keeps the stamp: one of the same size within the same tick of
// the file clock (the kernel's coarse clock, a few milliseconds; 2 s on FAT,
// where the change time is the modification time). So a state is trusted only
// once it is older than the coarsest tick at the moment it was read; until
// then each new read reads the bytes again, and parses them only when they
// differ. The stamp cannot show a change of the same size whose modification
// time is set back on FAT, nor one within a tick on a network file system
// whose server's clock runs more than that behind ours.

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
    qint64 changed = 0;
    bool operator==(const FileStamp&) const = default;
    // The last moment the file or its times changed.
    qint64 LastChange() const { return std::max(modified, changed); }
};

// Nothing for a missing file or one that is not a regular file.
std::optional<FileStamp> StampOf(const QString& file) {
    struct stat status {};
    if (stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
                     Nanoseconds(status.st_ctim)};
}

}  // namespace

// A section's name and an entry's name as a file spells them; equal when they
// differ only in case, as names are matched everywhere here (SameName).
struct ProfileName {
    QStringView section;
    QStringView entry;
    bool operator==(const ProfileName& other) const {
        return SameName(section, other.section) && SameName(entry, other.entry);
    }
};

// Hashes what SameName compares: each code point folded to one case.
size_t qHash(const ProfileName& name, size_t seed = 0) {
    for (const QStringView part : {name.section, name.entry}) {
        for (qsizetype i = 0; i < part.size(); ++i) {
            char32_t point = part[i].unicode();
            if (QChar::isHighSurrogate(point) && i + 1 < part.size() && part[i + 1].isLowSurrogate())
                point = QChar::surrogateToUcs4(char16_t(point), part[++i].unicode());
            seed = qHashMulti(seed, QChar::toCaseFolded(point));
        }
    }
    return seed;
}

// A file's lines, where its sections stand and the values of its entries; the
// first section or entry of a name is the one found. The names are views of
// the lines, which stay as they are.
struct ParsedProfile {
    QStringList lines;
    QHash<ProfileName, ProfileSectionRange> sections;  // by section name alone
    QHash<ProfileName, QString> values;

    explicit ParsedProfile(const QByteArray& bytes) : lines(TextLines(DecodeKeepingBytes(bytes))) {
        std::optional<QStringView> section;  // the lines belong to; none in a later one of the same name
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const std::optional<QStringView> name = SectionHeaderName(LineAt(lines, i))) {
                if (section) sections[{*section, {}}].end = i;
                section = name;
                if (sections.contains({*section, {}})) section.reset();
                else
                    sections.insert({*section, {}}, {i, lines.size()});
            } else if (section) {
                if (const std::optional<QStringView> entry = EntryName(lines[i]))
                    if (!values.contains({*section, *entry})) values.insert({*section, *entry}, EntryValue(lines[i]));
            }
        }
    }
    ParsedProfile(const ParsedProfile&) = delete;
    ParsedProfile& operator=(const ParsedProfile&) = delete;

    std::optional<ProfileSectionRange> Section(QStringView name) const {
        const auto it = sections.find({name, {}});
        if (it == sections.end()) return std::nullopt;
        return *it;
    }
    std::optional<QString> Value(QStringView section, QStringView entry) const {
        const auto it = values.find({section, entry});
        if (it == values.end()) return std::nullopt;
        return *it;
    }
};

namespace {

// The bytes of a profile file as it is now; nothing where it cannot be read,
// with RegularFile's reason in why, or where there is none (a link leading
// nowhere among them: the file it names is not there yet), why then empty.
std::optional<QByteArray> ReadProfileBytes(const QString& file, QString& why) {
    RegularFile in(file, kSettingsFileCeiling);
    std::optional<QByteArray> bytes;
    if (in.open(QIODevice::ReadOnly)) bytes = in.ReadRest();
    if (!bytes) why = in.Missing() ? QString() : in.errorString();
    return bytes;
}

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

    // The file as it is now; nothing when it is missing or cannot be read,
    // with why in the second case.
    std::shared_ptr<const ParsedProfile> Read(const QString& file, QString& why) {
        std::lock_guard lock(mutex_);
        const qint64 now = Now();  // before the stamp, so that a change after it counts as recent
        const std::optional<FileStamp> stamp = StampOf(file);
        auto it = files_.find(file);
        if (!stamp) {
            if (it != files_.end()) files_.erase(it);
            // It could not be looked at, or is no regular file: read as it is
            // now, which says why it cannot be, and is not kept.
            const std::optional<QByteArray> bytes = ReadProfileBytes(file, why);
            return bytes ? std::make_shared<const ParsedProfile>(*bytes) : nullptr;
        }
        if (it != files_.end() && it->stamp == *stamp && it->settled) return it->parsed;
        const std::optional<QByteArray> bytes = ReadRegularFile(file, kSettingsFileCeiling, &why);
        if (!bytes) return nullptr;
        return Keep(file, *stamp, *bytes, now, it != files_.end() && it->bytes == *bytes ? it->parsed : nullptr);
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
        files_.insert(file, {stamp, bytes, parsed, stamp.LastChange() < readAt - kSettleTime});
        return parsed;
    }

    static constexpr qsizetype kFiles = 16;
    std::mutex mutex_;
    QHash<QString, CachedFile> files_;
};

std::shared_ptr<const ParsedProfile> ReadProfile(const QString& file, QString& why) {
    return ProfileCache::Get().Read(file, why);
}

// The profile files this program has written: a reading taken before the last
// of them may be out of date.
std::atomic<uint64_t> profileWrites{0};

// The lines a write starts from: none for a new file. An existing file that
// cannot be read gives nothing, and why in why, so that a write never replaces
// what it could not see.
std::optional<QStringList> LinesToUpdate(const QString& file, QString& why) {
    const std::shared_ptr<const ParsedProfile> parsed = ReadProfile(file, why);
    if (parsed) return parsed->lines;
    if (why.isEmpty()) return QStringList();  // missing
    return std::nullopt;
}

FileWriteResult WriteProfileLines(const QString& file, const QStringList& lines) {
    const qint64 writeStart = Now();
    const QByteArray bytes = lines.isEmpty() ? QByteArray() : EncodeKeepingBytes(lines.join(u'\n') + u'\n');
    // What is written is read again: a file past the ceiling is not written;
    // and only where no other account may write it.
    const FileWriteResult written = ReplaceOwnFile(file, bytes, kSettingsFileCeiling);
    if (written) ProfileCache::Get().Wrote(file, bytes, writeStart);
    ++profileWrites;
    return written;
}

// Puts one entry into the lines of a file as WriteProfileEntry writes it; whether
// the file is to be written for it.
bool PutEntry(QStringList& lines, const ProfileEntry& put) {
    const std::optional<QString>& value = put.value;
    const QString line = put.entry + '=' + (value ? UpToNul(*value).toString() : QString());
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

// A crafted file name could otherwise set any key.
bool HoldsLineBreak(const ProfileEntry& put) { return put.value && !ProfileCanHold(*put.value); }

}  // namespace

bool ProfileCanHold(const QString& value) {
    const QStringView text = UpToNul(value);
    return !text.contains(u'\n') && !text.contains(u'\r');
}

ProfileReader::ProfileReader(QString file) : file_(std::move(file)) {}

std::shared_ptr<const ParsedProfile> ProfileReader::Reading() {
    if (!reading_ || writes_ != profileWrites) {
        writes_ = profileWrites;
        failure_.clear();
        reading_ = ReadProfile(file_, failure_);
    }
    return reading_;
}

std::optional<QStringList> ProfileReader::Lines() {
    const std::shared_ptr<const ParsedProfile> parsed = Reading();
    if (!parsed) return std::nullopt;
    return parsed->lines;
}

std::optional<QString> ProfileReader::Entry(const QString& section, const QString& entry) {
    const std::shared_ptr<const ParsedProfile> parsed = Reading();
    if (!parsed) return std::nullopt;
    return parsed->Value(section, entry);
}

qint64 ProfileReader::Integer(const QString& section, const QString& entry, qint64 defaultValue) {
    const std::optional<QString> value = Entry(section, entry);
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

QStringList ProfileReader::Section(const QString& section) {
    QStringList entries;
    const std::shared_ptr<const ParsedProfile> parsed = Reading();
    if (!parsed) return entries;
    const std::optional<SectionRange> range = parsed->Section(section);
    if (!range) return entries;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (!IsCommentOrBlank(parsed->lines[i])) entries << parsed->lines[i].trimmed();
    return entries;
}

std::optional<QStringList> ReadProfileLines(const QString& file) { return ProfileReader(file).Lines(); }

std::optional<QString> ReadProfileEntry(const QString& file, const QString& section, const QString& entry) {
    return ProfileReader(file).Entry(section, entry);
}

QString GetProfileString(const QString& file, const QString& section, const QString& entry,
                         const QString& defaultValue) {
    return ReadProfileEntry(file, section, entry).value_or(defaultValue);
}

qint64 GetProfileInt(const QString& file, const QString& section, const QString& entry, qint64 defaultValue) {
    return ProfileReader(file).Integer(section, entry, defaultValue);
}

bool WriteProfileEntry(const QString& file, const QString& section, const QString& entry,
                       const std::optional<QString>& value) {
    const ProfileEntry put{section, entry, value};
    return !HoldsLineBreak(put) && WriteProfileEntries(file, {put});
}

FileWriteResult WriteProfileEntries(const QString& file, const QList<ProfileEntry>& entries) {
    QString why;
    std::optional<QStringList> lines = LinesToUpdate(file, why);
    if (!lines) return {false, why};
    bool changed = false;
    for (const ProfileEntry& put : entries)
        if (!HoldsLineBreak(put)) changed = PutEntry(*lines, put) || changed;
    if (!changed) return {true, QString()};
    return WriteProfileLines(file, *lines);
}

QStringList GetProfileSection(const QString& file, const QString& section) {
    return ProfileReader(file).Section(section);
}

void ResetProfileCache() { ProfileCache::Get().Clear(); }

bool WriteProfileSection(const QString& file, const QString& section, const QStringList& newLines) {
    QString why;
    std::optional<QStringList> current = LinesToUpdate(file, why);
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
