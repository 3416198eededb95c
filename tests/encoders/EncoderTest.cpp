/*
 * Runs the menu encoder on small pictures, movies and sounds made on the spot, then opens the AVI
 * it wrote to check streams, rates, colours, frame order and sound. A job takes one of two ways:
 * the video is encoded to MPEG-4, or with directCopy its compressed chunks are passed through
 * unchanged. Either way a frame duration of 0 stands for the source's own rate. Results are read
 * back both through AviFile and through independent probing and decoding helpers. The failure
 * tests also look at the disk, since a failed job must leave an existing output untouched.
 */
#include "MenuEncoder.h"
#include "platform/avifile.h"
#include "platform/files.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/MenuFixtures.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonObject>
#include <sstream>

namespace {

// Hands the progress lines to the caller only when a string is passed; otherwise they are
// collected and dropped. The outcome is returned in both cases, so a failed encoding is for the
// caller to check.
EncodeOutcome Encode(const EncodeJob& job, std::string* lines = nullptr) {
    std::ostringstream out;
    Progress progress(out);
    EncodeOutcome outcome = EncodeVideo(job, progress);
    if (lines) *lines = out.str();
    return outcome;
}

// A job that starts at the given picture and shows each one for frameDurationUs microseconds:
// 40000 is 25 frames a second, 33367 about 29.97. The output is out.avi in the program folder,
// which tests may replace afterwards.
EncodeJob SeriesJob(const QString& first, int64_t frameDurationUs) {
    EncodeJob job;
    job.source = first;
    job.frameDurationUs = frameDurationUs;
    job.output = ProgramFilePath("out.avi");
    return job;
}

// Can only use EXPECT, as the fatal ASSERT needs a function that returns void. The result may
// therefore be null, and callers assert on it before using it.
std::unique_ptr<AviFile> OpenAvi(const QString& path) {
    QString error;
    std::unique_ptr<AviFile> file = AviFile::Open(path, &error);
    EXPECT_TRUE(file) << error.toStdString();
    return file;
}

}  // namespace

TEST(MenuEncoder, PictureSeriesBecomesDivXOneFramePerPictureAtTheGivenRate) {
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD1.jpg"), 64, 48, qRgb(220, 30, 30)));
    // Content decides: a PNG named ".jpg", of another size, scaled to the first picture's.
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD2.jpg"), 32, 32, qRgb(30, 200, 30), "PNG"));
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD3.jpg"), 64, 48, qRgb(30, 30, 220)));
    // VD4 is left out on purpose. The series ends at the first missing number, so VD5 is not taken
    // and three frames are expected.
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD5.jpg"), 64, 48, qRgb(0, 0, 0)));

    std::string lines;
    const EncodeOutcome outcome = Encode(SeriesJob(ProgramFilePath("VD1.jpg"), 33367), &lines);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.frames, 3);

    const auto avi = OpenAvi(ProgramFilePath("out.avi"));
    ASSERT_TRUE(avi);
    ASSERT_EQ(avi->Info().streams, 1u);
    const AviStreamInfo& video = avi->StreamInfo(0);
    EXPECT_EQ(video.type, "vids");
    EXPECT_EQ(video.handler, "DIVX");
    // An AVI rate is rate / scale, so the frame duration in microseconds goes in as the scale over
    // a million: 1000000 / 33367 is about 29.97 frames a second.
    EXPECT_EQ(video.scale, 33367u);
    EXPECT_EQ(video.rate, 1000000u);
    EXPECT_EQ(video.length, 3u);
    EXPECT_EQ(video.frame.right, 64);
    EXPECT_EQ(video.frame.bottom, 48);
    EXPECT_EQ(avi->FindKeyFrame(0, 0, AviSearch::NextKey), 0);

    const QList<QRgb> colours = FrameColours(ProgramFilePath("out.avi"));
    ASSERT_EQ(colours.size(), 3);
    // The compression loses a little, so the colours are compared for nearness and not for
    // equality. Their order shows that each picture became the frame in its own place.
    EXPECT_TRUE(NearColour(colours[0], qRgb(220, 30, 30)));
    EXPECT_TRUE(NearColour(colours[1], qRgb(30, 200, 30)));
    EXPECT_TRUE(NearColour(colours[2], qRgb(30, 30, 220)));

    const QJsonObject probed =
        FfprobeStreams(ProgramFilePath("out.avi"), "codec_name,codec_tag_string").at(0).toObject();
    EXPECT_EQ(probed["codec_name"].toString(), "mpeg4");
    EXPECT_EQ(probed["codec_tag_string"].toString(), "DIVX");

    // The whole output is compared, so the order of the lines and the closing progress=end are
    // fixed too, not just the counts.
    EXPECT_EQ(lines,
              "step=start\ninput=" + ProgramFilePath("VD1.jpg").toStdString() +
                  "\noutput=" + ProgramFilePath("out.avi").toStdString() +
                  "\nprogress=continue\nstep=encode\ndone=3\ntotal=3\nprogress=continue\nstatus=ok\nprogress=end\n");
    // Four pictures and out.avi make the five.
    EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files).size(), 5) << "no side or temporary files";
}

TEST(MenuEncoder, MovieKeepsItsRateSizeFramesAndSoundUnlessTheSoundIsRemoved) {
    MediaFixture fixture;
    // 30000 / 1001 has no exact decimal form nor a whole number of microseconds per frame, so a
    // rate that was rounded on the way would fail the comparison below.
    fixture.rateNumerator = 30000;
    fixture.rateDenominator = 1001;
    fixture.frames = 12;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));

    // The second round writes over the output of the first, so it also shows that an existing file
    // is replaced when the job succeeds.
    for (const bool keepSound : {true, false}) {
        EncodeJob job;
        job.source = ProgramFilePath("in.avi");
        // Accepted here because the source is already MPEG-4; for other sources KeepSource makes
        // the job fail.
        job.compression = VideoCompression::KeepSource;
        job.keepSourceAudio = keepSound;
        job.output = ProgramFilePath("out.avi");
        const EncodeOutcome outcome = Encode(job);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.reason.toStdString();

        const auto avi = OpenAvi(job.output);
        ASSERT_TRUE(avi);
        ASSERT_EQ(avi->Info().streams, keepSound ? 2u : 1u);
        const AviStreamInfo& video = avi->StreamInfo(0);
        EXPECT_EQ(video.handler, "DIVX");
        EXPECT_EQ(double(video.rate) / video.scale, 30000.0 / 1001);
        EXPECT_EQ(video.length, 12u);
        EXPECT_EQ(video.frame.right, 64);
        if (keepSound) {
            const QJsonArray source = FfprobeStreams(job.source, "codec_name,nb_read_packets", true);
            const QJsonArray copied = FfprobeStreams(job.output, "codec_name,nb_read_packets", true);
            ASSERT_EQ(copied.size(), 2);
            // Stream 0 is the video and stream 1 the sound. The same codec and the same number of
            // packets in both files mean that none was lost or added.
            EXPECT_EQ(copied[1].toObject(), source[1].toObject()) << "the sound copied whole";
        }
    }
}

// A movie with B-frames, stored as encoders write them and packed: each of
// its frames is encoded in its own place, as FFmpeg decodes the movie.
TEST(MenuEncoder, MovieWithBFramesKeepsEachFrameInItsPlace) {
    // B-frames are stored after the later frame they depend on, and packed ones share a chunk with
    // it. Both layouts have to come out in the order of display.
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "in decoding order");
        MediaFixture fixture;
        fixture.frames = 20;
        fixture.keyInterval = 8;
        // Each picture carries its number, so FrameNumberOf can tell a swapped or repeated frame
        // that a count of 20 would let pass.
        fixture.numberedFrames = true;
        fixture.bFrames = 2;
        fixture.packedBFrames = packed;
        ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));
        EncodeJob job;
        job.source = ProgramFilePath("in.avi");
        job.output = ProgramFilePath("out.avi");
        const EncodeOutcome outcome = Encode(job);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.reason.toStdString();
        const auto avi = OpenAvi(job.output);
        ASSERT_TRUE(avi);
        EXPECT_EQ(avi->StreamInfo(0).length, 20u);
        const std::vector<DecodedFrame> frames = DecodedFrames(job.output);
        ASSERT_EQ(frames.size(), 20u);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(FrameNumberOf(frames[size_t(i)].picture), i) << i;
    }
}

TEST(MenuEncoder, SoundIsTheFirstAudioStreamOfTheChosenFileCopiedWhole) {
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("menu.jpg"), 64, 48, qRgb(90, 90, 90)));
    // Its content decides, not its name.
    ASSERT_TRUE(MakeWavFixture(ProgramFilePath("tune.mp3"), 3000));
    EncodeJob job = SeriesJob(ProgramFilePath("menu.jpg"), 40000);
    // The sound comes from a file of its own here, not from the source, which is a picture and has
    // none.
    job.sound = ProgramFilePath("tune.mp3");
    const EncodeOutcome outcome = Encode(job);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.reason.toStdString();

    const auto avi = OpenAvi(job.output);
    ASSERT_TRUE(avi);
    ASSERT_EQ(avi->Info().streams, 2u);
    EXPECT_EQ(avi->StreamInfo(0).length, 1u);
    EXPECT_EQ(avi->StreamInfo(1).type, "auds");
    // One picture at 40000 microseconds lasts 0.04 seconds, yet the sound keeps its 3 * 8000 =
    // 24000 samples: it is not cut to the length of the video.
    EXPECT_EQ(avi->StreamInfo(1).length, 24000u) << "three seconds of 8000 samples, longer than the video";
    EXPECT_EQ(FfprobeStreams(job.output, "codec_name").at(1).toObject()["codec_name"].toString(), "pcm_s16le");
}

TEST(MenuEncoder, KeepingTheCompressorTakesOnlyMpeg4Sources) {
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD1.bmp"), 16, 16, qRgb(1, 2, 3)));
    EncodeJob job = SeriesJob(ProgramFilePath("VD1.bmp"), 40000);
    job.compression = VideoCompression::KeepSource;
    EXPECT_EQ(Encode(job).reason,
              "cannot keep the compressor of " + ProgramFilePath("VD1.bmp") + ": only MPEG-4 Part 2 is encoded");
    // The job is refused before an output file is made.
    EXPECT_FALSE(QFile::exists(job.output));
}

TEST(MenuEncoder, FailureNamesItsReasonAndLeavesTheOutputAsItWas) {
    // A series that breaks at its second picture: good1.jpg can be read, but the next number leads
    // to a file of plain text. one.jpg has no number and stands alone, and notafolder is a file,
    // so no output can be made beneath it.
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("good1.jpg"), 16, 16, qRgb(200, 0, 0)));
    WriteTestFile(ProgramFilePath("good2.jpg"), "not a picture at all");
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("one.jpg"), 16, 16, qRgb(200, 0, 0)));
    WriteTestFile(ProgramFilePath("empty.jpg"), "");
    WriteTestFile(ProgramFilePath("notafolder"), "x");

    // Names are relative to the program folder, and an empty sound means that none is set.
    // reasonPart may be just the start of the reason, because some messages go on with details
    // that the test does not fix.
    struct FailureCase {
        QString source;
        int64_t frameDurationUs;
        QString sound;
        QString output;
        QString reasonPart;
    };
    // The cases fail at different points: reading the source, finding a rate, reading the sound
    // and opening the output. A duration of 0 asks for the source's own rate, which a movie has
    // and a picture lacks.
    const FailureCase cases[] = {
        {"missing.jpg", 40000, "", "out.avi",
         "cannot read " + ProgramFilePath("missing.jpg") + ": " + SystemErrorText(ENOENT)},
        {"good1.jpg", 40000, "", "out.avi", "cannot read " + ProgramFilePath("good2.jpg")},
        {"empty.jpg", 40000, "", "out.avi", "cannot read " + ProgramFilePath("empty.jpg")},
        {"one.jpg", 0, "", "out.avi", ProgramFilePath("one.jpg") + " has no frame rate of its own"},
        {"one.jpg", 40000, "gone.wav", "out.avi", "cannot read sound " + ProgramFilePath("gone.wav")},
        {"one.jpg", 40000, "one.jpg", "out.avi",
         "cannot read sound " + ProgramFilePath("one.jpg") + ": it has no audio stream"},
        {"one.jpg", 40000, "", "nofolder/out.avi", "cannot write output: " + ProgramFilePath("nofolder/out.avi")},
        {"one.jpg", 40000, "", "notafolder/out.avi", "cannot write output: " + ProgramFilePath("notafolder/out.avi")},
    };
    for (const FailureCase& test : cases) {
        // Written anew for each case, so the check below always has a known earlier output to
        // compare with. It holds in the last two cases as well, although their output lies
        // elsewhere.
        WriteTestFile(ProgramFilePath("out.avi"), "old");
        EncodeJob job = SeriesJob(ProgramFilePath(test.source), test.frameDurationUs);
        if (!test.sound.isEmpty()) job.sound = ProgramFilePath(test.sound);
        job.output = ProgramFilePath(test.output);
        const EncodeOutcome outcome = Encode(job);
        EXPECT_TRUE(outcome.reason.contains(test.reasonPart))
            << outcome.reason.toStdString() << " / " << test.reasonPart.toStdString();
        EXPECT_EQ(ReadTestFile(ProgramFilePath("out.avi")), "old");
        // A failed job must not leave its partial output behind under a .part name either.
        EXPECT_TRUE(QDir(TestProgramFolder()).entryList({"*.part"}, QDir::Files).isEmpty());
    }
}

TEST(MenuEncoder, DirectCopyKeepsTheCompressedFramesTheirPlacesAndKeyFrames) {
    MediaFixture fixture;
    fixture.rateNumerator = 30000;
    fixture.rateDenominator = 1001;
    fixture.frames = 12;
    fixture.numberedFrames = true;
    // Frame 7 is stored as an empty chunk, which AVI players take as a repeat of the frame before.
    // It fills a place in time but holds no picture, hence 11 frames copied in a stream 12 long.
    fixture.droppedFrames = {7};
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));
    // Taken from the source once, as the chunks every copy must reproduce byte for byte.
    const std::vector<QByteArray> sourceFrames = StreamPackets(ProgramFilePath("in.avi"), 0);

    // A duration of 0 keeps the source's rate. With 40000 the same chunks are played at 1000000 /
    // 40000 = 25 frames a second, so the rate changes while the compressed data does not.
    const struct {
        int64_t frameDurationUs;
        bool keepSound;
        double rate;
    } cases[] = {{0, true, 30000.0 / 1001}, {0, false, 30000.0 / 1001}, {40000, false, 25}};
    for (const auto& test : cases) {
        EncodeJob job;
        job.source = ProgramFilePath("in.avi");
        job.directCopy = true;
        job.frameDurationUs = test.frameDurationUs;
        job.keepSourceAudio = test.keepSound;
        job.output = ProgramFilePath("out.avi");
        std::string lines;
        const EncodeOutcome outcome = Encode(job, &lines);
        ASSERT_TRUE(outcome.Succeeded()) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.frames, 11) << "the dropped frame is no frame";
        EXPECT_EQ(outcome.width, 64);
        EXPECT_EQ(outcome.height, 48);
        // done counts the frames with a picture and total the places in the stream, so a
        // successful copy can end at 11 of 12.
        EXPECT_NE(lines.find("step=copy\ndone=11\ntotal=12\n"), std::string::npos) << lines;

        EXPECT_EQ(StreamPackets(job.output, 0), sourceFrames) << "every chunk as it was, the empty one too";
        const auto avi = OpenAvi(job.output);
        ASSERT_TRUE(avi);
        ASSERT_EQ(avi->Info().streams, test.keepSound ? 2u : 1u);
        const AviStreamInfo& video = avi->StreamInfo(0);
        EXPECT_EQ(video.handler, "DIVX");
        EXPECT_DOUBLE_EQ(double(video.rate) / video.scale, test.rate);
        EXPECT_EQ(video.length, 12u);
        // Searching from a key frame gives that frame itself, and searching from 1 gives 5. Both
        // are needed: the first shows that 0, 5 and 10 are marked as keys, the second that 1 to 4
        // are not.
        for (const int64_t key : {0, 5, 10}) EXPECT_EQ(avi->FindKeyFrame(0, key, AviSearch::NextKey), key);
        EXPECT_EQ(avi->FindKeyFrame(0, 1, AviSearch::NextKey), 5);
    }
}

TEST(MenuEncoder, DirectCopyTakesOnlyAnAvisMpeg4Video) {
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD1.bmp"), 16, 16, qRgb(1, 2, 3)));
    // An AVI that holds sound but no video, so the right kind of file alone is not enough for a
    // copy.
    MediaFixture soundOnly;
    soundOnly.video = false;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("sound.avi"), soundOnly));
    for (const QString& source : {ProgramFilePath("VD1.bmp"), ProgramFilePath("sound.avi")}) {
        // Put back for each source, to show that a refused copy leaves the earlier output as it
        // was.
        WriteTestFile(ProgramFilePath("out.avi"), "old");
        EncodeJob job = SeriesJob(source, 40000);
        job.directCopy = true;
        EXPECT_EQ(Encode(job).reason,
                  "cannot copy the video of " + source + ": only an AVI's MPEG-4 Part 2 video is copied");
        EXPECT_EQ(ReadTestFile(ProgramFilePath("out.avi")), "old");
    }
}
