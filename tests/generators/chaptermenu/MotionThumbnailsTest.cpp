// The thumbnails of a moving page, made frame by frame: every chapter shows its
// own frame of the movie whatever decoder reads it, keeps its last frame past the
// movie's end, and what is held ahead stays within the budget. And the page's
// frames made from them while the encoder takes the ones before.

#include "generators/chaptermenu/ChapterFrames.h"
#include "generators/chaptermenu/MotionThumbnails.h"
#include "generators/chaptermenu/MovingPageFrames.h"
#include "generators/chaptermenu/SparePictures.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <QList>
#include <tuple>
#include <utility>

namespace {

constexpr int kMovieFrames = 60;

struct MotionCase {
    const char* what;
    QList<int32_t> starts;  // one chapter each, numbered from 1
    int32_t last;           // the motion's last frame
    size_t budget;
    int readers;  // the decoders the chapters are read with
};

class MotionThumbnailsTest : public ::testing::TestWithParam<MotionCase> {
protected:
    void SetUp() override {
        MediaFixture movie;
        movie.width = 160;
        movie.height = 120;
        movie.frames = kMovieFrames;
        movie.keyInterval = 10;
        movie.numberedFrames = true;
        ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/movie.avi", movie));
        frames.UseTitle("3|movie.avi", TestProgramFolder() + "/movie.avi");
        ASSERT_EQ(frames.OpenMovie(), ChapterFrames::Movie::Open);
    }

    ChapterFrames frames;
};

constexpr size_t kThumbnailBytes = 48 * 36 * 4;

}  // namespace

// Every chapter at every frame shows frame start + k, or its last frame past
// the movie's end, or the picture it had until a frame can be had; each frame
// that cannot be had is told once with its chapter, in the chapters' order.
// Asked again from the start, the motion is the same.
TEST_P(MotionThumbnailsTest, EveryChapterShowsItsOwnFrameWithinTheBudget) {
    const MotionCase& test = GetParam();
    QList<MotionThumbnails::Chapter> chapters;
    QImage before(48, 36, QImage::Format_RGB32);
    before.fill(Qt::red);
    for (int i = 0; i < test.starts.size(); ++i)
        chapters << MotionThumbnails::Chapter{i + 1, test.starts[i], {48, 36}, before};
    MotionThumbnails motion(frames, chapters, test.last, test.budget);
    EXPECT_EQ(motion.Readers(), test.readers);
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t k = 0; k <= test.last; ++k) {
            QList<std::pair<int, int32_t>> told;
            auto tell = [&](int index, int32_t number) { told.append({index, number}); };
            motion.ShowFrame(k, tell);
            if (k == 0) motion.ShowFrame(0, tell);  // the same frame again
            EXPECT_LE(motion.HeldBytes(), test.budget) << k;
            QList<std::pair<int, int32_t>> expectedTold;
            for (int i = 0; i < test.starts.size(); ++i) {
                const int32_t wanted = test.starts[i] + k;
                const int32_t shown = std::min(wanted, kMovieFrames - 1);
                const QImage thumbnail = motion.Of(i + 1);
                EXPECT_EQ(thumbnail.size(), QSize(48, 36));
                if (wanted < 0) expectedTold.append({i + 1, wanted});
                if (shown < 0 || test.starts[i] >= kMovieFrames) {
                    EXPECT_EQ(thumbnail, before) << test.what << " chapter " << i + 1 << " frame " << k;
                } else {
                    EXPECT_EQ(FrameNumberOf(thumbnail), shown) << test.what << " chapter " << i + 1 << " frame " << k;
                }
            }
            EXPECT_EQ(told, expectedTold) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionThumbnailsTest,
                         ::testing::Values(
                             // Runs that overlap share one decoder while the budget holds what they share.
                             MotionCase{"Overlapping", {3, 7, 12, 20, 21, 21}, 30, 64 * kThumbnailBytes, 1},
                             // A budget too small for that gives more decoders, and the same thumbnails.
                             MotionCase{
                                 "OverlappingOnASmallBudget", {3, 7, 12, 20, 21, 21}, 30, 6 * kThumbnailBytes, 3},
                             MotionCase{"NothingHeld", {3, 7, 12, 20, 21, 21}, 30, 0, 5},
                             // Runs far apart share a decoder while their whole runs fit the
                             // budget, and have one each when nothing may be held.
                             MotionCase{"FarApart", {40, 0, 20}, 9, 64 * kThumbnailBytes, 1},
                             MotionCase{"FarApartNothingHeld", {40, 0, 20}, 9, 0, 3},
                             // The budget is the page's: what one pair sharing a decoder
                             // holds leaves no room for a second pair.
                             MotionCase{"FarApartPairsOnTheBudgetOfOne", {0, 15, 30, 45}, 9, 9 * kThumbnailBytes, 3},
                             // Past the end, before the start, and a chapter beyond the movie.
                             MotionCase{"AtTheEnds", {50, -3, 70, 55}, 12, 64 * kThumbnailBytes, 1},
                             MotionCase{"AtTheEndsNothingHeld", {50, -3, 70, 55}, 12, 0, 4}),
                         [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.what); });

// A chapter's run held ahead costs the same at any length of the motion: only
// the frames between the chapters that share a decoder are held.
TEST_F(MotionThumbnailsTest, WhatIsHeldDoesNotGrowWithTheMotion) {
    auto mostHeld = [&](int32_t last) {
        QList<MotionThumbnails::Chapter> chapters;
        for (int i = 0; i < 4; ++i) chapters << MotionThumbnails::Chapter{i + 1, 2 * i, {48, 36}, QImage()};
        MotionThumbnails motion(frames, chapters, last);
        size_t most = 0;
        for (int32_t k = 0; k <= last; ++k) {
            motion.ShowFrame(k, [](int, int32_t) {});
            most = std::max(most, motion.HeldBytes());
        }
        return most;
    };
    EXPECT_EQ(mostHeld(50), 6 * kThumbnailBytes);
    EXPECT_EQ(mostHeld(8), mostHeld(50));
}

// Every thumbnail is its frame scaled without smoothing, at each button size of
// the page, down and up, also once thumbnails let go are written over. Scaled
// straight from the decoded frame, a pixel may differ by the rounding of its
// colour, or take the other of two source pixels equally near its centre.
TEST_F(MotionThumbnailsTest, ThumbnailsAreTheirFramesScaled) {
    const QList<QSize> sizes = {{48, 36}, {37, 29}, {160, 120}, {200, 150}, {1, 1}};
    QList<MotionThumbnails::Chapter> chapters;
    for (int i = 0; i < sizes.size(); ++i) chapters << MotionThumbnails::Chapter{i + 1, 4 * i, sizes[i], QImage()};
    MotionThumbnails motion(frames, chapters, 20);
    ChapterFrames expected;
    expected.UseTitle("3|movie.avi", TestProgramFolder() + "/movie.avi");
    for (int32_t k = 0; k <= 20; ++k) {
        motion.ShowFrame(k, [](int, int32_t) {});
        for (int i = 0; i < sizes.size(); ++i) {
            const QImage thumbnail = motion.Of(i + 1);
            EXPECT_EQ(thumbnail.size(), sizes[i]);
            EXPECT_TRUE(IsNearestSampled(thumbnail, expected.Frame(4 * i + k), 4))
                << sizes[i].width() << "x" << sizes[i].height() << " frame " << k;
        }
    }
}

// Buttons of a page's largest usual size, 240 x 180, read the movie once when
// their chapters are close; chapters whose runs lie apart each read their own.
TEST_F(MotionThumbnailsTest, LargeButtonsCloseTogetherShareOneDecoder) {
    auto readers = [&](int32_t spacing) {
        QList<MotionThumbnails::Chapter> chapters;
        for (int i = 0; i < 8; ++i)
            chapters << MotionThumbnails::Chapter{i + 1, 30 + spacing * i, {240, 180}, QImage()};
        return MotionThumbnails(frames, chapters, 60 * 25).Readers();
    };
    EXPECT_EQ(readers(40), 1);
    EXPECT_EQ(readers(2 * 60 * 25), 8);
}

// Every frame of a moving page shows each chapter's own frame in its button's
// place over the page, also all held at once while the next ones are made; the
// frames a chapter could not show are kept as its first and how many more, not
// counted again for a frame asked again; an earlier frame starts the motion
// over, and the count with it.
TEST_F(MotionThumbnailsTest, PageFramesShowEachChapterInItsPlace) {
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::blue);
    const QList<ChapterButtonPlace> buttons = {
        {1, {10, 10, 64, 48}, {}}, {2, {100, 10, 64, 48}, {}}, {3, {10, 100, 80, 60}, {}}};
    const QList<int32_t> starts = {-2, 40, 55};
    QList<MotionThumbnails::Chapter> chapters;
    for (int i = 0; i < 3; ++i) chapters << MotionThumbnails::Chapter{i + 1, starts[i], buttons[i].place.size(), page};
    const int32_t last = 30;
    MovingPageFrames moving(page, buttons, frames, chapters, last);
    auto missed = [&] {
        QList<std::tuple<int, int32_t, int32_t>> missed;
        for (const MovingPageFrames::Missed& chapter : moving.FramesMissed())
            missed.append({chapter.chapter, chapter.first, chapter.more});
        return missed;
    };
    QList<QImage> held;
    for (int32_t k = 0; k <= last; ++k) {
        held << moving.Frame(k);
        if (k == 1) { EXPECT_EQ(moving.Frame(1), held.last()); }
    }
    EXPECT_EQ(missed(), (QList<std::tuple<int, int32_t, int32_t>>{{1, -2, 1}}));
    for (int32_t k = 0; k <= last; ++k) {
        const QImage& frame = held[k];
        EXPECT_EQ(frame.pixel(200, 200), qRgb(0, 0, 255)) << k;
        for (int i = 0; i < 3; ++i) {
            const int32_t wanted = std::min(starts[i] + k, kMovieFrames - 1);
            const QImage button = frame.copy(buttons[i].place);
            if (wanted < 0) {
                EXPECT_EQ(button.pixel(5, 5), qRgb(0, 0, 255)) << "chapter 1 before its first frame, " << k;
            } else {
                EXPECT_EQ(FrameNumberOf(button), wanted) << "chapter " << i + 1 << " frame " << k;
            }
        }
    }
    EXPECT_EQ(FrameNumberOf(moving.Frame(3).copy(buttons[1].place)), 43);
    EXPECT_EQ(FrameNumberOf(moving.Frame(0).copy(buttons[1].place)), 40);
    EXPECT_EQ(missed(), (QList<std::tuple<int, int32_t, int32_t>>{{1, -2, 0}}))
        << "counted anew as the motion starts over";
}

// Chapters of one size starting together show one thumbnail of each frame, and
// each lets it go: it is written over once none shows it, so that the motion
// makes only the thumbnails on their way at once, however long it is.
TEST_F(MotionThumbnailsTest, ChaptersSharingEveryFrameWriteOverTheirThumbnails) {
    QList<MotionThumbnails::Chapter> chapters;
    for (int i = 0; i < 6; ++i) chapters << MotionThumbnails::Chapter{i + 1, 5, {48, 36}, QImage()};
    const int32_t last = 50;
    MotionThumbnails motion(frames, chapters, last);
    for (int32_t k = 0; k <= last; ++k) motion.ShowFrame(k, [](int, int32_t) {});
    // The one shown, the one being shown next, the ones read ahead and the one being read.
    EXPECT_LE(motion.ThumbnailsMade(), MotionThumbnails::kReadAhead + 3);
}

// A picture let go by two holders is kept once, so that it is free, and given
// back, once neither holds it; one still held, or of another size, is not given.
TEST(SparePicturesTest, APictureLetGoTwiceIsFreeOnceNothingElseHoldsIt) {
    SparePictures spares(4);
    QImage shown(48, 36, QImage::Format_RGB32);
    QImage alsoShown = shown;
    const qint64 key = shown.cacheKey();
    spares.Keep(shown);
    spares.Keep(alsoShown);
    EXPECT_TRUE(spares.Free({48, 36}).isNull()) << "still shown";
    shown = alsoShown = QImage();
    EXPECT_TRUE(spares.Free({40, 30}).isNull()) << "of another size";
    EXPECT_EQ(spares.Free({48, 36}).cacheKey(), key);
    EXPECT_TRUE(spares.Free({48, 36}).isNull()) << "given once";
}
