/*
 * Turns the numbers and texts of the chapter dialog into label results. Text is read by Val, which
 * gives 0 where it finds no number, and both modes answer "?" for such a zero before they divide
 * by it. Frames per chapter are rounded up, so a fraction of a frame lengthens the chapters
 * instead of adding one.
 */
#include "media/ChapterCalc.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <cmath>

namespace {

// Far inside 64 bits, so that sums of frame numbers stay exact.
constexpr double kWholeLimit = 4.0e18;

ChapterResult Unknown() { return {QStringLiteral("?"), QString()}; }

// exact when it is whole, otherwise its whole part plus one.
int64_t FramesPerChapter(double exact) {
    const double whole = Fix(exact);
    return WholeNumber(whole == exact ? whole : whole + 1);
}

double DigitsAt(const QString& text, qsizetype from, qsizetype count) { return Val(text.mid(from, count)); }

}  // namespace

int64_t WholeNumber(double value) {
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(RoundHalfEven(std::clamp(value, -kWholeLimit, kWholeLimit)));
}

float RuntimeSeconds(const QString& caption) {
    // "01:02:03.500" gives 3600 + 120 + 3 + 0.5 = 3723.5.
    const double seconds = DigitsAt(caption, 0, 2) * 3600 + DigitsAt(caption, 3, 2) * 60 + DigitsAt(caption, 6, 2) +
                           Val(caption.right(3)) / 1000;
    return static_cast<float>(seconds);
}

ChapterResult CountModeResult(double chapters, int32_t start, int32_t length) {
    if (chapters == 0) return Unknown();
    // Start 0 and length 1000 count as 1001 frames; 4 chapters come to 250.25 each, shown as 251.
    // Doubles keep the difference from overflowing 32 bits.
    const double frames = double(length) - double(start) + 1;
    const QString perChapter = QString::number(FramesPerChapter(frames / chapters));
    return {QStringLiteral("every ") + perChapter + QStringLiteral(" frames"), perChapter};
}

ChapterResult MinutesModeResult(double minutes, float runtimeSeconds, float movieFPS) {
    const int64_t secondsPerChapter = WholeNumber(minutes * 60);
    // Tested after rounding, because 0.005 minutes is 0.3 seconds, which becomes 0 and would be
    // the divisor below.
    if (secondsPerChapter == 0) return Unknown();
    const int64_t count = WholeNumber(runtimeSeconds) / secondsPerChapter + 1;
    const QString perChapter = QString::number(FramesPerChapter(minutes * 60 * double(movieFPS)));
    return {QString::number(count) + QStringLiteral(" chapter(s) every ") + perChapter + QStringLiteral(" frames"),
            perChapter};
}
