/*
 * Checks how the streams of AVI files are listed, looked up by type, counted and renamed, and how
 * key frames are found. A test first writes its file into the test program's folder, from a
 * MediaFixture or, for odd headers such as a zero rate, through WriteStreams. It then passes the
 * path to the functions and compares list rows, output arguments and return values. Outputs are
 * often preset to odd values such as -5 or 7.5, which tells an untouched one from a written one.
 * Expected messages are scripted through Dialogs() before the calls that show them.
 */
#include "media/mAVIDecs.h"
#include "media/RawStreamFiles.h"
#include "platform/avifile.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "support/CommaLocale.h"
#include "support/DialogScript.h"
#include "support/EndTest.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// The two frame columns are filled when ListStreamsInListView gets true as its third argument;
// with false a row has four columns.
const QStringList kStreamColumns = {"Track", "Name-Language", "Info", "TrackID", "startFrame", "endFrame"};

QString FixturePath(const QString& name) { return TestProgramFolder() + "/" + name; }

QString MakeFixture(const QString& name, const MediaFixture& fixture) {
    const QString path = FixturePath(name);
    EndTestUnless(MakeAviFixture(path, fixture), name.toStdString() + " was not made");
    return path;
}

// Rows count from 1. The loop runs to the row's own column count, not the header's, so a row
// listed without frame numbers gives four texts under six headers. A null item gives an empty
// list.
QStringList RowTexts(const ListView& list, int row) {
    QStringList texts;
    const QTreeWidgetItem* item = list.Item(row);
    for (int column = 0; item && column < item->columnCount(); ++column) texts << item->text(column);
    return texts;
}

QStringList Column(const ListView& list, int column) {
    QStringList texts;
    for (int row = 1; row <= list.ItemCount(); ++row) texts << list.Item(row)->text(column);
    return texts;
}

MediaFixture KeyFramesFixture() {
    MediaFixture fixture;
    // With 201 frames the last one, 200, is itself a key frame, so a search from 201 starts past
    // the end.
    fixture.frames = 201;
    fixture.keyInterval = 100;  // key frames 0, 100 and 200
    fixture.audioNames.clear();
    return fixture;
}

}  // namespace

TEST(mAVIDecs, ListsThePalMovieOfTheExampleRow) {
    MediaFixture fixture;
    fixture.width = 720;
    fixture.height = 576;
    // 2250 frames at 25 fps last 90 s, and frames count from 0, so the end frame is 2249.
    fixture.frames = 2250;
    fixture.keyInterval = 250;
    fixture.videoName = "Video - en-US;MO";
    // The audio runs a little longer than the video: 48000 / 1536 = 31.25 chunks a second makes
    // 2812.5 chunks in 90 s, rounded up to 2813, and 2813 x 0.032 s = 90.016 s.
    fixture.audioNames = {"Audio - en-US;MO"};
    const QString path = MakeFixture("pal.avi", fixture);
    ListView list;
    list.setHeaderLabels(kStreamColumns);
    double frameRate = 0;
    ListStreamsInListView(path, list, true, frameRate);
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"Video", "Video - en-US;MO",
                                              "720 x 576 - PAL - 25 fps, Length: 00:01:30.000", "00dc", "0", "2249"}));
    // FFmpeg's AC-3 header: 1536 samples a chunk at 48 kHz (4/125), 2813 chunks.
    EXPECT_EQ(RowTexts(list, 2), (QStringList{"Audio", "Audio - en-US;MO",
                                              "SamplesPerSec: " + InUsersDecimals("31.25") + ", Length: 00:01:30.016",
                                              "01wb", "0", "2812"}));
    EXPECT_EQ(frameRate, 25.0);
}

TEST(mAVIDecs, TellsVideoAudioAndSubtitleStreamsApart) {
    MediaFixture fixture;
    fixture.audioNames = {"Audio - en", "Audio - fr"};
    // Subtitle streams are told by their name, in capitals or not: "Subtitle - de" and "subtitles
    // fr" qualify, while "SUBTITL" lacks the last letter and is listed as video, with 05dc as its
    // track.
    fixture.subtitleNames = {"Subtitle - de", "subtitles fr", "SUBTITL"};
    const QString path = MakeFixture("kinds.avi", fixture);
    auto list = MakeShownWindow<ListView>(640, 200);
    list->setHeaderLabels(kStreamColumns);
    double frameRate = 0;
    ListStreamsInListView(path, *list, false, frameRate);
    SaveWindowPicture(*list, "StreamRows");
    EXPECT_EQ(Column(*list, 0), (QStringList{"Video", "Audio", "Audio", "Subtitle", "Subtitle", "Video"}));
    EXPECT_EQ(Column(*list, 1),
              (QStringList{"Video", "Audio - en", "Audio - fr", "Subtitle - de", "subtitles fr", "SUBTITL"}));
    EXPECT_EQ(Column(*list, 3), (QStringList{"00dc", "01wb", "02wb", "03sb", "04sb", "05dc"}));
    EXPECT_EQ(list->Item(4)->text(2), "64 x 48 - Lenght: 1");
    EXPECT_EQ(list->Item(1)->columnCount(), 4) << "no start and end frames unless asked";
    EXPECT_EQ(CountMediaStreams(path), 4) << "the video, both audio streams and the video named SUBTITL";

    ListStreamsInListView(path, *list, false, frameRate);
    EXPECT_EQ(list->ItemCount(), 12) << "the list is not cleared first";
}

TEST(mAVIDecs, FrameRatesAndTheirStandard) {
    struct Case {
        const char* name;
        int numerator;
        int denominator;
        // True writes the file with MakeAviFixture, whose main header holds whole microseconds per
        // frame. For NTSC 1000000 / 33366 gives 29.971 instead of 29.97; for film 1000000 / 41708
        // still rounds to 23.976.
        bool ffmpegMuxer;
        QString shown;
        double rounded;
    };
    const Case cases[] = {
        {"pal", 25, 1, false, " - PAL - 25 fps", 25.0},
        {"ntsc", 30000, 1001, false, " - NTSC - 29.97 fps", 29.97},
        {"film", 24000, 1001, false, " - NTSC - 23.976 fps", 23.976},
        {"film-ffmpeg", 24000, 1001, true, " - NTSC - 23.976 fps", 23.976},
        {"24", 24, 1, false, " - NTSC - 24 fps", 24.0},
        {"30", 30, 1, false, " - NTSC - 30 fps", 30.0},
        {"50", 50, 1, false, " - NTSC - 50 fps", 50.0},
        // FFmpeg's muxer truncates the main header's 33366.7 microseconds per frame.
        {"ntsc-ffmpeg", 30000, 1001, true, " - NTSC - 29.971 fps", 29.971},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFixture fixture;
        fixture.rateNumerator = c.numerator;
        fixture.rateDenominator = c.denominator;
        fixture.audioNames.clear();
        const QString path = FixturePath(QString(c.name) + ".avi");
        ASSERT_TRUE(c.ffmpegMuxer ? MakeAviFixture(path, fixture) : MakeOpenDmlFixture(path, fixture, 1));
        ListView list;
        double frameRate = 0;
        ListStreamsInListView(path, list, true, frameRate);
        ASSERT_EQ(list.ItemCount(), 1);
        EXPECT_TRUE(list.Item(1)->text(2).contains(InUsersDecimals(c.shown) + ", Length: 00:00:00."))
            << list.Item(1)->text(2).toStdString();
        EXPECT_EQ(frameRate, c.rounded);
    }
}

TEST(mAVIDecs, RatesAreShownWithTheUsersDecimalSeparator) {
    CommaLocale comma;
    SKIP_WITHOUT_COMMA_LOCALE(comma);
    MediaFixture fixture;
    fixture.rateNumerator = 24000;
    fixture.rateDenominator = 1001;
    fixture.audioNames.clear();
    const QString path = FixturePath("film.avi");
    ASSERT_TRUE(MakeOpenDmlFixture(path, fixture, 1));
    ListView list;
    double frameRate = 0;
    ListStreamsInListView(path, list, false, frameRate);
    ASSERT_EQ(list.ItemCount(), 1);
    // The text is spelled out with its comma instead of going through InUsersDecimals, so the
    // check does not lean on that helper. The returned rate is a number and does not depend on the
    // locale.
    EXPECT_TRUE(list.Item(1)->text(2).contains(" - NTSC - 23,976 fps, Length: 00:00:00."))
        << list.Item(1)->text(2).toStdString();
    EXPECT_EQ(frameRate, 23.976);
}

TEST(mAVIDecs, StreamNamesAreCutToWhatAStreamRecordHolds) {
    const QByteArray name = "Director's commentary with the producer, the editor and the composer";
    // Guards the test's own premise, since a name of 63 characters or fewer would not be cut. The
    // record has room for 64, one of them for the terminating null.
    ASSERT_GT(name.size(), 63);
    const QString path = WriteStreams("long.avi", {VideoStream(1, 25, name)}, 40000);
    ListView list;
    double frameRate = 0;
    ListStreamsInListView(path, list, false, frameRate);
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.Item(1)->text(1), QString::fromLatin1(name.left(63)));
}

// The type matches in capitals or not, and the result is the stream's index: "Audio" gives 1, the
// first of the two audio streams, and "VIDEO" gives 0. A kind the file lacks gives -1 and leaves
// the outputs alone.
TEST(mAVIDecs, GetStreamInfoByTypeFindsTheFirstStreamOfAKind) {
    MediaFixture fixture;
    fixture.rateNumerator = 24000;
    fixture.rateDenominator = 1001;
    fixture.frames = 12;
    fixture.audioNames = {"Audio - en", "Audio - fr"};
    const QString path = MakeFixture("info.avi", fixture);
    int32_t start = -5, length = -5, width = -5, height = -5;
    float frameRate = 0;
    EXPECT_EQ(GetStreamInfoByType(path, "Audio", start, length, frameRate, width, height), 1);
    EXPECT_EQ(start, 0);
    // 12 frames at 24000 / 1001 fps last 0.5005 s, which at 0.032 s a chunk is 15.6, so 16 chunks.
    EXPECT_EQ(length, 16) << "AC-3 chunks for half a second";
    EXPECT_EQ(width, -5) << "audio leaves the size alone";
    // A frame lasts 41708.33 microseconds, stored as 41708. The listing rounds the resulting rate
    // to 23.976, but this function hands it back as it is, even when asked about an audio stream.
    EXPECT_FLOAT_EQ(frameRate, float(1e6 / 41708)) << "the file's rate, not rounded";
    EXPECT_EQ(GetStreamInfoByType(path, "VIDEO", start, length, frameRate, width, height), 0);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    start = length = -5;
    EXPECT_EQ(GetStreamInfoByType(path, "text", start, length, frameRate, width, height), -1);
    EXPECT_EQ(start, -5);
    EXPECT_EQ(length, -5);
}

TEST(mAVIDecs, KeyFrameSearchOfTheFirstStream) {
    ASSERT_TRUE(MakeOpenDmlFixture(FixturePath("keys-odml.avi"), KeyFramesFixture(), 2));
    for (const QString& path : {MakeFixture("keys.avi", KeyFramesFixture()), FixturePath("keys-odml.avi")}) {
        SCOPED_TRACE(path.toStdString());
        // From 150 the key frames 100 and 200 are both 50 away; from 149 they are 49 and 51 away,
        // so 100 wins.
        EXPECT_EQ(GetNearestKeyFrame(path, 150, true), 200) << "a tie goes to the next key frame";
        EXPECT_EQ(GetNearestKeyFrame(path, 149, true), 100);
        EXPECT_EQ(GetNearestKeyFrame(path, 100, true), 100);
        EXPECT_EQ(GetNextKeyFrame(path, 101), 200);
        EXPECT_EQ(GetNextKeyFrame(path, 201), -1) << "no key frame at or after it";
        // With false the key frame 200, just behind, is not accepted, and the result is -1 as from
        // GetNextKeyFrame.
        EXPECT_EQ(GetNearestKeyFrame(path, 201, false), -1);
    }
}

TEST(mAVIDecs, KeyFrameSearchNeedsAVideoStreamFirst) {
    const QString path = WriteStreams("audio-first.avi", {OtherStream("auds", 48000, "Audio")}, 40000);
    Dialogs().ExpectMessage("Stream 0 is not a video stream").ExpectMessage("Stream 0 is not a video stream");
    // Zero is the failure result here, not a key frame found at frame 0. A search that runs and
    // finds nothing gives -1.
    EXPECT_EQ(GetNextKeyFrame(path, 0), 0);
    EXPECT_EQ(GetNearestKeyFrame(path, 0, true), 0);
    EXPECT_EQ(GetNearestKeyFrame(path, 0, false), 0);
}

TEST(mAVIDecs, ZeroRatesAndUnknownStreamsShowErrorTexts) {
    // The last argument is the file's own microseconds per frame: 1000000 / 40000 = 25 fps. The
    // streams carry their scale and rate separately.
    const QString path = WriteStreams("zeros.avi",
                                      {VideoStream(0, 25, "No scale"), OtherStream("auds", 0, "No rate"),
                                       OtherStream("txts", 1, "Notes"), VideoStream(1, 0, "No rate")},
                                      40000);
    ListView list;
    double frameRate = 7.5;
    ListStreamsInListView(path, list, false, frameRate);
    ASSERT_EQ(list.ItemCount(), 4);
    // The PAL label follows the file's rate of 25. Speed and length turn into <error> when the
    // stream's scale or rate is zero, and in nofilerate.avi also when just the file's rate is.
    EXPECT_EQ(RowTexts(list, 1),
              (QStringList{"Video", "No scale", "64 x 48 - PAL - <error> fps, Length: <error>", "00dc"}));
    EXPECT_EQ(RowTexts(list, 2), (QStringList{"Audio", "No rate", "<error>", "01wb"}));
    EXPECT_EQ(RowTexts(list, 3), (QStringList{"Unknown", "Notes", "", "02??"}));
    EXPECT_EQ(RowTexts(list, 4),
              (QStringList{"Video", "No rate", "64 x 48 - PAL - <error> fps, Length: <error>", "03dc"}));
    EXPECT_EQ(frameRate, 25.0) << "a video stream with a scale takes the file's rate";
    EXPECT_EQ(CountMediaStreams(path), 3) << "the unknown stream is not counted";

    const QString noFileRate = WriteStreams("nofilerate.avi", {VideoStream(1, 25, "Video")}, 0);
    // Listing appends, so without this Item(1) would still be a row of zeros.avi.
    list.clear();
    frameRate = 7.5;
    ListStreamsInListView(noFileRate, list, false, frameRate);
    EXPECT_EQ(list.Item(1)->text(2), "64 x 48 -  - <error> fps, Length: <error>");
    EXPECT_EQ(frameRate, 7.5);
    float singleRate = 7.5f;
    int32_t start = 0, length = 0, width = 0, height = 0;
    EXPECT_EQ(GetStreamInfoByType(noFileRate, "video", start, length, singleRate, width, height), 0);
    EXPECT_EQ(singleRate, 7.5f) << "no rate to give";
}

// Each message names the file and, on a line of its own, the reader's reason.
TEST(mAVIDecs, UnreadableFilesGetTheirMessagesAndFailureResults) {
    MediaFixture fixture;
    const QString good = MakeFixture("good.avi", fixture);
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        QString reason;  // the start of the reader's reason
    };
    // The patched offsets follow the AVI layout. 56 is the stream count in the main header; 8 + 12
    // past "idx1" skips the chunk header and the first entry's ID, flags and offset to reach its
    // size.
    const Case cases[] = {
        {"missing", [](const QString& path) { QFile::remove(path); }, SystemErrorText(ENOENT)},
        {"not an AVI file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The length is passed because the text holds zero bytes, at which a plain C string
             // would end.
             file.write("RIFF\x10\0\0\0WAVEfmt ", 16);
         },
         "not an AVI file"},
        {"cut in the headers", [](const QString& path) { QFile::resize(path, FindInFile(path, "strn")); },
         "chunk runs past its list"},
        {"huge stream count", [](const QString& path) { PatchFileUint32(path, 56, 0x7FFFFFFF); },
         "the header declares more streams than it holds"},
        {"index past the end",
         [](const QString& path) { PatchFileUint32(path, FindInFile(path, "idx1") + 8 + 12, 0x7FFFFFFF); },
         "index points past the end of the file"},
        {"index offsets all zero", [](const QString& path) { RewriteIdx1Offsets(path, Idx1Offsets::Zero); },
         "the index names chunk 00dc of "},
        {"index offsets at random", [](const QString& path) { RewriteIdx1Offsets(path, Idx1Offsets::Random); },
         "the index names chunk 00dc of "},
        {"index of two frames swapped", [](const QString& path) { ReorderIdx1(path, Idx1Order::TwoFramesSwapped); },
         "the index names chunk 00dc of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FixturePath(QString(c.name) + ".avi");
        QFile::copy(good, path);
        c.spoil(path);
        QString reason;
        // Opening the file directly yields the whole reason, which the messages below must repeat.
        // The table gives just its start, because the index reasons continue after "of ".
        ASSERT_FALSE(AviFile::Open(path, &reason));
        EXPECT_TRUE(reason.startsWith(c.reason)) << reason.toStdString();
        const QString named = "Error geting info for file\r\n" + path + "\r\n" + reason;
        const QString quoted = "Error geting info for file '" + path + "'\r\n" + reason;
        Dialogs()
            .ExpectMessage(named)
            .ExpectMessage(named)
            .ExpectMessage(quoted)
            .ExpectMessage(quoted)
            .ExpectMessage(quoted)
            .ExpectMessage("Error geting info for file\r\n" + reason);
        ListView list;
        double frameRate = 7.5;
        ListStreamsInListView(path, list, true, frameRate);
        EXPECT_EQ(list.ItemCount(), 0);
        EXPECT_EQ(frameRate, 7.5);
        int32_t start = 3, length = 3, width = 3, height = 3;
        float singleRate = 3;
        EXPECT_EQ(GetStreamInfoByType(path, "video", start, length, singleRate, width, height), -1);
        EXPECT_EQ(singleRate, 3.0f);
        EXPECT_EQ(CountMediaStreams(path), 0);
        EXPECT_EQ(GetNextKeyFrame(path, 5), 0);
        EXPECT_EQ(GetNearestKeyFrame(path, 5, true), 0);
        EXPECT_EQ(GetNearestKeyFrame(path, 5, false), 0);
        EXPECT_FALSE(SetStreamName(path, 0, "Renamed"));
        Dialogs().VerifyAllShown();
        const QList<DialogRequest>& shown = Dialogs().Shown();
        // The indexes below count back from the newest dialog, so entries of earlier cases do not
        // shift them. Fewer than six entries would make them negative.
        ASSERT_GE(shown.size(), 6);
        EXPECT_EQ(shown[shown.size() - 6].text, named);
        EXPECT_EQ(shown[shown.size() - 4].text, quoted);
        EXPECT_EQ(shown.last().text, "Error geting info for file\r\n" + reason);
        EXPECT_EQ(shown.last().style, vbOKOnly);
    }
}

TEST(mAVIDecs, SetStreamNameLeavesTheFileAsItWas) {
    const QString path = MakeFixture("names.avi", MediaFixture{});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Streams 0 and 1 exist and 63 characters fit, so both calls return true, yet the bytes stay
    // the same. True means that the name and index were acceptable, not that the name was stored.
    EXPECT_TRUE(SetStreamName(path, 1, "Commentary"));
    EXPECT_TRUE(SetStreamName(path, 0, QString(63, 'x')));
    EXPECT_FALSE(SetStreamName(path, 0, QString(64, 'x'))) << "longer than a stream record holds";
    EXPECT_FALSE(SetStreamName(path, 2, "No such stream"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
