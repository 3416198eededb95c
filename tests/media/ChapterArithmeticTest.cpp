/*
 * Checks the arithmetic that turns chapter counts, minutes, imported lines and manual rows into
 * frame ranges, without a dialog, a project or a movie file. The first tests fix the caption and
 * the spacing worked out from a count or from minutes; the later ones pass numbers and rows to the
 * range builders and compare the ranges as text. Key frames come from a look-up made out of a
 * plain set, so a test chooses where they lie.
 */
#include "media/ChapterCalc.h"
#include "media/ChapterRanges.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// "start-end label" of each range.
QStringList Texts(const QList<ChapterRange>& chapters) {
    QStringList texts;
    for (const ChapterRange& c : chapters)
        texts << QString::number(c.start) + "-" + QString::number(c.end) + " " + c.label;
    return texts;
}

// The key frame nearest to a frame among keys, a tie going to the later one; -1 with none at or after it.
NearestKeyFrame KeysAt(std::set<int64_t> keys) {
    return [keys](int32_t frame) -> int64_t {
        const auto next = keys.lower_bound(frame);
        if (next == keys.end()) return -1;
        // With next at the first key there is no earlier one to step back to, so this return also
        // keeps std::prev below valid.
        if (next == keys.begin() || *next == frame) return *next;
        const int64_t previous = *std::prev(next);
        // With keys 0 and 10, frame 4 gives 0 since 6 > 4, and frame 5 gives 10 since 5 > 5 is
        // false.
        return *next - frame > frame - previous ? previous : *next;
    };
}

}  // namespace

// The length passed is the last frame's number, so 99 means 100 frames. A quotient with a fraction
// is cut and raised by one: 101 / 20 = 5.05 gives 6. For -3 this turns -33.3 into -33 and then
// -32, where rounding up would stop at -33.
TEST(ChapterCalc, CountMode) {
    const struct {
        double chapters;
        int32_t start, length;
        const char *caption, *tag;
    } cases[] = {
        {20, 0, 99, "every 5 frames", "5"},
        {20, 0, 100, "every 6 frames", "6"},
        {3, 0, 2999, "every 1000 frames", "1000"},
        {0, 0, 100, "?", ""},
        {2.5, 0, 99, "every 40 frames", "40"},
        {-3, 0, 99, "every -32 frames", "-32"},
        {99999999, 0, 2999, "every 1 frames", "1"},
        {20, 0, 0, "every 1 frames", "1"},  // a movie that could not be read counts one frame
    };
    for (const auto& c : cases) {
        const ChapterResult result = CountModeResult(c.chapters, c.start, c.length);
        EXPECT_EQ(result.caption, c.caption) << c.chapters << " of " << c.length;
        EXPECT_EQ(result.tag, c.tag) << c.chapters << " of " << c.length;
    }
}

// The count uses whole seconds plus one chapter, the spacing the unrounded seconds. 0.01 minutes
// are 0.6 seconds: 0.6 * 25 = 15 frames, but 120 / 1 + 1 = 121 chapters. The last row shows the
// spacing capped at a number that still fits 64 bits.
TEST(ChapterCalc, MinutesMode) {
    const struct {
        double minutes;
        float runtime, fps;
        const char *caption, *tag;
    } cases[] = {
        {0.5, 120, 25, "5 chapter(s) every 750 frames", "750"},
        {0.5, 120, 29.97f, "5 chapter(s) every 900 frames", "900"},
        {5, 5400.48f, 25, "19 chapter(s) every 7500 frames", "7500"},
        {0, 120, 25, "?", ""},
        {0.001, 120, 25, "?", ""},  // 0.06 seconds come to no whole second
        {0.01, 120, 25, "121 chapter(s) every 15 frames", "15"},
        {-1, 120, 25, "-1 chapter(s) every -1500 frames", "-1500"},
        {99999999, 120, 25, "1 chapter(s) every 149999998500 frames", "149999998500"},
        {1e300, 120, 25, "1 chapter(s) every 4000000000000000000 frames", "4000000000000000000"},
    };
    for (const auto& c : cases) {
        const ChapterResult result = MinutesModeResult(c.minutes, c.runtime, c.fps);
        EXPECT_EQ(result.caption, c.caption) << c.minutes << " minutes at " << c.fps;
        EXPECT_EQ(result.tag, c.tag) << c.minutes << " minutes at " << c.fps;
    }
}

TEST(ChapterCalc, RuntimeByCharacterPosition) {
    EXPECT_FLOAT_EQ(RuntimeSeconds("00:02:00.000"), 120);
    EXPECT_FLOAT_EQ(RuntimeSeconds("01:32:07.480"), 5527.48f);
    EXPECT_FLOAT_EQ(RuntimeSeconds(""), 0);
    EXPECT_FLOAT_EQ(RuntimeSeconds("<error>"), 0);
}

// A computed end moves to the frame before the nearest key frame. With a spacing of 1000 the first
// end is 999 and key 980 is nearest, so the chapter ends at 979 and the next starts at 980.
TEST(ChapterRanges, SpacedChaptersEndBeforeKeyFramesAndTheLastAtTheLastFrame) {
    const NearestKeyFrame keys = KeysAt({0, 240, 980, 1700, 2500});
    EXPECT_EQ(Texts(SpacedChapters(3, 1000, 2999, keys)), (QStringList{"0-979 1", "980-1699 2", "1700-2999 3"}))
        << "the last chapter reaches the last frame";
    EXPECT_EQ(Texts(SpacedChapters(5, 750, 2999, keys)),
              (QStringList{"0-979 1", "980-1699 2", "1700-2499 3", "2500-2999 4"}))
        << "no chapter starts past the last frame";
    EXPECT_EQ(Texts(SpacedChapters(2, 1000, 2999, KeysAt({}))), (QStringList{"0-999 1", "1000-2999 2"}));
    EXPECT_EQ(Texts(SpacedChapters(3, 1000, 2999, [](int32_t) { return int64_t(0); })),
              (QStringList{"0-999 1", "1000-1999 2", "2000-2999 3"}))
        << "a failed look-up keeps the computed ends";
}

// For the first chapter the look-up gives key 0, which would end it at -1, so the computed end 0
// has to stay.
TEST(ChapterRanges, SpacedChaptersFromBadNumbersNeverRunBackwards) {
    const NearestKeyFrame keys = KeysAt({0});
    EXPECT_EQ(Texts(SpacedChapters(99999999, 1, 9, keys)),
              (QStringList{"0-0 1", "1-1 2", "2-2 3", "3-3 4", "4-4 5", "5-5 6", "6-6 7", "7-7 8", "8-8 9", "9-9 10"}))
        << "more chapters than frames";
    EXPECT_EQ(Texts(SpacedChapters(1, 4000000000000000000, 9, keys)), QStringList{"0-9 1"});
    for (const auto& [count, length] : {std::pair<int64_t, int64_t>{0, 10}, {-3, 10}, {3, 0}, {3, -32}})
        EXPECT_TRUE(SpacedChapters(count, length, 9, keys).isEmpty()) << count << " of " << length;
    EXPECT_TRUE(SpacedChapters(3, 10, -1, keys).isEmpty()) << "a video without frames";
}

// The first chapter starts at 0 whether or not the list says so, and "2000.4 x" counts as 2000.
TEST(ChapterRanges, ImportedStarts) {
    EXPECT_EQ(Texts(ImportedChapters({"1500", "3200"}, 4999)), (QStringList{"0-1499 1", "1500-3199 2", "3200-4999 3"}));
    EXPECT_EQ(Texts(ImportedChapters({"3200", "1500", "1500", "-5", "0", "7000", "2000.4 x"}, 4999)),
              (QStringList{"0-1499 1", "1500-1999 2", "2000-3199 3", "3200-4999 4"}))
        << "in frame order, once each, within the movie";
    EXPECT_EQ(Texts(ImportedChapters({}, 99)), QStringList{"0-99 1"});
    EXPECT_TRUE(ImportedChapters({"10"}, -1).isEmpty());
}

TEST(ChapterRanges, ManualRows) {
    const QList<ManualChapter> rows = {{"0", "1499", "Intro"},   {"1500", "2999.5", "   "}, {"3000", "9999", " Finale"},
                                       {"6000", "6100", "Past"}, {"20", "10", "Backwards"}, {"abc", "x", "Letters"}};
    // 2999.5 becomes 3000, so the second range shares that frame with the third: rows are not
    // fitted to each other. 6000-6100 drops out because its end is lowered to 4999, before its
    // start. Text without a number counts as 0.
    EXPECT_EQ(Texts(ManualChapters(rows, 4999)),
              (QStringList{"0-1499 Intro", "1500-3000 2", "3000-4999  Finale", "0-0 Letters"}))
        << "ends lowered to the last frame, rows that would run backwards passed over";
}
