#include "platform/profile.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"

#include <QFileInfo>
#include <QSaveFile>

std::optional<QStringList> ReadProfileLines(const QString& file) {
    std::optional<QStringList> lines = ReadTextLines(file);
    // An editor may have put a byte-order mark before the first header.
    if (lines && !lines->isEmpty() && lines->first().startsWith(QChar(0xFEFF))) lines->first().remove(0, 1);
    return lines;
}

namespace {

QStringList ProfileLines(const QString& file) { return ReadProfileLines(file).value_or(QStringList()); }

// The lines a write starts from: none for a new file; nothing when an existing
// file cannot be read, so that a write never replaces what it could not see.
std::optional<QStringList> LinesToUpdate(const QString& file) {
    if (!QFileInfo::exists(FileSystemPath(file))) return QStringList();
    return ReadProfileLines(file);
}

bool WriteProfileLines(const QString& file, const QStringList& lines) {
    if (IsReadOnlyFile(file)) return false;
    QSaveFile out(FileSystemPath(file));
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + '\n';
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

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

}  // namespace

std::optional<QString> ReadProfileEntry(const QString& file, const QString& section, const QString& entry) {
    const QStringList lines = ProfileLines(file);
    const std::optional<SectionRange> range = FindSection(lines, section);
    if (!range) return std::nullopt;
    const qsizetype at = FindEntry(lines, *range, entry);
    if (at < 0) return std::nullopt;
    return SplitEntry(lines[at])->value;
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
    const std::optional<QString> written = value ? std::optional(UpToNul(*value)) : std::nullopt;
    // A line break would end the entry early and make the rest of the value
    // into entries of their own (a crafted file name could set any key).
    if (written && (written->contains('\n') || written->contains('\r'))) return false;
    std::optional<QStringList> current = LinesToUpdate(file);
    if (!current) return false;
    QStringList& lines = *current;
    const std::optional<SectionRange> range = FindSection(lines, section);
    const QString line = entry + '=' + written.value_or(QString());
    if (!range) {
        if (!value) return true;
        lines << '[' + section + ']' << line;
    } else if (const qsizetype at = FindEntry(lines, *range, entry); at >= 0) {
        if (value) lines[at] = line;
        else
            lines.removeAt(at);
    } else {
        if (!value) return true;
        lines.insert(InsertPoint(lines, *range), line);
    }
    return WriteProfileLines(file, lines);
}

QStringList GetProfileSection(const QString& file, const QString& section) {
    const QStringList lines = ProfileLines(file);
    const std::optional<SectionRange> range = FindSection(lines, section);
    QStringList entries;
    if (!range) return entries;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (!IsCommentOrBlank(lines[i])) entries << lines[i].trimmed();
    return entries;
}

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
    return WriteProfileLines(file, lines);
}
