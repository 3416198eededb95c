/*
 * Turns the motion text into whole seconds and those into a frame index.
 */
#include "generators/chaptermenu/ChapterRun.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <cmath>
#include <QLocale>

std::optional<int32_t> MotionSeconds(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    bool number = false;
    const double seconds = QLocale::c().toDouble(trimmed, &number);
    // "1e12" is cut to 61, still over the limit of 60, so the caller can refuse it.
    if (!number || !std::isfinite(seconds)) return std::nullopt;
    // Anything past the longest motion is refused alike, without overflowing.
    return seconds < 0 ? 0 : CLng(std::min(seconds, double(kLongestChapterMotion) + 1));
}

// 10 seconds at 29.97 give 299.7, rounded to 300.
int32_t MotionFrameCount(int32_t seconds, double fps) { return CLng(seconds * fps); }
