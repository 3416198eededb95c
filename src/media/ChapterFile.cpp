/*
 * Reads a whole chapter file into memory, decodes it and walks its lines once, turning each into a
 * start frame or passing it over. Before a [CHAPTERS] line a line is read as a frame number, after
 * it as a time, and there is no way back. The starts must rise strictly; the first line that
 * breaks a rule ends the reading, and the result then holds an error and no starts.
 */
#include "media/ChapterFile.h"

#include "platform/regularfile.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QStringDecoder>

namespace {

// Chapter files are a few hundred bytes; anything far larger is no chapter list.
constexpr qint64 kMaxFileSize = 1024 * 1024;
constexpr qsizetype kMaxLineLength = 1000;

const QString kRefused = QStringLiteral("The chapter file was not imported.\r\n");

QString FileError(const QString& path, const QString& reason) {
    return kRefused + path + QStringLiteral(": ") + reason;
}

// The line is quoted in the message, so the caller shortens it first; here only its outer blanks
// are dropped.
QString LineError(const QString& path, int lineNumber, const QString& line, const QString& reason) {
    return kRefused + path + QStringLiteral(", line ") + QString::number(lineNumber) + QStringLiteral(" (\"") +
           line.trimmed() + QStringLiteral("\"): ") + reason;
}

// The file's text, or the reason it has none.
std::optional<QString> FileText(const QString& path, QString& error) {
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = FileError(path, QStringLiteral("it cannot be read (") + file.errorString() + QStringLiteral(")."));
        return std::nullopt;
    }
    // Checked before reading, so that a huge file is never loaded.
    if (file.size() > kMaxFileSize) {
        error = FileError(path, QStringLiteral("it is too large to be a chapter list."));
        return std::nullopt;
    }
    // Opening can succeed and reading still fail, hence a second message with the reason from the
    // file.
    const std::optional<QByteArray> read = file.ReadRest();
    if (!read) {
        error = FileError(path, QStringLiteral("it cannot be read (") + file.errorString() + QStringLiteral(")."));
        return std::nullopt;
    }
    const QByteArray& data = *read;
    // Without a byte-order mark no encoding is detected, and UTF-8 is used.
    QStringDecoder decoder(QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8));
    return decoder.decode(data);
}

// A tab is the one control character let through. A CR must be cut from the line end beforehand,
// or each line of a CR LF file would be refused.
bool IsText(const QString& line) {
    return std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
}

// The seconds of a time line "h:m:s", or of the value of a "CHAPTERnn=" line;
// nothing for any other line, a chapter's name among them.
std::optional<double> TimeLineSeconds(const QString& line) {
    QString time = line;
    if (const qsizetype equals = line.indexOf('='); equals >= 0) {
        // A name may itself look like a time: "CHAPTER03NAME=10:20:30" would otherwise add a
        // chapter.
        if (line.left(equals).trimmed().endsWith(QLatin1String("NAME"), Qt::CaseInsensitive)) return std::nullopt;
        time = line.mid(equals + 1);
    }
    const QStringList parts = time.split(':');
    if (parts.size() != 3) return std::nullopt;
    // Times are rounded to whole seconds, a half to the even one, before they become frames:
    // "00:02:30.500" is 150.5 and gives 150.
    return RoundHalfEven(Val(parts[0]) * 3600 + Val(parts[1]) * 60 + Val(parts[2]));
}

}  // namespace

ChapterFileRead ReadChapterFile(const QString& path, double framesPerSecond, int64_t lastFrame) {
    ChapterFileRead read;
    const std::optional<QString> text = FileText(path, read.error);
    if (!text) return read;

    const QStringList lines = text->split('\n');
    bool timeSection = false;
    int64_t previous = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        // Drops the starts gathered so far, so that a refused file never yields a partial list. It
        // quotes at most 80 characters of the line.
        const auto refuse = [&](const QString& reason) {
            read.starts.clear();
            read.error = LineError(path, int(i + 1), line.left(80), reason);
            return read;
        };
        if (line.size() > kMaxLineLength) return refuse(QStringLiteral("the line is too long for a chapter list."));
        if (!IsText(line)) return refuse(QStringLiteral("the file is not text."));
        if (TextEquals(line.trimmed(), QStringLiteral("[CHAPTERS]"))) {
            timeSection = true;
            continue;
        }

        double frame = 0;
        if (!timeSection) {
            // A line that starts with no number reads as 0 and is passed over below.
            frame = RoundHalfEven(Val(line));
        } else if (const std::optional<double> seconds = TimeLineSeconds(line); seconds && *seconds != 0) {
            if (framesPerSecond <= 0)
                return refuse(QStringLiteral("the title's frame rate is not known, so no time can become a frame."));
            // 150 seconds at 23.976 frames per second are 3596.4, so frame 3596.
            frame = std::trunc(framesPerSecond * *seconds);
        }
        // Has to come before the order check: previous begins at 0, and a start at 0 would be
        // refused there.
        if (frame == 0) continue;
        if (frame < 0) return refuse(QStringLiteral("a chapter cannot start before the title's first frame."));
        if (frame > double(lastFrame))
            return refuse(QStringLiteral("the chapter starts after the title's last frame, ") +
                          QString::number(lastFrame) + QStringLiteral("."));
        if (frame <= double(previous))
            return refuse(QStringLiteral("the chapter does not start after the one before it, at frame ") +
                          QString::number(previous) + QStringLiteral("."));
        // Kept as the lower bound for the next start, so a repeated frame is refused as well.
        previous = static_cast<int64_t>(frame);
        read.starts << QString::number(previous);
    }
    return read;
}
