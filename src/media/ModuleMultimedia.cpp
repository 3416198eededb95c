/*
 * Playback commands and queries go by alias to the MCI layer, and its replies become the texts and
 * 32-bit numbers that callers get. Commands pass through Result, which gives one fixed success
 * text or the error's own text; numeric queries pass through Answer, which turns a missing value
 * into -1. Frame and millisecond queries set the alias's time format before they read, so asking
 * for a value can change the unit in which a later seek or play counts.
 */
#include "media/ModuleMultimedia.h"

#include "platform/mci.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <QWidget>

namespace {

const QString kSuccess = QStringLiteral("Success");

QString Result(MciError error) { return error == MciError::None ? kSuccess : MciErrorText(error); }

// Values beyond 32 bits are clamped, not cut: a length of 3,000,000,000 answers 2,147,483,647,
// where a plain cast could turn negative and look like a failure.
int32_t Answer(std::optional<int64_t> value) {
    if (!value) return -1;
    return int32_t(
        std::clamp<int64_t>(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A position written in a play command: a whole number, blanks around it allowed.
std::optional<int64_t> PositionOf(const QString& text) {
    const QByteArray digits = text.trimmed().toLatin1();
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12x"; a leading plus sign is rejected too.
    if (error != std::errc() || end != digits.constData() + digits.size() || digits.isEmpty()) return std::nullopt;
    return value;
}

}  // namespace

QString OpenMultimedia(QWidget* hWnd, const QString& alias, const QString& fileName, const QString&) {
    return Result(MciOpen(alias, fileName, hWnd));
}

QString PlayMultimedia(const QString& alias, QString& StartPos, QString& EndPos) {
    if (StartPos.isEmpty()) StartPos = QStringLiteral("0");
    // GetTotalFrames switches the alias to frames, so a start given along with an empty end counts
    // in frames as well.
    if (EndPos.isEmpty()) EndPos = QString::number(GetTotalFrames(alias));
    const std::optional<int64_t> from = PositionOf(StartPos);
    const std::optional<int64_t> to = PositionOf(EndPos);
    if (!from || !to) return QStringLiteral("The position is not a whole number.");
    return Result(MciPlay(alias, from, to));
}

QString CloseMultimedia(const QString& alias) { return Result(MciClose(alias)); }

QString PauseMultimedia(const QString& alias) { return Result(MciPause(alias)); }

QString StopMultimedia(const QString& alias) { return Result(MciStop(alias)); }

QString ResumeMultimedia(const QString& alias) { return Result(MciResume(alias)); }

QString SeekMultimedia(const QString& alias, int32_t Position) { return Result(MciSeek(alias, Position)); }

QString PutMultimediaWindow(QWidget* hWnd, const QString& alias, int32_t& left, int32_t& top, int32_t& width,
                            int32_t& height) {
    // One zero is enough to replace both sizes: 0 by 300 also becomes the full outer size.
    if (width == 0 || height == 0) {
        const QSize outer = hWnd ? hWnd->frameGeometry().size() : QSize();
        width = outer.width();
        height = outer.height();
    }
    return Result(MciPutWindow(alias, QRect(left, top, width, height)));
}

QString GetStatusMultimedia(const QString& alias) { return MciMode(alias).value_or(QStringLiteral("ERROR")); }

int32_t GetTotalFrames(const QString& alias) {
    MciSetTimeFormat(alias, MciTimeFormat::Frames);
    return Answer(MciLength(alias));
}

int32_t GetLengthInMs(const QString& alias) {
    MciSetTimeFormat(alias, MciTimeFormat::Milliseconds);
    const int32_t length = Answer(MciLength(alias));
    MciSetTimeFormat(alias, MciTimeFormat::Frames);
    return length;
}

int32_t GetPositionInMs(const QString& alias) {
    MciSetTimeFormat(alias, MciTimeFormat::Milliseconds);
    return Answer(MciPosition(alias));
}

int32_t GetPositionInFrames(const QString& alias) {
    MciSetTimeFormat(alias, MciTimeFormat::Frames);
    return Answer(MciPosition(alias));
}

int32_t GetPercentPlayed(const QString& alias) {
    const int32_t length = GetTotalFrames(alias);
    const int32_t position = GetPositionInFrames(alias);
    if (length == -1 || position == -1) return -1;
    const int64_t hundredfold = int64_t(position) * 100;  // formed in 32 bits: past them the answer is 0
    // The first position past the limit is 21,474,837, whose hundredfold is 2,147,483,700. The
    // zero length is caught here, before the division.
    if (length == 0 || hundredfold > std::numeric_limits<int32_t>::max() ||
        hundredfold < std::numeric_limits<int32_t>::min())
        return 0;
    // Halves go to the even number: frame 1 of 8 is 12.5 percent and answers 12.
    return int32_t(RoundHalfEven(double(hundredfold) / length));
}

int32_t GetFramesPerSecond(const QString& alias) {
    const int32_t milliseconds = GetLengthInMs(alias);
    const int32_t frames = GetTotalFrames(alias);
    // A length of 0 ms has no rate.
    if (milliseconds == -1 || frames == -1 || milliseconds == 0) return -1;
    // Dividing by 1000.0 keeps fractions of a second: 2,997 frames in 100,000 ms are 29.97 a
    // second and answer 30.
    return int32_t(RoundHalfEven(frames / (milliseconds / 1000.0)));
}

bool IsMultimediaAtEnd(const QString& alias, int32_t& length) {
    // A caller that keeps length between calls saves the repeated query; it must be in frames,
    // like the position below. A failed read stores -1, which is not read again until the caller
    // sets it back to 0.
    if (length == 0) length = GetTotalFrames(alias);
    const int32_t position = GetPositionInFrames(alias);
    if (length == -1 || position == -1) return false;
    return position == length || position > length - 1;
}
