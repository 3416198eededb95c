/*
 * Drives a cAVICreator through its whole life and checks the resulting file with separate readers.
 * SetUpWriter fills the public fields, StreamCreate opens the file and writes the frame it is
 * given, StreamAdd appends further ones, and StreamClose completes the file before AviFile,
 * AviFrameDecoder or ffprobe reads it. Failures come back in two ways: a raised VbError, which
 * Raise turns into a comparable value, or a dialog plus a false result. Expected dialogs are
 * registered with Dialogs() before the call that shows them.
 */
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "divxbuild/cMemDC.h"
#include "platform/avifile.h"
#include "platform/aviframes.h"
#include "platform/ffmpeg.h"
#include "platform/files.h"
#include "services/ProgramSettings.h"
#include "support/DialogScript.h"
#include "support/FileFaults.h"
#include "support/SystemWords.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// A bitmap of one colour (program colour value), filled through a memory device context.
std::shared_ptr<cBmp> Solid(int width, int height, int32_t color) {
    // The context is local and gone on return, while the bitmap lives on in the shared pointer.
    // The bitmap has to be created and selected before Fill, which raises an error when nothing is
    // selected.
    auto bitmap = std::make_shared<cBmp>();
    bitmap->Create(width, height);
    cMemDC dc;
    dc.Create();
    dc.SelectObject(*bitmap);
    dc.Fill(color);
    return bitmap;
}

// The colour of frame i of the test videos: every frame its own.
int32_t FrameColor(int i) { return (i * 37 % 256) | (255 - i * 2) << 8 | (i * 91 % 256) << 16; }

// Leaves dwRate and dwScale at their defaults of 10000 and 1000, that is 10 frames a second. Width
// and Height are left alone too, as StreamCreate takes them from its first frame.
void SetUpWriter(cAVICreator& writer, const QString& path, const char* handler = "divx") {
    writer.Filename = path;
    writer.VideoTypeFourCC = cAVICreator::FourCCFromString("vids");
    writer.VideoHandlerFourCC = cAVICreator::FourCCFromString(handler);
    writer.bitsPerPixel = 24;
    writer.FrameDuration = 1;
    writer.name = "video from Orvelline";
}

// The parts of a caught VbError; number 0 means that nothing was raised.
struct Raised {
    int number = 0;
    QString source;
    QString text;
};

// Catches VbError alone, so an exception of another type still fails the test. The action's own
// return value is dropped.
Raised Raise(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) { return {error.Number(), error.Source(), error.Description()}; }
    return {};
}

// ffprobe's frame count, width and height of the first stream; empty without ffprobe.
QJsonObject Probe(const QString& path) {
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    // An empty object tells the caller to skip its checks, so the tests also run on machines
    // without ffprobe.
    if (ffprobe.isEmpty()) return {};
    QProcess process;
    process.start(ffprobe, {"-v", "error", "-count_frames", "-show_entries",
                            "stream=codec_name,width,height,nb_read_frames", "-of", "json", path});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object()["streams"].toArray().at(0).toObject();
}

// The expected colour has red in its lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
// The margin of 12 per channel allows for the losses of MPEG-4 coding.
void ExpectColorNear(QRgb actual, int32_t expected, const char* what) {
    EXPECT_NEAR(qRed(actual), expected & 0xFF, 12) << what;
    EXPECT_NEAR(qGreen(actual), (expected >> 8) & 0xFF, 12) << what;
    EXPECT_NEAR(qBlue(actual), (expected >> 16) & 0xFF, 12) << what;
}

QRgb CentreColor(const DibImage& frame) {
    // Pixels take three bytes in the order blue, green, red. In a 64 x 48 frame this reads row 24
    // at byte offset 96, well away from the edges.
    const uint8_t* pixel = frame.TopRow(frame.height / 2) + 3 * (frame.width / 2);
    return qRgb(pixel[2], pixel[1], pixel[0]);
}

}  // namespace

TEST(cAVICreator, StartsWithItsDefaultsAndPacksFourCCs) {
    const cAVICreator writer;
    EXPECT_EQ(writer.dwRate, 10000);
    EXPECT_EQ(writer.dwScale, 1000);
    EXPECT_EQ(writer.VideoTypeFourCC, 1935960438);
    EXPECT_EQ(writer.FrameCount(), 0);
    EXPECT_EQ(cAVICreator::FourCCToString(1935960438), "vids");
    EXPECT_EQ(cAVICreator::FourCCFromString("divx"), 2021026148);
    EXPECT_EQ(cAVICreator::FourCCFromString("divxes"), 2021026148);
    // The fourth letter lands in the highest byte, and 0xE9 there sets the sign bit. Letters above
    // 0x7F therefore give negative codes, which must not be taken for errors.
    EXPECT_LT(cAVICreator::FourCCFromString(QString::fromLatin1("ab\xe9\xe9")), 0);
    // Longer text is cut to four letters, as "divxes" above shows, but shorter text raises error
    // 5.
    EXPECT_EQ(Raise([] { cAVICreator::FourCCFromString("abc"); }).number, 5);
}

TEST(cAVICreator, TakesTheMpeg4FamilyAndRefusesOtherCompressors) {
    struct Case {
        const char* handler;
        bool taken;
    };
    // Case matters for some tags: "divx" and "DIVX" are both taken, while "xvid" is taken and
    // "XVID" refused.
    for (const Case& c : {Case{"divx", true}, Case{"DIVX", true}, Case{"DX50", true}, Case{"xvid", true},
                          Case{"XVID", false}, Case{"mp42", false}, Case{"H264", false}, Case{"\0\0\0\0", false}}) {
        SCOPED_TRACE(c.handler);
        cAVICreator writer;
        // The tag goes into the file name as hex, because zero bytes cannot stand in a name.
        // "divx" gives tag-64697678.avi and "DIVX" tag-44495658.avi, so no two cases share a file.
        const QString path =
            ProgramFilePath(QString("tag-%1.avi").arg(QString::fromLatin1(QByteArray(c.handler, 4).toHex())));
        SetUpWriter(writer, path);
        // The explicit length of 4 keeps the tag of four zero bytes whole; without it the text
        // would end at the first zero.
        writer.VideoHandlerFourCC = cAVICreator::FourCCFromString(QString::fromLatin1(c.handler, 4));
        const std::shared_ptr<cBmp> frame = Solid(32, 16, 0x00FF00);
        if (c.taken) {
            EXPECT_TRUE(writer.StreamCreate(*frame));
            EXPECT_TRUE(writer.StreamClose());
            const auto file = AviFile::Open(path);
            ASSERT_TRUE(file);
            // The tag is stored exactly as given, with its case unchanged.
            EXPECT_EQ(file->StreamInfo(0).handler, QByteArray(c.handler, 4));
        } else {
            const Raised raised = Raise([&] { writer.StreamCreate(*frame); });
            EXPECT_EQ(raised.number, -2147142911);
            EXPECT_EQ(raised.source, "Orvelline.cAVIFrameExtract");
            EXPECT_EQ(raised.text, "Failed to create compressed AVI stream");
            // Closing must also succeed after a failed StreamCreate.
            EXPECT_TRUE(writer.StreamClose());
            EXPECT_EQ(QFileInfo(path).size(), 0) << "closed without a header or an index";
        }
    }
}

TEST(cAVICreator, RaisesTheFailuresOfCreatingTheStream) {
    const std::shared_ptr<cBmp> frame = Solid(16, 16, 0);
    struct Case {
        const char* name;
        std::function<void(cAVICreator&)> setUp;
        int number;
        QString text;
    };
    // Each case spoils one setting of an otherwise valid writer. The number tells which step
    // failed: -2147142917 is opening the file, with the system's reason added, and -2147142912 is
    // creating the stream. The overlong file name has 248 + 8 = 256 bytes, one more than the usual
    // limit of 255. The stream name is limited in bytes, not letters: 33 letters of two bytes make
    // 66, over the 64 allowed.
    const std::vector<Case> cases = {
        {"8 bits", [](cAVICreator& w) { w.bitsPerPixel = 8; }, -2147142909,
         "Unsupported bits/pixel setting: only 8 and 24 bpp AVIs are currently supported."},
        {"missing folder", [](cAVICreator& w) { w.Filename = ProgramFilePath("missing/menu.avi"); }, -2147142917,
         "Failed to open AVI file: " + SystemErrorText(ENOENT)},
        {"a file where the folder should be",
         [](cAVICreator& w) {
             // The temporary QFile closes at once and leaves an empty file, so a path that
             // continues below it fails with ENOTDIR and not ENOENT.
             QFile(ProgramFilePath("plain")).open(QIODevice::WriteOnly);
             w.Filename = ProgramFilePath("plain/menu.avi");
         },
         -2147142917, "Failed to open AVI file: " + SystemErrorText(ENOTDIR)},
        {"a name longer than a file's may be",
         [](cAVICreator& w) { w.Filename = ProgramFilePath(QString(248, 'm') + ".avi.avi"); }, -2147142917,
         "Failed to open AVI file: " + SystemErrorText(ENAMETOOLONG)},
        {"a rate of 0", [](cAVICreator& w) { w.dwRate = 0; }, -2147142912, "Failed to create a new AVI stream"},
        {"a negative scale", [](cAVICreator& w) { w.dwScale = -1000; }, -2147142912,
         "Failed to create a new AVI stream"},
        {"a name of 65 bytes", [](cAVICreator& w) { w.name = QString(65, 'n'); }, 9, "Subscript out of range"},
        {"a name of 33 two-byte letters", [](cAVICreator& w) { w.name = QString(33, QChar(0xE9)); }, 9,
         "Subscript out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cAVICreator writer;
        SetUpWriter(writer, ProgramFilePath("raised.avi"));
        // Runs after SetUpWriter, so that the case's value replaces the valid one.
        c.setUp(writer);
        const Raised raised = Raise([&] { writer.StreamCreate(*frame); });
        EXPECT_EQ(raised.number, c.number);
        EXPECT_EQ(raised.text, c.text);
        // Most cases write to the same raised.avi, so each writer is closed before the next one
        // starts.
        writer.StreamClose();
    }
    cAVICreator exact;
    SetUpWriter(exact, ProgramFilePath("name.avi"));
    // The longest name accepted. Its strn chunk has length 65, stored lowest byte first as 65, 0,
    // 0, 0, which leaves one byte for the closing zero.
    exact.name = QString(64, 'n');
    EXPECT_TRUE(exact.StreamCreate(*frame));
    EXPECT_TRUE(exact.StreamClose());
    // The file holds the whole name; a stream record read from it holds 63 characters.
    EXPECT_TRUE(ReadTestFile(ProgramFilePath("name.avi"))
                    .contains("strn" + QByteArray(1, 65) + QByteArray(3, 0) + QByteArray(64, 'n')));
    EXPECT_EQ(AviFile::Open(ProgramFilePath("name.avi"))->StreamInfo(0).name, QString(63, 'n'));
}

// The system's reason comes whole in any language: in Japanese, that of a
// missing folder is longer than FFmpeg's own buffer for it.
TEST(cAVICreator, RaisesTheSystemsWholeReasonInALanguageOfLongWords) {
    const SystemWordsIn japanese("ja_JP.UTF-8");
    if (japanese.Missing()) GTEST_SKIP() << *japanese.Missing();
    const std::shared_ptr<cBmp> frame = Solid(16, 16, 0);
    cAVICreator writer;
    SetUpWriter(writer, ProgramFilePath("missing/menu.avi"));
    const Raised raised = Raise([&] { writer.StreamCreate(*frame); });
    // The expected text is built while japanese is still in scope, so the comparison covers the
    // full Japanese wording.
    EXPECT_EQ(raised.text, "Failed to open AVI file: " + SystemErrorText(ENOENT));
    writer.StreamClose();
}

// Without FFmpeg no file can be opened: the error says so, with what is missing.
TEST(cAVICreator, RaisesWhyNoFileCanBeOpenedWithoutFfmpeg) {
    const std::shared_ptr<cBmp> frame = Solid(16, 16, 0);
    // The list names one library that does not exist, so loading fails even where FFmpeg is
    // installed.
    SetFfmpegLibrariesForTests({"libavformat-missing.so"});
    Dialogs().ExpectMessage("Movies cannot be decoded or made: FFmpeg could not be loaded.");
    cAVICreator writer;
    SetUpWriter(writer, ProgramFilePath("menu.avi"));
    const Raised raised = Raise([&] { writer.StreamCreate(*frame); });
    // Reset before the checks, so that the missing library name does not stay in force beyond this
    // one call.
    SetFfmpegLibrariesForTests({});
    Dialogs().VerifyAllShown();
    EXPECT_EQ(raised.number, -2147142917);
    EXPECT_EQ(raised.text,
              "Failed to open AVI file: FFmpeg could not be loaded: " + WhyNotLoaded("libavformat-missing.so"));
    // The failure comes before anything is created on disk.
    EXPECT_FALSE(QFile::exists(ProgramFilePath("menu.avi")));
}

TEST(cAVICreator, ShowsFramesThatCannotBeWrittenWithoutRaising) {
    cAVICreator writer;
    const std::shared_ptr<cBmp> frame = Solid(16, 16, 0);
    // StreamAdd reports its error as a dialog with the number, a line break and the text, and
    // returns false. A caller therefore has to look at the result, since no exception arrives.
    Dialogs().ExpectMessage("-2147142908\r\nMust have a valid open stream created using StreamCreate first.");
    EXPECT_FALSE(writer.StreamAdd(*frame));

    SetUpWriter(writer, ProgramFilePath("gaps.avi"));
    ASSERT_TRUE(writer.StreamCreate(*frame));
    // Never given a size, so it holds no image to encode. The refusal leaves the stream open, and
    // the next StreamAdd succeeds.
    cBmp empty;
    Dialogs().ExpectMessage("-2147142907\r\nFailed to add image to the AVI Stream.");
    EXPECT_FALSE(writer.StreamAdd(empty));
    EXPECT_TRUE(writer.StreamAdd(*frame));
    EXPECT_TRUE(writer.StreamClose());
    Dialogs().ExpectMessage("Must have a valid open stream");
    EXPECT_FALSE(writer.StreamAdd(*frame));

    const auto file = AviFile::Open(ProgramFilePath("gaps.avi"));
    ASSERT_TRUE(file);
    // The three positions are the frame written by StreamCreate, the refused one and the good one.
    // Keeping the gap means that later frames do not move forward in time.
    EXPECT_EQ(file->StreamInfo(0).length, 3u) << "the frame that failed stays an empty chunk at its position";
}

// A write the disk refuses is raised by the operation that meets it, naming
// the file and the system's reason, with no message of its own: the muxer's
// buffer goes out inside a frame when the frames are large, else at the close.
TEST(cAVICreator, RaisesAWriteTheDiskRefuses) {
    // A 320 x 320 frame is 307200 bytes uncompressed, against room for 100000 in the file. The 16
    // x 16 frames are 768 bytes each, so even 21 of them come to only 16128 uncompressed bytes and
    // can wait in the buffer until the close.
    const struct {
        const char* what;
        int side;     // of the frames, each of its own noise
        rlim_t room;  // bytes the file may grow to
        bool inAFrame;
    } cases[] = {{"in a frame", 320, 100000, true}, {"at the close", 16, 1000, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const QString path = ProgramFilePath("full.avi");
        cAVICreator writer;
        SetUpWriter(writer, path);
        const std::shared_ptr<cBmp> frame = Solid(test.side, test.side, 0);
        // Noise hardly compresses, and fresh noise for each frame keeps the encoder from storing
        // it as a small difference from the last. A row is filled as one quint32 per pixel.
        const auto noise = [&] {
            QImage& pixels = *frame->Bitmap();
            for (int y = 0; y < pixels.height(); ++y)
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(pixels.scanLine(y)), pixels.width());
        };
        int added = 0;
        Raised raised;
        {
            // The limit is tied to this inner block, so it ends before the results are checked.
            FileSizeLimit room(test.room);
            noise();
            // Stands outside Raise: the refused write has to come later, from StreamAdd or
            // StreamClose.
            ASSERT_TRUE(writer.StreamCreate(*frame));
            raised = Raise([&] {
                // An exception from StreamAdd skips the increment, so added stays below 20 when a
                // frame met the error and is exactly 20 when the close did.
                for (; added < 20; ++added) {
                    noise();
                    writer.StreamAdd(*frame);
                }
                writer.StreamClose();
            });
        }
        EXPECT_EQ(raised.number, 75);
        EXPECT_EQ(raised.source, "Orvelline.cAVIFrameExtract");
        EXPECT_EQ(raised.text, "Can not write file " + path + ": " + SystemErrorText(EFBIG));
        EXPECT_EQ(added < 20, test.inAFrame) << added;
        EXPECT_TRUE(Dialogs().Shown().isEmpty());
    }
}

TEST(cAVICreator, ShowsItsStepsWhenAsked) {
    Settings().ShowDebugMessage = true;
    // The two add-frame steps come from StreamCreate itself, which writes its first frame; this
    // test never calls StreamAdd.
    for (const char* step : {"Before AVI open", "Before AVI stream", "Before AVI compressed stream",
                             "Before AVI add frame", "After AVI add frame"})
        Dialogs().ExpectMessage(step);
    cAVICreator writer;
    SetUpWriter(writer, ProgramFilePath("steps.avi"));
    EXPECT_TRUE(writer.StreamCreate(*Solid(16, 16, 0)));
    writer.StreamClose();
    const QList<DialogRequest>& shown = Dialogs().Shown();
    // Stops the test on a wrong count, before the list is indexed below.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].text, "Before AVI open");
    EXPECT_EQ(shown[4].text, "After AVI add frame");
}

TEST(cAVICreator, WritesEveryFrameAtItsPositionReadBackAlike) {
    const QString path = ProgramFilePath("menu.avi");
    cAVICreator writer;
    SetUpWriter(writer, path);
    // With the default scale of 1000 this is 23.976 frames a second.
    writer.dwRate = 23976;
    std::vector<std::shared_ptr<cBmp>> frames;
    // Neighbouring frames differ by 37 in red and 91 in blue, modulo 256, far beyond the margin of
    // 12, so a frame one position off is noticed. Green falls by 2 a frame and reaches 15 at frame
    // 120, so it never goes negative.
    for (int i = 0; i <= 120; ++i) frames.push_back(Solid(64, 48, FrameColor(i)));
    frames[7] = Solid(32, 20, FrameColor(7));  // another size is scaled to the stream's
    ASSERT_TRUE(writer.StreamCreate(*frames[0]));
    EXPECT_EQ(writer.Width, 64);
    EXPECT_EQ(writer.Height, 48);
    for (int i = 1; i <= 120; ++i) ASSERT_TRUE(writer.StreamAdd(*frames[size_t(i)]));
    ASSERT_TRUE(writer.StreamClose());

    const auto file = AviFile::Open(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Info().streams, 1u);
    const AviStreamInfo& stream = file->StreamInfo(0);
    EXPECT_EQ(stream.type, "vids");
    EXPECT_EQ(stream.handler, "divx");
    // Compares the fractions by cross-multiplying, because the file may hold the rate reduced:
    // 2997/125 equals 23976/1000, as 2997 * 1000 = 125 * 23976.
    EXPECT_EQ(uint64_t(stream.rate) * 1000, uint64_t(stream.scale) * 23976) << stream.rate << "/" << stream.scale;
    EXPECT_EQ(stream.length, 121u);
    EXPECT_EQ(stream.frame.right, 64);
    EXPECT_EQ(stream.frame.bottom, 48);
    EXPECT_EQ(stream.name, "video from Orvelline");
    // The first frame must be a key frame, as decoding has nothing earlier to start from.
    EXPECT_EQ(file->FindKeyFrame(0, 0, AviSearch::PreviousKey), 0);

    const QJsonObject probed = Probe(path);
    if (!probed.isEmpty()) {
        EXPECT_EQ(probed["nb_read_frames"].toString(), "121");
        EXPECT_EQ(probed["width"].toInt(), 64);
        EXPECT_EQ(probed["height"].toInt(), 48);
        EXPECT_EQ(probed["codec_name"].toString(), "mpeg4");
    }

    const auto decoder = AviFrameDecoder::Open(path, 0, 64, 48);
    ASSERT_TRUE(decoder);
    // Covers both ends, the middle, and frame 7, which was scaled up from 32 x 20.
    for (const int i : {0, 1, 7, 60, 119, 120}) {
        const std::optional<DibImage> frame = decoder->Frame(i);
        ASSERT_TRUE(frame) << i;
        ExpectColorNear(CentreColor(*frame), FrameColor(i), qPrintable(QString::number(i)));
    }
}

TEST(cAVICreator, KeepsAFrameListByPositionAndKey) {
    cAVICreator writer;
    const auto red = Solid(16, 16, 0x0000FF);
    const auto green = Solid(16, 16, 0x00FF00);
    const auto blue = Solid(16, 16, 0xFF0000);
    // Positions count from 1 and keys ignore case. The list grows from red, blue to red, green,
    // blue, and then "Green" finds the key "green" and puts red after it: red, green, red, blue.
    // The same bitmap may stand in the list twice.
    writer.AddFrame(red, "red");
    writer.AddFrame(blue);
    writer.InsertFrameBefore(green, 2, "green");
    writer.InsertFrameAfter(red, QString("Green"));
    EXPECT_EQ(writer.FrameCount(), 4);
    EXPECT_EQ(writer.Frame(1), red);
    EXPECT_EQ(writer.Frame(2), green);
    EXPECT_EQ(writer.Frame(3), red);
    EXPECT_EQ(writer.Frame(4), blue);
    EXPECT_EQ(writer.Frame(QString("RED")), red);
    // A position outside 1 to the count raises 9, an unknown key 5 and a key already in use 457.
    // The refused add leaves the list at four frames, so removing one gives three.
    EXPECT_EQ(Raise([&] { writer.Frame(5); }).number, 9);
    EXPECT_EQ(Raise([&] { writer.Frame(0); }).number, 9);
    EXPECT_EQ(Raise([&] { writer.Frame(QString("yellow")); }).number, 5);
    EXPECT_EQ(Raise([&] { writer.AddFrame(blue, "Red"); }).number, 457);
    writer.RemoveFrame(3);
    EXPECT_EQ(writer.FrameCount(), 3);
    EXPECT_EQ(writer.Frame(3), blue);

    SetUpWriter(writer, ProgramFilePath("list.avi"));
    writer.Width = 16;
    writer.Height = 16;
    // Writes the listed frames and completes the file by itself; no StreamClose is needed before
    // it is read.
    EXPECT_TRUE(writer.CreateFromCollection());
    const auto file = AviFile::Open(ProgramFilePath("list.avi"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->StreamInfo(0).length, 3u);
    const auto decoder = AviFrameDecoder::Open(ProgramFilePath("list.avi"), 0, 16, 16);
    ASSERT_TRUE(decoder);
    // The decoder counts from 0 and the list from 1, so Frame(1) here is the list's second entry,
    // green.
    ExpectColorNear(CentreColor(*decoder->Frame(1)), 0x00FF00, "second frame");
}
