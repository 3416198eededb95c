/*
 * Builds chapter ranges in three ways: evenly spaced, from imported starts or from typed rows. The
 * first two run without gaps from frame 0 to the end when the count allows; typed rows are taken
 * as they stand and may overlap or leave gaps.
 */
#include "media/ChapterRanges.h"

#include "media/ChapterCalc.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <cstdint>

QList<ChapterRange> SpacedChapters(int64_t count, int64_t length, int64_t lastFrame,
                                   const NearestKeyFrame& nearestKeyFrame) {
    QList<ChapterRange> chapters;
    // With a length of 0 each range would end before it starts, and start would never advance.
    if (length < 1) return chapters;
    int64_t start = 0;
    for (int64_t n = 1; n <= count && start <= lastFrame; ++n) {
        int64_t end = start + length - 1;
        if (n == count || end > lastFrame) {
            end = lastFrame;
        } else {
            // The callback takes a 32-bit frame, so a larger end is capped first.
            const int64_t key = nearestKeyFrame(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)));
            // With start 0 and length 250 the end is 249; a key frame at 240 moves it to 239, and
            // the next chapter starts at 240.
            if (key > start) end = key - 1;
        }
        chapters.append({start, end, QString::number(n)});
        start = end + 1;
    }
    return chapters;
}

QList<ChapterRange> ImportedChapters(const QStringList& starts, int64_t lastFrame) {
    QList<int64_t> frames{0};
    for (const QString& text : starts) {
        const int64_t frame = WholeNumber(Val(text));
        if (frame > 0 && frame <= lastFrame) frames.append(frame);
    }
    std::sort(frames.begin(), frames.end());
    // unique drops only neighbours that are equal, so it depends on the sort.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    QList<ChapterRange> chapters;
    if (lastFrame < 0) return chapters;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Starts 500 and 200 with last frame 999 give 0-199, 200-499 and 500-999.
        const int64_t end = i + 1 < frames.size() ? frames[i + 1] - 1 : lastFrame;
        chapters.append({frames[i], end, QString::number(i + 1)});
    }
    return chapters;
}

QList<ChapterRange> ManualChapters(const QList<ManualChapter>& rows, int64_t lastFrame) {
    QList<ChapterRange> chapters;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int64_t start = WholeNumber(Val(rows[i].start));
        const int64_t end = std::min(WholeNumber(Val(rows[i].end)), lastFrame);
        if (end < start) continue;
        const QString& name = rows[i].name;
        // Numbered by row, not by chapters made: if row 2 is passed over, an unnamed row 3 is
        // still "3".
        chapters.append({start, end, name.trimmed().isEmpty() ? QString::number(i + 1) : name});
    }
    return chapters;
}
