// The playback module on the real player: its answers, the time format each
// call leaves behind, and what it writes back into the caller's variables.

#include "media/ModuleMultimedia.h"
#include "support/EndTest.h"
#include "support/MoviePlayback.h"

#include <gtest/gtest.h>
#include <functional>
#include <QWidget>

namespace {

// GoogleTest builds a new fixture for each test, so the parent window and the clock start afresh,
// and a test has to open the movie itself.
class ModuleMultimediaTest : public ::testing::Test {
protected:
    // The size matters: PutWindowTakesAnEmptySizeFromTheWindow expects 200 by 150 back.
    void SetUp() override { screen.resize(200, 150); }

    // Opens the movie; the test ends where it does not open.
    void Open(const MediaFixture& fixture = NumberedMovie()) {
        // ASSERT_EQ returns just from the function it stands in, here the lambda, so the wrapper
        // has to carry the failure on to the calling test.
        EndTestOnFatalFailure([&] {
            ASSERT_EQ(OpenMultimedia(&screen, "video1", MakeMovie("movie.avi", fixture), "MPEGVideo"), "Success");
        });
    }

    QWidget screen;
    TestMovieClock clock;
};

// The rate is a fraction, so 30000 over 1001 gives 29.97 frames a second; what is not set here
// stays as NumberedMovie has it.
MediaFixture Frames(int frames, int numerator = 25, int denominator = 1) {
    MediaFixture fixture = NumberedMovie();
    fixture.frames = frames;
    fixture.rateNumerator = numerator;
    fixture.rateDenominator = denominator;
    return fixture;
}

}  // namespace

TEST_F(ModuleMultimediaTest, PlayWithEmptyPositionsPlaysTheWholeMovieAndWritesThemBack) {
    Open();
    // Standing at frame 10 first shows that an empty start means frame 0 and not the current
    // position.
    SeekMultimedia("video1", 10);
    GetPositionInMs("video1");  // milliseconds: the filled-in end puts the movie back to frames
    QString from, to;
    EXPECT_EQ(PlayMultimedia("video1", from, to), "Success");
    EXPECT_EQ(from, "0");
    EXPECT_EQ(to, "50");
    EXPECT_EQ(GetStatusMultimedia("video1"), "playing");
    // At 25 frames a second the first 1000 ms reach frame 25 and the next 1000 ms reach frame 50,
    // the end, where the status turns to stopped.
    clock.AdvanceMs(1000);
    EXPECT_EQ(GetPositionInFrames("video1"), 25);
    clock.AdvanceMs(1000);
    EXPECT_EQ(GetStatusMultimedia("video1"), "stopped");
    int32_t length = 0;
    EXPECT_TRUE(IsMultimediaAtEnd("video1", length));

    // A start that is no number is refused, while blanks around a number are accepted. The clock
    // stands still after the second play, so the position is still the start, frame 5.
    QString letters = "ten", end = "20";
    EXPECT_NE(PlayMultimedia("video1", letters, end), "Success");
    QString start = " 5 ";
    EXPECT_EQ(PlayMultimedia("video1", start, end), "Success");
    EXPECT_EQ(GetPositionInFrames("video1"), 5);
}

TEST_F(ModuleMultimediaTest, PutWindowTakesAnEmptySizeFromTheWindow) {
    Open();
    // One zero is enough to replace both sizes: the height of 200 is overwritten with the window's
    // 150.
    int32_t left = 0, top = 0, width = 0, height = 200;
    EXPECT_EQ(PutMultimediaWindow(&screen, "video1", left, top, width, height), "Success");
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    EXPECT_EQ(MciVideoWindow("video1")->geometry(), QRect(0, 0, 200, 150));
    left = 4, top = 6, width = 50, height = 40;
    EXPECT_EQ(PutMultimediaWindow(&screen, "video1", left, top, width, height), "Success");
    EXPECT_EQ(MciVideoWindow("video1")->geometry(), QRect(4, 6, 50, 40));
}

TEST_F(ModuleMultimediaTest, PercentPlayedRoundsHalvesToEven) {
    Open(Frames(8));
    // With 8 frames, frame 1 is 12.5 percent and goes down to 12, while frame 3 is 37.5 percent
    // and goes up to 38.
    for (const auto& [position, percent] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 12}, {3, 38}, {4, 50}, {8, 100}}) {
        // Asked for its effect on the time format: it puts the movie into frames, so the seek
        // below counts frames.
        GetTotalFrames("video1");
        SeekMultimedia("video1", position);
        EXPECT_EQ(GetPercentPlayed("video1"), percent) << position;
    }
}

TEST_F(ModuleMultimediaTest, FramesPerSecondIsWholeFramesOverTheLength) {
    // The answer is a whole number: 29.97 comes back as 30 and 23.976 as 24.
    for (const auto& [fixture, rate] : std::vector<std::pair<MediaFixture, int>>{
             {Frames(50), 25}, {Frames(50, 30000, 1001), 30}, {Frames(50, 24000, 1001), 24}}) {
        Open(fixture);
        EXPECT_EQ(GetFramesPerSecond("video1"), rate) << fixture.frames << " " << fixture.rateNumerator;
        // The alias has to be free again before the next turn opens another movie under it.
        CloseMultimedia("video1");
    }
}

TEST_F(ModuleMultimediaTest, AMovieWithoutFramesHasNoPercentAndNoRate) {
    Open(Frames(0));
    EXPECT_EQ(GetTotalFrames("video1"), 0);
    EXPECT_EQ(GetLengthInMs("video1"), 0);
    // With a length of zero there is nothing to divide by: the percentage is 0, but the rate is
    // -1, as for a closed alias.
    EXPECT_EQ(GetPercentPlayed("video1"), 0);
    EXPECT_EQ(GetFramesPerSecond("video1"), -1);
}

TEST_F(ModuleMultimediaTest, AtEndReadsTheLengthWhenGivenNone) {
    Open();
    int32_t length = 0;
    // Frames count from 0, so 49 is the last picture and not yet the end; the end is position 50,
    // equal to the length.
    SeekMultimedia("video1", 49);
    EXPECT_FALSE(IsMultimediaAtEnd("video1", length));
    EXPECT_EQ(length, 50);
    SeekMultimedia("video1", 50);
    EXPECT_TRUE(IsMultimediaAtEnd("video1", length));
    length = 60;  // a length given is taken as it is
    EXPECT_FALSE(IsMultimediaAtEnd("video1", length));
}

// Each query leaves the movie in its own time format; seeks and plays given
// both positions count in the format that is current.
TEST_F(ModuleMultimediaTest, QueriesLeaveTheirTimeFormatBehind) {
    Open();
    struct Case {
        const char* name;
        std::function<void()> call;
        bool milliseconds;  // the format afterwards, starting from frames
    };
    // Zero for the first call alone, which writes the length back; later calls pass that length
    // in.
    int32_t noLength = 0;
    const std::vector<Case> cases = {
        {"GetTotalFrames", [] { GetTotalFrames("video1"); }, false},
        {"GetLengthInMs", [] { GetLengthInMs("video1"); }, false},
        {"GetPositionInMs", [] { GetPositionInMs("video1"); }, true},
        {"GetPositionInFrames", [] { GetPositionInFrames("video1"); }, false},
        {"GetPercentPlayed", [] { GetPercentPlayed("video1"); }, false},
        {"GetFramesPerSecond", [] { GetFramesPerSecond("video1"); }, false},
        {"IsMultimediaAtEnd", [&] { IsMultimediaAtEnd("video1", noLength); }, false},
    };
    for (const Case& c : cases) {
        // Both starting formats are needed: a query that changed nothing would pass from one of
        // them. Left in milliseconds, the seek to 40 lands on frame 1, as a frame lasts 40 ms.
        for (const MciTimeFormat before : {MciTimeFormat::Frames, MciTimeFormat::Milliseconds}) {
            MciSetTimeFormat("video1", before);
            c.call();
            SeekMultimedia("video1", 40);  // frame 40, or the first second
            MciSetTimeFormat("video1", MciTimeFormat::Frames);
            EXPECT_EQ(GetPositionInFrames("video1"), c.milliseconds ? 1 : 40) << c.name;
        }
    }
    for (const auto& mode : {MciTimeFormat::Frames, MciTimeFormat::Milliseconds}) {
        MciSetTimeFormat("video1", mode);
        GetStatusMultimedia("video1");  // leaves the format alone
        SeekMultimedia("video1", 40);
        // MciPosition answers in the current format, so 40 comes back in both only if the status
        // query did not switch it.
        EXPECT_EQ(MciPosition("video1"), 40);
    }
    GetPositionInMs("video1");
    EXPECT_EQ(SeekMultimedia("video1", 1000), "Success");
    EXPECT_EQ(GetPositionInFrames("video1"), 25);
    GetPercentPlayed("video1");
    EXPECT_NE(SeekMultimedia("video1", 1000), "Success");  // frame 1000 is past the end
}

TEST_F(ModuleMultimediaTest, AClosedAliasAnswersErrors) {
    QString from, to;
    int32_t left = 0, top = 0, width = 0, height = 0, length = 0;
    for (const QString& answer :
         {PlayMultimedia("video1", from, to), CloseMultimedia("video1"), PauseMultimedia("video1"),
          StopMultimedia("video1"), ResumeMultimedia("video1"), SeekMultimedia("video1", 0),
          PutMultimediaWindow(&screen, "video1", left, top, width, height)}) {
        EXPECT_NE(answer, "Success");
        EXPECT_FALSE(answer.isEmpty());
    }
    // The empty end is filled in from the frame count, which is -1 for a closed alias.
    EXPECT_EQ(to, "-1");
    EXPECT_EQ(GetStatusMultimedia("video1"), "ERROR");
    for (const int32_t answer :
         {GetTotalFrames("video1"), GetLengthInMs("video1"), GetPositionInMs("video1"), GetPositionInFrames("video1"),
          GetPercentPlayed("video1"), GetFramesPerSecond("video1")})
        EXPECT_EQ(answer, -1);
    // Position and length are both -1 here, yet their being equal must not count as the end.
    EXPECT_FALSE(IsMultimediaAtEnd("video1", length));
    EXPECT_EQ(length, -1);
    EXPECT_NE(OpenMultimedia(&screen, "video1", TestProgramFolder() + "/missing.avi", "MPEGVideo"), "Success");
}
