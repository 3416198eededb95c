// Movie playback on the real decoder: the frame shown after seeks and plays,
// time formats, the play's clock, several aliases and files that are not fit.

#include "platform/avifilewriter.h"
#include "platform/aviframes.h"
#include "platform/ffmpeg.h"
#include "platform/mci.h"
#include "platform/mciaudio.h"
#include "support/DialogScript.h"
#include "support/MediaChunkEdits.h"
#include "support/MoviePlayback.h"
#include "support/SystemWords.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QFile>
#include <QtEndian>
#include <QWidget>

namespace {

class MciTest : public ::testing::Test {
protected:
    void SetUp() override { screen.resize(320, 240); }

    // Opens a movie under "video1" in the screen.
    void Open(const QString& file) { ASSERT_EQ(MciOpen("video1", file, &screen), MciError::None); }

    void ExpectAt(int64_t frame, int shown) {
        EXPECT_EQ(MciPosition("video1"), frame);
        EXPECT_EQ(ShownFrame("video1"), shown);
    }

    QWidget screen;
    TestMovieClock clock;
};

MediaFixture AtRate(int numerator, int denominator) {
    MediaFixture fixture = NumberedMovie();
    fixture.rateNumerator = numerator;
    fixture.rateDenominator = denominator;
    return fixture;
}

// The offset of the data of the video chunk of frame (counting dropped ones) in an AVI's "movi" list.
qint64 VideoChunkData(const QString& path, int frame) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    qint64 at = bytes.indexOf("movi") + 4;
    for (int count = 0; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "LIST") {
            at += 12;
            continue;
        }
        if (id == "00dc" && count++ == frame) return at + 8;
        at += 8 + size + (size & 1);
    }
    return -1;
}

}  // namespace

// Up to three B-frames between the others, stored as encoders write them or
// packed: each key frame but the first opens its group of pictures.
MediaFixture WithBFrames(bool packed) {
    MediaFixture fixture = NumberedMovie();
    fixture.bFrames = 3;
    fixture.packedBFrames = packed;
    return fixture;
}

TEST_F(MciTest, EachSeekShowsTheFrameItNames) {
    for (const MediaFixture& fixture : {AtRate(25, 1), AtRate(30000, 1001), WithBFrames(false), WithBFrames(true)}) {
        SCOPED_TRACE(testing::Message() << fixture.rateNumerator << " B-frames " << fixture.bFrames
                                        << (fixture.packedBFrames ? " packed" : ""));
        Open(MakeMovie("numbers.avi", fixture));
        ExpectAt(0, 0);  // the first frame shows at open
        // Key frames every 10: mid-group, back in the group, on and just before a key frame,
        // on into the next group, the last frame, back to the start, on over a key frame.
        for (const int frame : {7, 3, 10, 19, 25, 26, 49, 0, 31, 29, 30, 31, 40}) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(MciSeek("video1", frame), MciError::None);
            ExpectAt(frame, frame);
            EXPECT_EQ(MciMode("video1"), "stopped");
        }
        EXPECT_EQ(MciSeek("video1", 50), MciError::None);  // the end: the last picture stays
        ExpectAt(50, 49);
        EXPECT_EQ(MciClose("video1"), MciError::None);
    }
}

// Movies ending as encoders end them: the last chunk a key frame or not, with
// and without B-frames, packed, in open and closed groups of pictures. The end
// then the start, the end then a step back, and jumps among the last frames
// show the frame asked, as its position says.
TEST_F(MciTest, TheLastFramesAndTheFirstAfterThemShowAsAsked) {
    const auto movie = [](int frames, int bFrames, bool packed, bool closed, bool lastChunkKey) {
        MediaFixture fixture = NumberedMovie();
        fixture.frames = frames;
        fixture.keyInterval = 12;
        fixture.bFrames = bFrames;
        fixture.packedBFrames = packed;
        fixture.closedGroups = closed;
        fixture.lastChunkKey = lastChunkKey;
        return fixture;
    };
    const struct {
        const char* name;
        MediaFixture fixture;
    } cases[] = {
        {"no b-frames, key last", movie(61, 0, false, false, false)},
        {"no b-frames", movie(60, 0, false, false, false)},
        {"one b-frame, key last", movie(61, 1, false, false, true)},
        {"one b-frame packed, key last", movie(61, 1, true, false, true)},
        {"two b-frames, open, key shown last", movie(61, 2, false, false, false)},
        {"two b-frames packed, open, key shown last", movie(61, 2, true, false, false)},
        {"two b-frames, open, key last", movie(62, 2, false, false, true)},
        {"two b-frames, closed, key last", movie(61, 2, false, true, false)},
        {"two b-frames, open", movie(60, 2, false, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(MakeMovie("end.avi", c.fixture));
        const int last = c.fixture.frames - 1;
        const std::vector<std::pair<int, int>> seeks = {{last + 1, last},
                                                        {0, 0},
                                                        {last + 1, last},
                                                        {last - 1, last - 1},
                                                        {last - 31, last - 31},
                                                        {last, last},
                                                        {0, 0},
                                                        {last - 3, last - 3},
                                                        {last, last},
                                                        {last - 4, last - 4},
                                                        {last - 1, last - 1},
                                                        {last - 2, last - 2},
                                                        {last, last},
                                                        {1, 1}};
        for (const auto& [seek, shown] : seeks) {
            SCOPED_TRACE(seek);
            ASSERT_EQ(MciSeek("video1", seek), MciError::None);
            ExpectAt(seek, shown);
        }
        EXPECT_EQ(MciFrameNotShown("video1"), std::nullopt);
        MciClose("video1");
    }
}

TEST_F(MciTest, PicturesOfAnyWidthAreShownWhole) {
    for (const int width : {360, 90, 722}) {
        SCOPED_TRACE(width);
        MediaFixture fixture = NumberedMovie();
        fixture.width = width;
        fixture.height = 40;
        fixture.frames = 10;
        Open(MakeMovie(QString("w%1.avi").arg(width), fixture));
        EXPECT_EQ(MciSeek("video1", 7), MciError::None);
        ExpectAt(7, 7);
        EXPECT_EQ(MciClose("video1"), MciError::None);
    }
}

TEST_F(MciTest, TimeFormatsCountInFramesOrInMillisecondsOfTheExactRate) {
    struct Case {
        MediaFixture fixture;
        int64_t lengthMs;
        std::vector<std::pair<int64_t, int64_t>> msToFrame;  // a time and the nearest frame, halves to even
    };
    const std::vector<Case> cases = {
        {AtRate(25, 1), 2000, {{20, 0}, {40, 1}, {59, 1}, {60, 2}, {100, 2}, {1000, 25}, {2000, 50}}},
        {AtRate(30000, 1001), 1668, {{33, 1}, {1000, 30}, {1001, 30}, {1017, 30}, {1018, 31}, {1668, 50}}},
        {AtRate(24000, 1001), 2085, {{42, 1}, {1001, 24}, {2085, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthMs);
        Open(MakeMovie("rate.avi", c.fixture));
        EXPECT_EQ(MciLength("video1"), 50);  // frames at open
        EXPECT_EQ(MciSetTimeFormat("video1", MciTimeFormat::Milliseconds), MciError::None);
        EXPECT_EQ(MciLength("video1"), c.lengthMs);
        for (const auto& [ms, frame] : c.msToFrame) {
            SCOPED_TRACE(ms);
            EXPECT_EQ(MciSeek("video1", ms), MciError::None);
            EXPECT_EQ(ShownFrame("video1"), std::min<int64_t>(frame, 49));
            MciSetTimeFormat("video1", MciTimeFormat::Frames);
            EXPECT_EQ(MciPosition("video1"), frame);
            MciSetTimeFormat("video1", MciTimeFormat::Milliseconds);
        }
        EXPECT_EQ(MciSeek("video1", c.lengthMs + 1), MciError::OutOfRange);
        EXPECT_EQ(MciSeek("video1", -1), MciError::OutOfRange);
        MciSetTimeFormat("video1", MciTimeFormat::Frames);
        EXPECT_EQ(MciSeek("video1", 51), MciError::OutOfRange);
        EXPECT_EQ(MciPosition("video1"), 50);  // a refused seek leaves the movie where it was
        MciClose("video1");
    }
}

// The players step by a number of frames through times in milliseconds.
TEST_F(MciTest, FrameStepsThroughMillisecondsLandOnTheFrame) {
    for (const auto& [fixture, fps] : {std::pair{AtRate(30000, 1001), 29.97f}, {AtRate(24000, 1001), 23.976f}}) {
        SCOPED_TRACE(fps);
        Open(MakeMovie("steps.avi", fixture));
        MciSetTimeFormat("video1", MciTimeFormat::Milliseconds);
        for (int frame = 0; frame + 7 < 50; frame += 7) {
            const double target = double(*MciPosition("video1")) + 1000 / double(fps) * 7;
            ASSERT_EQ(MciSeek("video1", std::llround(target)), MciError::None);
            EXPECT_EQ(ShownFrame("video1"), frame + 7);
        }
        MciClose("video1");
    }
}

TEST_F(MciTest, PlayFollowsTheClockAndEndsAtItsEndPosition) {
    Open(MakeMovie("play.avi"));
    ASSERT_EQ(MciPlay("video1", std::nullopt, std::nullopt), MciError::None);
    EXPECT_EQ(MciMode("video1"), "playing");
    clock.AdvanceMs(400);
    MciShowCurrentFrame("video1");
    ExpectAt(10, 10);
    clock.AdvanceMs(1599);
    MciShowCurrentFrame("video1");
    ExpectAt(49, 49);
    clock.AdvanceMs(1);  // the length: the play is over
    EXPECT_EQ(MciMode("video1"), "stopped");
    ExpectAt(50, 49);

    ASSERT_EQ(MciPlay("video1", 5, 20), MciError::None);
    EXPECT_EQ(ShownFrame("video1"), 5);
    clock.AdvanceMs(10000);
    EXPECT_EQ(MciMode("video1"), "stopped");
    ExpectAt(20, 20);
    EXPECT_EQ(MciPlay("video1", 20, 5), MciError::OutOfRange);
    EXPECT_EQ(MciPlay("video1", 0, 51), MciError::OutOfRange);
}

TEST_F(MciTest, PauseHoldsAndResumePlaysOnFromPausedOrStopped) {
    Open(MakeMovie("pause.avi"));
    MciPlay("video1", std::nullopt, std::nullopt);
    clock.AdvanceMs(200);
    EXPECT_EQ(MciPause("video1"), MciError::None);
    EXPECT_EQ(MciMode("video1"), "paused");
    clock.AdvanceMs(1000);
    ExpectAt(5, 5);
    EXPECT_EQ(MciResume("video1"), MciError::None);
    EXPECT_EQ(MciMode("video1"), "playing");
    clock.AdvanceMs(200);
    EXPECT_EQ(MciPosition("video1"), 10);

    // A seek stops playing; resume plays on from where the seek went, to the play's end.
    EXPECT_EQ(MciSeek("video1", 30), MciError::None);
    EXPECT_EQ(MciMode("video1"), "stopped");
    clock.AdvanceMs(400);
    ExpectAt(30, 30);
    MciResume("video1");
    clock.AdvanceMs(200);
    MciShowCurrentFrame("video1");
    ExpectAt(35, 35);
    EXPECT_EQ(MciStop("video1"), MciError::None);
    clock.AdvanceMs(200);
    ExpectAt(35, 35);
    MciResume("video1");
    clock.AdvanceMs(5000);
    EXPECT_EQ(MciMode("video1"), "stopped");
    EXPECT_EQ(MciPosition("video1"), 50);
    MciResume("video1");  // at the end there is nothing left to play
    EXPECT_EQ(MciMode("video1"), "stopped");
}

TEST_F(MciTest, AliasesAndFileNamesAreTakenAsTheyAre) {
    const QString odd = MakeMovie("a 'b' \"c\" été.avi", AtRate(30000, 1001));
    ASSERT_FALSE(odd.isEmpty());
    Open(MakeMovie("plain.avi"));
    QWidget canvas;
    ASSERT_EQ(MciOpen("my \"menu\" ünï", odd, &canvas), MciError::None);
    EXPECT_EQ(MciSeek("video1", 12), MciError::None);
    EXPECT_EQ(MciSeek("MY \"MENU\" ÜNÏ", 40), MciError::None);  // aliases compared without regard to case
    EXPECT_EQ(ShownFrame("video1"), 12);
    EXPECT_EQ(ShownFrame("my \"menu\" ünï"), 40);
    EXPECT_EQ(MciVideoWindow("my \"menu\" ünï")->parentWidget(), &canvas);

    EXPECT_EQ(MciClose("video1"), MciError::None);
    EXPECT_EQ(MciClose("video1"), MciError::NotOpen);
    EXPECT_EQ(screen.findChildren<QWidget*>().size(), 0);  // the video window goes with the movie
    EXPECT_EQ(MciPosition("my \"menu\" ünï"), 40);
    EXPECT_EQ(MciOpen("my \"menu\" ünï", odd, &canvas), MciError::AliasInUse);
}

TEST_F(MciTest, QueriesAndCommandsOnAClosedAliasAnswerErrors) {
    EXPECT_EQ(MciLength("video1"), std::nullopt);
    EXPECT_EQ(MciPosition("video1"), std::nullopt);
    EXPECT_EQ(MciMode("video1"), std::nullopt);
    EXPECT_EQ(MciVideoWindow("video1"), nullptr);
    for (MciError error :
         {MciPlay("video1", 0, 1), MciPause("video1"), MciResume("video1"), MciStop("video1"), MciSeek("video1", 0),
          MciSetTimeFormat("video1", MciTimeFormat::Frames), MciPutWindow("video1", QRect()), MciClose("video1")})
        EXPECT_EQ(error, MciError::NotOpen);
    EXPECT_FALSE(MciErrorText(MciError::NotOpen).isEmpty());
}

TEST_F(MciTest, FilesThatAreNotMoviesDoNotOpen) {
    const QString folder = TestProgramFolder();
    QFile text(folder + "/notes.avi");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is not a movie, only a few words.\n");
    text.close();
    MediaFixture sound = NumberedMovie();
    sound.video = false;
    sound.audioNames = {"Audio"};
    const QString noVideo = MakeMovie("sound only.avi", sound);

    EXPECT_EQ(MciOpen("video1", folder + "/missing.avi", &screen), MciError::CannotOpen);
    EXPECT_EQ(MciOpen("video1", text.fileName(), &screen), MciError::CannotOpen);
    EXPECT_EQ(MciOpen("video1", noVideo, &screen), MciError::NoVideo);
    EXPECT_EQ(MciMode("video1"), std::nullopt);
    EXPECT_EQ(screen.findChildren<QWidget*>().size(), 0);
}

// Without FFmpeg's libraries no movie opens, to be played, to give frames or to
// be written; the user is told once what is missing, and nothing else stops.
TEST_F(MciTest, WithoutFfmpegNoMovieOpensAndTheUserIsToldOnce) {
    const QString movie = MakeMovie("movie.avi");
    const QString made = TestProgramFolder() + "/made.avi";
    SetFfmpegLibrariesForTests({"libavformat-missing.so"});
    Dialogs().ExpectMessage("Movies cannot be decoded or made: FFmpeg could not be loaded.\r\n" +
                            WhyNotLoaded("libavformat-missing.so"));
    EXPECT_EQ(MciOpen("video1", movie, &screen), MciError::CannotOpen);
    EXPECT_EQ(MciOpen("video2", movie, &screen), MciError::CannotOpen);
    EXPECT_EQ(AviFrameDecoder::Open(movie, 0, 64, 48), nullptr);
    AviFileWriter writer;
    EXPECT_FALSE(writer.OpenFile(made));
    EXPECT_FALSE(QFile::exists(made));
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1);

    SetFfmpegLibrariesForTests({});
    Open(movie);
    EXPECT_EQ(ShownFrame("video1"), 0);
}

TEST_F(MciTest, DroppedFramesShowThePictureBeforeThem) {
    MediaFixture fixture = NumberedMovie();
    fixture.droppedFrames = {5, 6, 12};
    Open(MakeMovie("dropped.avi", fixture));
    EXPECT_EQ(MciLength("video1"), 50);
    for (const auto& [frame, shown] :
         std::vector<std::pair<int, int>>{{5, 4}, {6, 4}, {7, 7}, {12, 11}, {13, 13}, {6, 4}}) {
        SCOPED_TRACE(frame);
        MciSeek("video1", frame);
        ExpectAt(frame, shown);
    }
    MciPlay("video1", 3, std::nullopt);
    clock.AdvanceMs(80);
    MciShowCurrentFrame("video1");
    ExpectAt(5, 4);
}

TEST_F(MciTest, ATruncatedFilePlaysToTheEndOfItsData) {
    const QString path = MakeMovie("truncated.avi");
    QFile file(path);
    ASSERT_TRUE(file.resize(VideoChunkData(path, 30)));  // frames 0 to 29 are whole
    Open(path);
    EXPECT_EQ(MciLength("video1"), 50);  // as the header says
    MciSeek("video1", 45);
    ExpectAt(45, 29);
    MciSeek("video1", 2);
    ExpectAt(2, 2);

    MciPlay("video1", std::nullopt, std::nullopt);
    clock.AdvanceMs(1000);
    MciShowCurrentFrame("video1");
    EXPECT_EQ(MciMode("video1"), "playing");
    clock.AdvanceMs(400);  // frame 35: no data left, the play is over
    MciShowCurrentFrame("video1");
    EXPECT_EQ(MciMode("video1"), "stopped");
    ExpectAt(50, 29);
}

// A file cut short, and damaged before that, a P-frame's chunk refused by the
// decoder: without its index only the end of its data ends the play. The
// damage is told once and played across, showing the last whole picture, and
// the play goes on to the last frame of its data.
TEST_F(MciTest, ATruncatedFileDamagedBeforeItsEndPlaysAcrossTheDamage) {
    const QString path = MakeMovie("damaged and cut short.avi");
    ASSERT_TRUE(ReplaceVideoChunk(path, 12, QByteArray(400, '\x55')));
    QFile file(path);
    ASSERT_TRUE(file.resize(VideoChunkData(path, 30)));  // frames 0 to 29, the twelfth's group lost after it
    Open(path);
    MciPlay("video1", std::nullopt, std::nullopt);
    std::vector<int64_t> told;
    int playedMs = 0;
    for (const int frame : {11, 12, 15, 19, 20, 29}) {
        clock.AdvanceMs(frame * 40 - std::exchange(playedMs, frame * 40));
        MciShowCurrentFrame("video1");
        EXPECT_EQ(MciMode("video1"), "playing") << frame;
        ExpectAt(frame, frame >= 12 && frame < 20 ? 11 : frame);
        if (const std::optional<int64_t> notShown = MciFrameNotShown("video1")) told.push_back(*notShown);
    }
    EXPECT_EQ(told, std::vector<int64_t>{12});
    clock.AdvanceMs(40);
    MciShowCurrentFrame("video1");
    EXPECT_EQ(MciMode("video1"), "stopped");
    ExpectAt(50, 29);
}

// A movie of 20 seconds whose chunks after the twelfth are empty, a still held
// by dropped frames as capture programs write it: its data ends early, but not
// before the chunks its index names, and it plays its 20 seconds, showing its
// last picture to the end.
TEST_F(MciTest, AMovieEndingInDroppedFramesPlaysToItsEnd) {
    MediaFixture fixture = NumberedMovie();
    fixture.frames = 12;
    const QString path = MakeMovie("still end.avi", fixture);
    for (int chunk = 12; chunk < 500; ++chunk) ASSERT_TRUE(InsertVideoChunk(path, chunk, QByteArray()));
    Open(path);
    EXPECT_EQ(MciLength("video1"), 500);
    MciPlay("video1", std::nullopt, std::nullopt);
    int playedMs = 0;
    for (const int frame : {5, 12, 13, 250, 499}) {
        clock.AdvanceMs(frame * 40 - std::exchange(playedMs, frame * 40));
        MciShowCurrentFrame("video1");
        EXPECT_EQ(MciMode("video1"), "playing") << frame;
        ExpectAt(frame, std::min(frame, 11));
    }
    clock.AdvanceMs(40);
    MciShowCurrentFrame("video1");
    EXPECT_EQ(MciMode("video1"), "stopped");
    ExpectAt(500, 11);
}

// A P-frame's picture junk after its header: the decoder marks it damaged, and
// the frames leaning on it up to the next key frame cannot be had either.
TEST_F(MciTest, AFrameThatDoesNotDecodeKeepsTheLastGoodPicture) {
    const QString path = MakeMovie("corrupt.avi");
    const qint64 data = VideoChunkData(path, 13);
    ASSERT_GT(data, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(data + 8));
    file.write(QByteArray(24, '\xff'));
    file.close();
    Open(path);
    MciSeek("video1", 12);
    ExpectAt(12, 12);
    MciSeek("video1", 13);
    ExpectAt(13, 12);
    EXPECT_EQ(MciFrameNotShown("video1"), 13);
    MciSeek("video1", 10);
    ExpectAt(10, 10);
    MciSeek("video1", 13);  // a jump keeps the picture shown last
    ExpectAt(13, 10);
    EXPECT_EQ(MciFrameNotShown("video1"), 13);
}

TEST_F(MciTest, TheVideoWindowIsPlacedInItsParent) {
    Open(MakeMovie("window.avi"));
    QWidget* window = MciVideoWindow("video1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &screen);
    EXPECT_EQ(window->geometry(), QRect(0, 0, 128, 96));  // the movie's own size until placed
    EXPECT_EQ(MciPutWindow("video1", QRect(0, 0, 0, 0)), MciError::None);
    EXPECT_EQ(window->geometry(), QRect(0, 0, 320, 240));
    EXPECT_EQ(MciPutWindow("video1", QRect(10, 20, 100, 50)), MciError::None);
    EXPECT_EQ(window->geometry(), QRect(10, 20, 100, 50));
    EXPECT_EQ(ShownFrame("video1"), 0);  // stretched, still readable

    ASSERT_EQ(MciOpen("hidden", MakeMovie("nowhere.avi"), nullptr), MciError::None);
    EXPECT_EQ(MciPutWindow("hidden", QRect()), MciError::NoWindow);
    EXPECT_EQ(MciSeek("hidden", 20), MciError::None);
}

TEST(MovieAudioTest, SoundIsReadFromAnyTimeInTheDevicesFormat) {
    MediaFixture fixture = NumberedMovie();
    fixture.audioNames = {"Audio"};
    const QString path = MakeMovie("sound.avi", fixture);
    const PcmFormat format{PcmFormat::Sample::Int16, 44100, 2};
    std::unique_ptr<MovieAudio> audio = MovieAudio::Open(path, format);
    ASSERT_NE(audio, nullptr);
    const auto secondsFrom = [&](int64_t fromUs) {
        audio->Seek(fromUs);
        qint64 bytes = 0;
        for (QByteArray chunk; !(chunk = audio->Read(4096)).isEmpty();) bytes += chunk.size();
        return double(format.UsForBytes(bytes)) / 1e6;
    };
    EXPECT_NEAR(secondsFrom(0), 2.0, 0.05);
    EXPECT_NEAR(secondsFrom(1500000), 0.5, 0.05);
    EXPECT_NEAR(secondsFrom(0), 2.0, 0.05);  // back again

    EXPECT_EQ(MovieAudio::Open(MakeMovie("silent.avi"), format), nullptr);
}

// The module is found where the build puts it; a machine without a sound device only gets no output.
TEST(SoundOutputTest, TheSoundModuleLoadsAndOpensTheDeviceIfThereIsOne) {
    QString error;
    const std::unique_ptr<SoundOutput> output = OpenSoundOutput(100, &error);
    EXPECT_EQ(error, QString());
    if (!output) GTEST_SKIP() << "no sound device";
    const PcmFormat format = output->Format();
    EXPECT_GT(format.BytesPerFrame(), 0);
    EXPECT_GT(format.sampleRate, 0);
    EXPECT_EQ(output->BytesFree(), 0);  // nothing is taken before Start
}

// A movie with B-frames in open groups whose chunks are zeroed over a span,
// headers and all, as a disk error leaves it. Played and stepped through, every
// frame shows its own picture, or the last picture shown where it cannot be
// had, which is told once for each stretch of such frames: the span starts
// with two B-frames' chunks, lost alone, whose reference picture after them
// is had, and the stretch after it reaches past the span. Past the span the
// movie is taken up again at the next intact key frame's picture.
TEST_F(MciTest, AMovieDamagedOverASpanShowsNoOtherFrameAndGoesOnAfterIt) {
    constexpr int kBars = 9;
    MediaFixture fixture = NumberedMovie();
    fixture.width = 64;
    fixture.height = 48;
    fixture.frames = 300;
    fixture.keyInterval = 60;
    fixture.bFrames = 2;
    fixture.numberBars = kBars;
    const QString path = MakeMovie("damaged.avi", fixture);
    const int first = 110, last = 160;  // chunks; the key frame of frame 120 lies among them
    ASSERT_TRUE(ZeroVideoChunks(path, first, last));
    const int takenUp = 180;  // the next key frame's own picture
    Open(path);

    const auto expectShown = [&](int frame, int& lastShown, int& told) {
        const int shown = ShownFrame("video1", kBars);
        if (frame < first - 1 || frame >= takenUp) { EXPECT_EQ(shown, frame) << frame; }
        if (shown != frame) {
            EXPECT_EQ(shown, lastShown) << frame << ": neither its own picture nor the last one shown";
            if (shown != lastShown) return;
        }
        if (MciFrameNotShown("video1")) ++told;
        lastShown = shown;
    };
    // Stepped through, frame by frame, as the player's steps go.
    int lastShown = 0, told = 0;
    for (int frame = 0; frame < fixture.frames; ++frame) {
        ASSERT_EQ(MciSeek("video1", frame), MciError::None);
        expectShown(frame, lastShown, told);
    }
    EXPECT_EQ(told, 2);

    // Played across the span, a frame at each tick.
    ASSERT_EQ(MciSeek("video1", 90), MciError::None);
    ASSERT_EQ(MciPlay("video1", std::nullopt, std::nullopt), MciError::None);
    lastShown = 90, told = 0;
    for (int frame = 91; frame < fixture.frames; ++frame) {
        clock.AdvanceMs(40);
        MciShowCurrentFrame("video1");
        ASSERT_EQ(MciPosition("video1"), frame);
        expectShown(frame, lastShown, told);
    }
    EXPECT_EQ(told, 2);

    // Jumps into the span, onto the key frames after it, and back.
    told = 0;
    for (const int frame : {130, 180, 178, 179, 181, 240, 239, 119, 100, 170}) {
        ASSERT_EQ(MciSeek("video1", frame), MciError::None);
        expectShown(frame, lastShown, told);
    }
    EXPECT_EQ(told, 4);  // 130, 178, 119 and 170, each after a picture shown
}

// Movies whose video starts a frame time late, an empty chunk after the first
// key frame (ffmpeg's with B-frames and 22,050 Hz sound, ours with such a
// chunk put there): they open on their first picture with nothing to tell,
// and show picture p - 1 at every later frame p, the file's own timeline.
TEST_F(MciTest, AMovieStartingAFrameLateOpensOnItsFirstPicture) {
    FfmpegMovie ffmpegs;
    ffmpegs.soundRate = 22050;
    MediaFixture ours = NumberedMovie();
    ours.bFrames = 2;
    ours.emptyChunkAfterFirst = true;
    ours.redBar = true;
    const QString movies[] = {TestProgramFolder() + "/ffmpeg.avi", TestProgramFolder() + "/ours.avi"};
    ASSERT_TRUE(MakeFfmpegMovie(movies[0], ffmpegs));
    ASSERT_TRUE(MakeAviFixture(movies[1], ours));
    for (const QString& movie : movies) {
        SCOPED_TRACE(movie.toStdString());
        Open(movie);
        ExpectAt(0, 0);
        const QImage first = MciVideoWindow("video1")->grab().toImage();
        EXPECT_EQ(QColor(first.pixel(first.width() / 2, first.height() * 7 / 8)), QColor(Qt::red))
            << "the first picture, not black";
        for (const auto& [frame, shown] :
             std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {30, 29}, {0, 0}, {50, 49}}) {
            ASSERT_EQ(MciSeek("video1", frame), MciError::None);
            ExpectAt(frame, shown);
        }
        EXPECT_EQ(MciFrameNotShown("video1"), std::nullopt);
        MciClose("video1");
    }
}

// ffmpeg's movie of B-frames zeroed over a span from inside a group of
// pictures, headers and all. Stepped through, played across the span and
// jumped about in, each frame shows its own picture where it can be had, else
// the last picture shown, and the first frame not had after a picture shown is
// told once: every frame up to the damage is had, none after it up to the next
// intact group's key picture.
TEST_F(MciTest, AMovieDamagedInsideAGroupShowsEveryWholeFrameAndTellsTheFirstLostOnce) {
    using Movie = DamagedInsideAGroup;
    const QString path = TestProgramFolder() + "/inside.avi";
    ASSERT_TRUE(MakeMovieDamagedInsideAGroup(path));
    Open(path);
    int lastShown = 0;
    std::vector<int64_t> told;
    const auto expectShown = [&](int frame) {
        EXPECT_EQ(MciPosition("video1"), frame);
        const int shown = ShownFrame("video1", Movie::kBars);
        EXPECT_EQ(shown, Movie::Had(frame) ? frame : lastShown) << frame;
        lastShown = shown;
        if (const std::optional<int64_t> notShown = MciFrameNotShown("video1")) told.push_back(*notShown);
    };
    for (int frame = 0; frame < 170; ++frame) {
        ASSERT_EQ(MciSeek("video1", frame), MciError::None);
        expectShown(frame);
    }
    EXPECT_EQ(told, std::vector<int64_t>{Movie::kLastWhole + 1}) << "stepped";

    told.clear();
    ASSERT_EQ(MciSeek("video1", 90), MciError::None);
    expectShown(90);
    ASSERT_EQ(MciPlay("video1", std::nullopt, std::nullopt), MciError::None);
    for (int frame = 91; frame < 170; ++frame) {
        clock.AdvanceMs(40);
        MciShowCurrentFrame("video1");
        expectShown(frame);
    }
    EXPECT_EQ(told, std::vector<int64_t>{Movie::kLastWhole + 1}) << "played";

    told.clear();
    MciStop("video1");
    for (const int frame : {99, 120, 145, 147, 98, 100, 146, 99, 110}) {
        ASSERT_EQ(MciSeek("video1", frame), MciError::None);
        expectShown(frame);
    }
    EXPECT_EQ(told, (std::vector<int64_t>{120, 100, 110})) << "jumped";
}
