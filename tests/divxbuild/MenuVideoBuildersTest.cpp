// The menu-video builders with our own encoder programs: frames and rates of
// the videos, the methods and their switches, the tool check, the messages and
// what each failure leaves.

#include "divxbuild/MenuVideoBuilders.h"
#include "options/frmCliPath.h"
#include "options/frmVirtualDubPath.h"
#include "platform/app.h"
#include "platform/avifile.h"
#include "platform/batchjob.h"
#include "platform/batchrunner.h"
#include "platform/commandline.h"
#include "platform/endsignals.h"
#include "platform/files.h"
#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/DamagedPictures.h"
#include "support/DialogScript.h"
#include "support/FileFaults.h"
#include "support/MediaProbe.h"
#include "support/MenuFixtures.h"
#include "support/SystemWords.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <csignal>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The pictures are filled with one of these and go through lossy compression, so frames are
// compared by nearness. The three differ in their strongest channel, which still tells which
// picture a frame came from.
constexpr QRgb kRed = 0xffdc1e1e;
constexpr QRgb kGreen = 0xff1ec81e;
constexpr QRgb kBlue = 0xff1e1edc;

// The tests share one layout below AppPath(): pictures in pics, videos in out, and the encoders'
// own folders in tmp. Leftovers does not list pics, so a test can make pictures freely and still
// compare the rest exactly.
class MenuVideoBuildersTest : public ::testing::Test {
protected:
    // The output folder is made here because the builders are given paths within it. Both encoder
    // settings name the test's own programs; a test that wants a missing or failing encoder sets
    // its path afterwards.
    void SetUp() override {
        QDir(AppPath()).mkpath("out");
        Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
        Settings().cliPath = CLI_EXE;
    }

    static QString Picture(const QString& name, QRgb colour = kRed, int width = 64, int height = 48) {
        const QString path = AppPath() + "/pics/" + name;
        QDir().mkpath(AppPath() + "/pics");
        EXPECT_TRUE(MakePictureFixture(path, width, height, colour));
        return path;
    }

    static QString Out(const QString& name) { return AppPath() + "/out/" + name; }

    // All four settings are written on each call, so a loop that changes one of them does not
    // carry it into the next pass. Method 0 encodes with VirtualDubMod and 1 with cli.exe.
    // useOnlyVD gives VirtualDubMod the pictures without a temporary AVI, noCli makes method 1
    // rename the temporary AVI instead of encoding it, and showDos runs cli.exe from a visible
    // batch.
    static void UseMethod(int method, bool useOnlyVD = false, bool noCli = false, bool showDos = false) {
        Settings().MethodForPicToMenu = method;
        Settings().UseOnlyVD = useOnlyVD;
        Settings().DonNotInvolveCliExe = noCli;
        Settings().ShowDOScli = showDos;
    }

    // A file that does not open is recorded with its reason and returned as null, so callers
    // assert the result before they use it.
    static std::unique_ptr<AviFile> Video(const QString& path) {
        QString error;
        auto file = AviFile::Open(path, &error);
        EXPECT_TRUE(file) << error.toStdString();
        return file;
    }

    // The files the run left in the output folder and the program folder, and
    // what it left in the work folder, an encoder's folder among them.
    static QStringList Leftovers() {
        QStringList files;
        // The program folder comes before the output folder and each is sorted by itself, so the
        // expected lists name a sound in the program folder before the videos, as in "tune.wav",
        // "vd.avi".
        for (const QString& folder : {AppPath(), AppPath() + "/out"}) files << QDir(folder).entryList(QDir::Files);
        return files << QDir(AppPath() + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

}  // namespace

TEST_F(MenuVideoBuildersTest, StillVideoHoldsOnePictureFiveSecondsAtTheRoundedRate) {
    UseMethod(1, false, true);  // the temporary AVI becomes the output as it is
    // The rate is rounded to a whole number, halves to the even one, then multiplied by five
    // seconds, and one frame is added for the doubled first picture. 29.97 gives 30 * 5 + 1 = 151.
    // 2.5 goes down to 2 and gives 11, while 3.5 goes up to 4 and gives 21.
    const struct {
        double rate;
        uint32_t frames;
    } cases[] = {{25, 126}, {29.97, 151}, {23.976, 121}, {2.5, 11}, {3.5, 21}};
    const QString picture = Picture("menu.jpg");
    for (const auto& test : cases) {
        // The name is the same for each rate, so every pass after the first also replaces an
        // earlier output. That is why a single file is left at the end.
        const QString output = Out("still.avi");
        ASSERT_TRUE(BuildAviFromPic(output, picture, test.rate, ""));
        const auto avi = Video(output);
        ASSERT_TRUE(avi);
        const AviStreamInfo& video = avi->StreamInfo(0);
        EXPECT_EQ(video.length, test.frames) << test.rate;
        // Only the frame count uses the whole number. The stream itself keeps the rate to three
        // decimals, so 23.976 is not played at 24.
        EXPECT_DOUBLE_EQ(double(video.rate) / video.scale, RoundHalfEven(test.rate * 1000) / 1000) << test.rate;
        EXPECT_EQ(video.name, "video from Orvelline");
    }
    EXPECT_EQ(Leftovers(), QStringList{"still.avi"});
}

TEST_F(MenuVideoBuildersTest, SequenceDoublesTheFirstPicture) {
    UseMethod(1);
    const QString output = Out("motion.avi");
    // Three pictures of three formats make four frames, the first one twice, and the colours below
    // show both the doubling and the order.
    ASSERT_TRUE(
        BuildAviFromPics(output, {Picture("a.jpg", kRed), Picture("b.png", kGreen), Picture("c.bmp", kBlue)}, 25, ""));
    const QList<QRgb> colours = FrameColours(output);
    // This has to stop the test, as the loop reads four entries.
    ASSERT_EQ(colours.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(NearColour(colours[i], QList<QRgb>{kRed, kRed, kGreen, kBlue}[i])) << i;
    EXPECT_EQ(Leftovers(), QStringList{"motion.avi"});
}

TEST_F(MenuVideoBuildersTest, LargePicturesAreWarnedOfOnceOrPerPicture) {
    UseMethod(1, false, true);
    // The limit itself is allowed: 720 by 576 is built with no message expected, and one pixel
    // more in either direction brings the warning. The warning does not stop the build, which
    // returns true for the large pictures too. A rate of 1 keeps these videos at six frames.
    const QString fits = Picture("fits.bmp", kRed, 720, 576);
    const QString wide = Picture("wide.bmp", kRed, 721, 576);
    const QString tall = Picture("tall.bmp", kRed, 720, 577);
    const QString warning = "Be sure that image size is not more than 720x576 pixels";
    EXPECT_TRUE(BuildAviFromPic(Out("a.avi"), fits, 1, ""));
    for (const QString& picture : {wide, tall}) {
        Dialogs().ExpectMessage(warning);
        EXPECT_TRUE(BuildAviFromPic(Out("a.avi"), picture, 1, ""));
        Dialogs().VerifyAllShown();
    }
    // The first picture is loaded once without the check, then every picture in turn with it.
    Dialogs().ExpectMessage(warning).ExpectMessage(warning);
    // Of the three checked loads, wide and tall warn and fits does not, which makes two messages.
    // The first load of wide, which happens without the check, would otherwise bring a third.
    EXPECT_TRUE(BuildAviFromPics(Out("b.avi"), {wide, fits, tall}, 1, ""));
    const auto avi = Video(Out("b.avi"));
    ASSERT_TRUE(avi);
    // The frame rectangle starts at 0, so its right edge is the width. The narrower pictures that
    // follow do not change it.
    EXPECT_EQ(avi->StreamInfo(0).frame.right, 721) << "the frames keep the first picture's size";
}

TEST_F(MenuVideoBuildersTest, VirtualDubReencodesWithTheSoundAndCleansUp) {
    ASSERT_TRUE(MakeWavFixture(AppPath() + "/tune.wav", 2000));
    for (const bool noCli : {false, true}) {  // DonNotInvolveCliExe has no effect here
        // The flag that makes method 1 skip its encoder must not make method 0 skip VirtualDubMod,
        // so both values have to give the same re-encoded video with sound.
        UseMethod(0, false, noCli);
        const QString output = Out("vd.avi");
        ASSERT_TRUE(BuildAviFromPic(output, Picture("menu.jpg"), 25, AppPath() + "/tune.wav"));
        const QJsonArray streams = FfprobeStreams(output, "codec_type,codec_name,codec_tag_string,nb_frames");
        ASSERT_EQ(streams.size(), 2);
        EXPECT_EQ(streams[0].toObject()["codec_name"].toString(), "mpeg4");
        EXPECT_EQ(streams[0].toObject()["codec_tag_string"].toString(), "DIVX");
        // ffprobe gives the count as text, hence the comparison with a string. 126 is 25 * 5 and
        // the doubled first frame.
        EXPECT_EQ(streams[0].toObject()["nb_frames"].toString(), "126");
        EXPECT_EQ(streams[1].toObject()["codec_type"].toString(), "audio");
        EXPECT_EQ(Leftovers(), QStringList({"tune.wav", "vd.avi"}));
    }
}

// The re-encoding script copies the video (its mode 0): the default method's
// menu video holds the temporary AVI's frames exactly as they were compressed.
TEST_F(MenuVideoBuildersTest, VirtualDubKeepsTheFramesOfTheTemporaryVideo) {
    ASSERT_TRUE(MakeWavFixture(AppPath() + "/tune.wav", 1000));
    const QList<QRgb> colours{kRed, kGreen, kBlue};
    // The frames are drawn on request from their number, so the colours taken by reference have to
    // outlive both builds. Both builds use this one source, which leaves the method as the
    // difference between the two videos.
    const MenuFrames frames{3, [&](int k) {
                                QImage frame(64, 48, QImage::Format_RGB32);
                                frame.fill(colours[k]);
                                return frame;
                            }};
    // With the encoder left out, the output is the temporary AVI itself. It is kept as the measure
    // for the packets of the second build, whose own temporary file is removed.
    UseMethod(1, false, true);  // the temporary AVI itself, renamed
    ASSERT_TRUE(BuildAviFromFrames(Out("temporary.avi"), frames, 25, ""));
    UseMethod(0);
    ASSERT_TRUE(BuildAviFromFrames(Out("menu.avi"), frames, 25, AppPath() + "/tune.wav"));

    // Equal packets mean that the compressed data was copied. A second compression could give
    // frames that look alike but would change these bytes.
    EXPECT_EQ(StreamPackets(Out("menu.avi"), 0), StreamPackets(Out("temporary.avi"), 0));
    const auto avi = Video(Out("menu.avi"));
    ASSERT_TRUE(avi);
    ASSERT_EQ(avi->Info().streams, 2u);
    const AviStreamInfo& video = avi->StreamInfo(0);
    EXPECT_EQ(video.handler, "DIVX");
    EXPECT_EQ(video.length, 4u);
    EXPECT_EQ(video.rate / video.scale, 25u);
    EXPECT_EQ(video.frame.right, 64);
    EXPECT_EQ(video.frame.bottom, 48);
    EXPECT_EQ(avi->StreamInfo(1).type, "auds");
    const QList<QRgb> shown = FrameColours(Out("menu.avi"));
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(NearColour(shown[i], QList<QRgb>{kRed, kRed, kGreen, kBlue}[i])) << i;
    EXPECT_EQ(Leftovers(), QStringList({"tune.wav", "menu.avi", "temporary.avi"}));
}

TEST_F(MenuVideoBuildersTest, VirtualDubAloneEncodesThePictures) {
    UseMethod(0, true);
    EXPECT_TRUE(BuildAviFromPic(Out("still.avi"), Picture("menu.jpg"), 25, ""));
    auto avi = Video(Out("still.avi"));
    ASSERT_TRUE(avi);
    // The count is 25 * 5 = 125. The methods that go through the temporary AVI give 126 at the
    // same rate.
    EXPECT_EQ(avi->StreamInfo(0).length, 125u) << "one copy per frame, no doubled first frame";
    EXPECT_EQ(avi->StreamInfo(0).rate / avi->StreamInfo(0).scale, 25u);

    // VirtualDubMod is led through the pictures by the number in their names, so they are named as
    // a series that starts at 1.
    const QStringList series{Picture("VD1.jpg", kRed), Picture("VD2.jpg", kGreen), Picture("VD3.jpg", kBlue)};
    EXPECT_TRUE(BuildAviFromPics(Out("series.avi"), series, 29.97, ""));
    avi = Video(Out("series.avi"));
    ASSERT_TRUE(avi);
    EXPECT_EQ(avi->StreamInfo(0).length, 3u);
    // 1000000 / 29.97 is 33366.7, rounded to 33367: the rate is kept as the length of a frame in
    // millionths of a second.
    EXPECT_EQ(avi->StreamInfo(0).scale, 33367u);
    EXPECT_EQ(Leftovers(), QStringList({"series.avi", "still.avi"}));

    // A gap: VirtualDubMod reads the series to the first missing number.
    QFile::remove(series[1]);
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: The video " + Out("gap.avi") +
                            " has 1 frames instead of 3");
    EXPECT_FALSE(BuildAviFromPics(Out("gap.avi"), series, 25, ""));
}

// The side files a cli.exe leaves beside its input go, and the user's files of
// those names beside the video stay as they were: our cli.exe makes none, and
// one that does (a stand-in that runs ours and then makes them) writes none
// over a file that is there.
TEST_F(MenuVideoBuildersTest, CliReencodesWithoutSoundAndLeavesNoSideFile) {
    UseMethod(1);
    ASSERT_TRUE(MakeWavFixture(AppPath() + "/tune.wav", 1000));
    const QString leaving = AppPath() + "/leaving-cli";
    // The script hands its arguments to our cli.exe and passes on its failure. The second argument
    // is the input file, so the side files land in the folder of the temporary AVI. With set -C
    // the shell refuses to write over a file that exists, and the final exit 0 keeps such a
    // refusal from counting as a failed encoding.
    WriteTestProgram(leaving, "#!/bin/sh\n\"" + QByteArray(CLI_EXE) +
                                  "\" \"$@\" || exit\n"
                                  "set -C\n"
                                  "for side in vid-0.avi statistics.xml info-1.mdat; do\n"
                                  "  echo 'left by the encoder' >\"$(dirname \"$2\")/$side\" 2>/dev/null\n"
                                  "done\n"
                                  "exit 0\n");
    const QStringList sides{"vid-0.avi", "statistics.xml", "info-1.mdat"};
    const struct {
        const char* what;
        QString encoder;
        QStringList users;  // the side names the user's files bear
    } cases[] = {
        {"our encoder beside the user's files", CLI_EXE, sides},
        {"an encoder that leaves side files", leaving, {}},
        {"an encoder that leaves side files beside one of the user's", leaving, {"statistics.xml"}},
    };
    for (const auto& test : cases) {
        Settings().cliPath = test.encoder;
        // These files lie in the output folder under the very names the encoder uses for its side
        // files. A clean-up by name in that folder would take them away, and the content check
        // below would notice one that was overwritten.
        for (const QString& side : test.users) WriteTestFile(Out(side), "the user's");
        const QString output = Out("cli.avi");
        ASSERT_TRUE(BuildAviFromPic(output, Picture("menu.jpg"), 25, AppPath() + "/tune.wav")) << test.what;
        const auto avi = Video(output);
        ASSERT_TRUE(avi);
        // The sound passed in is a good one, so its absence comes from the method and not from the
        // input.
        EXPECT_EQ(avi->Info().streams, 1u) << "no sound";
        EXPECT_EQ(avi->StreamInfo(0).handler, "DIVX");
        EXPECT_EQ(avi->StreamInfo(0).length, 126u);
        // Both lists are sorted because the expected one is put together without regard to
        // folders. The script leaving-cli lies in the program folder from the start and is
        // therefore expected in every case, whichever encoder runs.
        QStringList left = Leftovers();
        left.sort();
        QStringList expected = QStringList{"cli.avi", "leaving-cli", "tune.wav"} + test.users;
        expected.sort();
        EXPECT_EQ(left, expected) << test.what;
        for (const QString& side : test.users) EXPECT_EQ(ReadTestFile(Out(side)), "the user's") << test.what;
        // The files go before the next case, whose own list may be shorter or empty.
        for (const QString& side : test.users) QFile::remove(Out(side));
    }
}

TEST_F(MenuVideoBuildersTest, VisibleCliRunsATwoLineBatchThatEndsWithAPause) {
    UseMethod(1, false, false, true);
    QByteArray batch;
    QString batchPath;
    // The start value differs from the expected one, so NormalFocus can only come from the
    // recorder being called.
    WindowStyle style = WindowStyle::Hidden;
    // The recorder takes the place of the real run. It reads the batch at once because the builder
    // removes it afterwards, and it has to produce the video itself, as the builder fails when
    // none appears.
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle runStyle) {
        style = runStyle;
        batchPath = SplitCommandLine(commandLine).value(0);
        batch = ReadTestFile(batchPath);
        // Run the batch's program line as the runner would.
        const QStringList line = SplitCommandLine(QString::fromUtf8(batch.split('\r').first()));
        RunResult result;
        result.ok = QProcess::execute(line.first(), line.mid(1)) == 0;
        return result;
    });
    const QString output = Out("dos.avi");
    ASSERT_TRUE(BuildAviFromPic(output, Picture("menu.jpg"), 2, ""));
    EXPECT_EQ(style, WindowStyle::NormalFocus);
    // The batch and the temporary AVI in the encoder's own folder in the work folder.
    const QString runFolder = QFileInfo(batchPath).path();
    // The folder's name ends in six characters that differ from run to run, so it is matched by a
    // pattern, with the fixed part escaped and the whole path anchored.
    EXPECT_TRUE(QRegularExpression(
                    QRegularExpression::anchoredPattern(
                        QRegularExpression::escape(AppPath() + "/tmp/cli.exe.orvelline.run-") + "[A-Za-z0-9]{6}"))
                    .match(runFolder)
                    .hasMatch())
        << runFolder.toStdString();
    EXPECT_EQ(QFileInfo(batchPath).fileName(), "__runcli__.bat");
    // Input and output both lie in the encoder's own folder, so cli.exe does not write to the
    // final path. For dos.avi the temporary video is dos.avi.avi.avi. The lines end in CR LF, as a
    // Windows batch file's do.
    EXPECT_EQ(QString::fromUtf8(batch), "\"" + QString(CLI_EXE) + "\" -i \"" + runFolder + "/dos.avi.avi.avi\" -o \"" +
                                            runFolder + "/dos.avi\" -q\r\npause\r\n");
    EXPECT_EQ(Leftovers(), QStringList{"dos.avi"});

    // Through our batch runner, whose pause is answered.
    SetRunAndWaitRecorder(nullptr);
    // With the recorder taken away the batch really runs, and its second line appears as a message
    // to be answered.
    Dialogs().ExpectMessage("Press any key to continue . . .");
    ASSERT_TRUE(BuildAviFromPic(output, Picture("menu.jpg"), 2, ""));
    EXPECT_EQ(Leftovers(), QStringList{"dos.avi"}) << "neither the batch nor its transcript stays";
}

TEST_F(MenuVideoBuildersTest, RenameNeedsNoEncoderAndAsksForNone) {
    UseMethod(1, false, true);
    // An empty path and a sound that does not exist would each be in the way of an encoding.
    // Neither matters here, as the temporary AVI is renamed and the sound is not read.
    Settings().cliPath = "";
    int runs = 0;
    SetRunAndWaitRecorder([&](const QString&, WindowStyle) {
        ++runs;
        return RunResult();
    });
    ASSERT_TRUE(BuildAviFromPic(Out("r.avi"), Picture("menu.jpg"), 25, AppPath() + "/none.wav"));
    // The video alone would not show that no program was started, so the recorder counts the runs.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Video(Out("r.avi"))->StreamInfo(0).length, 126u);
}

TEST_F(MenuVideoBuildersTest, AnEncoderPathThatNamesNoFileIsAskedFor) {
    const QString picture = Picture("menu.jpg");
    // Method, the dialog that asks, and the setting it fills.
    const struct {
        int method;
        const char* dialog;
        QString ProgramSettings::*path;
        const char* exe;
    } cases[] = {{0, "frmVirtualDubPath", &ProgramSettings::virtualDubPath, VIRTUALDUBMOD_EXE},
                 {1, "frmCliPath", &ProgramSettings::cliPath, CLI_EXE}};
    for (const auto& test : cases) {
        UseMethod(test.method);
        // A folder, or a file that is gone.
        Settings().*test.path = test.method == 0 ? AppPath() : AppPath() + "/gone/tool.exe";
        // Cancelling ends the build with false before a temporary file is made. The second round
        // enters a good path and confirms it; the same call then goes on to the end, and the
        // setting holds the new path.
        Dialogs().ExpectWindow(test.dialog,
                               [](QDialog& window) { static_cast<ToolPathDialog&>(window).CancelButton->click(); });
        EXPECT_FALSE(BuildAviFromPic(Out("t.avi"), picture, 25, ""));
        EXPECT_TRUE(Leftovers().isEmpty()) << "nothing written";

        Dialogs().ExpectWindow(test.dialog, [&](QDialog& window) {
            auto& dialog = static_cast<ToolPathDialog&>(window);
            dialog.Text1->setText(test.exe);
            dialog.OKButton->click();
        });
        EXPECT_TRUE(BuildAviFromPic(Out("t.avi"), picture, 25, ""));
        EXPECT_EQ(Settings().*test.path, test.exe);
        // The output and the settings file are removed so that the next row again starts with
        // nothing for Leftovers to find.
        QFile::remove(Out("t.avi"));
        QFile::remove(SettingsFilePath());
    }
}

TEST_F(MenuVideoBuildersTest, AnEmptyEncoderPathStandsForTheProgramFoldersCopy) {
    UseMethod(0);
    // An empty path is not asked for, unlike one that names no file: it leads to VirtualDubMod.exe
    // beside the program. QFile::copy keeps the permissions, so the copy can be run.
    Settings().virtualDubPath = "";
    ASSERT_TRUE(QFile::copy(VIRTUALDUBMOD_EXE, AppPath() + "/VirtualDubMod.exe"));
    EXPECT_TRUE(BuildAviFromPic(Out("d.avi"), Picture("menu.jpg"), 25, ""));
    EXPECT_TRUE(QFile::exists(Out("d.avi")));
}

TEST_F(MenuVideoBuildersTest, AnEncoderThatFailsOrMakesNothingIsAFailure) {
    const QString picture = Picture("menu.jpg");
    UseMethod(1);
    Settings().cliPath = "/bin/false";
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: /bin/false ended with exit code 1");
    EXPECT_FALSE(BuildAviFromPic(Out("f.avi"), picture, 25, ""));
    // ExpectMessage is content with a part of the text, as other tests here use it. The whole text
    // is compared to show that no number follows it.
    EXPECT_EQ(Dialogs().Shown().last().text,
              "An error occurred whilst creating the AVI: /bin/false ended with exit code 1")
        << "what failed, without an internal number";

    // /bin/true ends with exit code 0 and writes nothing, so success of the program is not enough:
    // the builder also looks for the video.
    Settings().cliPath = "/bin/true";
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: The encoder made no video " + Out("f.avi"));
    EXPECT_FALSE(BuildAviFromPic(Out("f.avi"), picture, 25, ""));
}

// An encoder that a signal to end stops as the session ends, the program's
// own end with it, is interrupted, not failed: whichever way it runs, the
// builder tells nothing, neither in a box nor to its caller. The same signal
// sent to the encoder alone, from outside, fails it: told as the builder tells
// a failure, naming the encoder and the signal. Either way no file is left and
// an earlier output is as it was.
TEST_F(MenuVideoBuildersTest, AnEncoderStoppedByASignalToEndFailsUnlessTheSessionEnds) {
    const QString picture = Picture("menu.jpg");
    QDir(AppPath()).mkpath("tools");
    const QString stopped = AppPath() + "/tools/stopped.sh";
    // The script sends SIGTERM to its own shell, so it ends by a signal and not with an exit code.
    WriteTestProgram(stopped, "#!/bin/sh\nkill -TERM $$\n");
    Settings().virtualDubPath = Settings().cliPath = stopped;
    const QString failed = "An error occurred whilst creating the AVI: " + stopped +
                           " was ended from outside the program by SIGTERM (" + SignalWords(SIGTERM) + ")";
    const struct {
        const char* way;
        int method;
        bool visibleCli;
    } ways[] = {{"VirtualDubMod", 0, false}, {"cli.exe", 1, false}, {"cli.exe in its visible batch", 1, true}};
    const QByteArray earlier = "an earlier menu video";
    for (const auto& way : ways) {
        for (const bool sessionEnds : {true, false}) {
            for (const bool toldToTheCaller : {false, true}) {
                SCOPED_TRACE(std::string(way.way) + (sessionEnds ? ", the session ends" : ", from outside") +
                             (toldToTheCaller ? ", to a caller" : ", in a box"));
                WriteTestFile(Out("menu.avi"), earlier);
                UseMethod(way.method, false, false, way.visibleCli);
                // SIGTERM raised in this process goes to the empty handler while this object
                // lives. Without it the signal would end the test program. A new one is made for
                // each pass, so a signal of the pass before does not count.
                const EndSignals ends([](int) {});
                // This is where the end of the session is played: the hook raises SIGTERM in the
                // test process, so the program is told to end as its encoder was. In the other
                // case it does nothing, and the encoder's signal stands alone.
                BatchJob::SetSignalGraceForTests([sessionEnds] {
                    if (sessionEnds) std::raise(SIGTERM);
                });
                // The list of shown boxes grows over all passes, so the number before the build is
                // needed to tell whether this one added a box.
                const qsizetype boxes = Dialogs().Shown().size();
                const bool boxed = !sessionEnds && !toldToTheCaller;
                if (boxed) Dialogs().ExpectMessage(failed);
                QString failure;
                // With a string to fill, the builder puts the failure there and shows no box. Of
                // the four combinations one gives a box, one fills the string, and the two where
                // the session ends give neither, though the call returns false in all of them.
                EXPECT_FALSE(BuildAviFromPic(Out("menu.avi"), picture, 25, "", toldToTheCaller ? &failure : nullptr));
                EXPECT_EQ(failure, sessionEnds || !toldToTheCaller ? QString() : failed);
                ASSERT_EQ(Dialogs().Shown().size(), boxes + (boxed ? 1 : 0));
                if (boxed) { EXPECT_EQ(Dialogs().Shown().last().text, failed); }
                EXPECT_EQ(Leftovers(), QStringList{"menu.avi"});
                EXPECT_EQ(ReadTestFile(Out("menu.avi")), earlier);
            }
        }
    }
}

// Whatever fails, neither the temporary video nor a script, batch or picture
// copy of an encoder stays, nor an encoder's folder, and an earlier output is
// as it was.
// A full disk is told with the file and the system's reason.
TEST_F(MenuVideoBuildersTest, AFailedEncodingLeavesNoTemporaryFile) {
    const QString picture = Picture("menu.jpg");
    // The picture doubles as the sound. It exists and can be read, so the failure comes from
    // VirtualDubMod itself and not from a check made before it runs.
    const QString noSound = picture;  // VirtualDubMod fails on a sound without audio
    const struct {
        const char* what;
        int method;
        bool onlyVD;
        bool visibleCli;
        QString sound;
        rlim_t diskRoom;  // bytes a file may grow to, 0 for no limit
        bool renameOnly = false;
    } cases[] = {
        {"VirtualDubMod fails", 0, false, false, noSound, 0},
        {"VirtualDubMod alone fails", 0, true, false, noSound, 0},
        {"cli.exe fails", 1, false, false, "", 0},
        {"cli.exe fails in its visible batch", 1, false, true, "", 0},
        {"the disk fills while the temporary video is written", 0, false, false, "", 4096},
        {"the disk fills before the temporary video would be renamed", 1, false, false, "", 4096, true},
    };
    // This concerns the cli.exe rows. In the last row it is not run: there the temporary video
    // already fails to be written.
    Settings().cliPath = "/bin/false";
    const QByteArray earlier = "an earlier menu video";
    for (const auto& test : cases) {
        WriteTestFile(Out("menu.avi"), earlier);
        UseMethod(test.method, test.onlyVD, test.renameOnly, test.visibleCli);
        const QString told = "An error occurred whilst creating the AVI: ";
        // The reasons differ from row to row, so only the common beginning is expected here; the
        // rows with a full disk are examined more closely below.
        Dialogs().ExpectMessage(told);
        {
            // The limit holds for the inner block alone. It has to be lifted before the checks and
            // before the next case, which writes files of its own. 4096 bytes are less than the
            // temporary video needs, so the write ends with EFBIG.
            const std::optional<FileSizeLimit> room =
                test.diskRoom ? std::make_optional<FileSizeLimit>(test.diskRoom) : std::nullopt;
            EXPECT_FALSE(BuildAviFromPic(Out("menu.avi"), picture, 25, test.sound)) << test.what;
        }
        if (test.diskRoom) {
            // Beside the output where it is renamed to it, else in the encoder's folder.
            const QString text = Dialogs().Shown().last().text;
            // The place depends on what follows. A file to be renamed lies beside the output, so
            // its path starts with "menu.avi."; one that an encoder will read lies in that
            // encoder's folder. The part that changes from run to run is left open, and the text
            // is checked from both ends.
            const QString temporary =
                test.renameOnly ? Out("menu.avi.") : AppPath() + "/tmp/VirtualDubMod.exe.orvelline.run-";
            EXPECT_TRUE(text.startsWith(told + "Can not write file " + temporary) &&
                        text.endsWith(".avi.avi: " + SystemErrorText(EFBIG)))
                << test.what << ": " << text.toStdString();
        }
        EXPECT_EQ(Leftovers(), QStringList{"menu.avi"}) << test.what;
        EXPECT_EQ(ReadTestFile(Out("menu.avi")), earlier) << test.what;
    }
}

TEST_F(MenuVideoBuildersTest, BadInputIsToldAndWritesNothing) {
    UseMethod(0);
    const QString picture = Picture("menu.jpg");
    // A missing picture of a still video has a message of its own, without the beginning that the
    // other failures share.
    Dialogs().ExpectMessage("Image not found");
    EXPECT_FALSE(BuildAviFromPic(Out("a.avi"), AppPath() + "/none.jpg", 25, ""));

    // The paths are put between double quotes for the encoder, so a quote within one would end it
    // early. Both builders refuse it, here in the output path, and below a line break in the path
    // of the sound.
    Dialogs().ExpectMessage(
        "An error occurred whilst creating the AVI: A path holds a double quote or a control "
        "character: " +
        Out("a\"b.avi"));
    EXPECT_FALSE(BuildAviFromPic(Out("a\"b.avi"), picture, 25, ""));
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: A path holds a double quote");
    EXPECT_FALSE(BuildAviFromPics(Out("n.avi"), {picture}, 25, AppPath() + "/t\nx.wav"));

    WriteTestFile(AppPath() + "/pics/broken.jpg", "no picture");
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: ");
    EXPECT_FALSE(BuildAviFromPic(Out("a.avi"), AppPath() + "/pics/broken.jpg", 25, ""));
    // The still builder puts the number on a line of its own after the reason. The sequence
    // builder below is given a missing picture and tells the reason alone.
    EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("\r\n481")) << "the still builder adds the number";

    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: ");
    EXPECT_FALSE(BuildAviFromPics(Out("a.avi"), {picture, AppPath() + "/none.jpg"}, 25, ""));
    EXPECT_FALSE(Dialogs().Shown().last().text.contains("\r\n")) << "the sequence builder gives no number";

    // The message joins the exit code with the line the encoder itself wrote, so the user learns
    // which sound was refused and why.
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: " + QString(VIRTUALDUBMOD_EXE) +
                            " ended with exit code 1: VirtualDubMod.exe: line 11: cannot read sound " + picture +
                            ": it has no audio stream");
    EXPECT_FALSE(BuildAviFromPic(Out("sound.avi"), picture, 25, picture)) << "a sound without audio";
    // The search takes in *.part as well, so a half-written output would also be found. The filter
    // keeps it to the files of this last build.
    EXPECT_TRUE(QDir(AppPath() + "/out").entryList({"*.avi", "*.part"}, QDir::Files).filter("sound").isEmpty());
}

TEST_F(MenuVideoBuildersTest, AHugePictureIsRefusedAtOnce) {
    UseMethod(0);
    const QString picture = AppPath() + "/pics/huge.jpg";
    QDir().mkpath(AppPath() + "/pics");
    // The bytes come from a set made to pass the size ceiling. The reason after the path is left
    // open here; the test of damaged pictures compares it in full.
    WriteTestFile(picture, PicturesPastTheCeiling().back().bytes);
    Dialogs().ExpectMessage("An error occurred whilst creating the AVI: Can not read the picture " + picture + ": ");
    EXPECT_FALSE(BuildAviFromPic(Out("h.avi"), picture, 25, ""));
    EXPECT_TRUE(Leftovers().isEmpty());
}

// The builders read each picture as the new-menu dialog's preview does: one cut
// short, damaged inside or past the ceiling is refused with what is wrong and the number of an
// invalid picture, and nothing is made.
TEST_F(MenuVideoBuildersTest, APictureNotWholeIsRefusedWithWhy) {
    UseMethod(0);
    std::vector<DamagedPicture> pictures = DamagedPictures();
    pictures.push_back({"a GIF cut short", CutShortGif(), "The GIF file ends before its picture does"});
    // The list is a temporary that lives as long as the loop, so its entries can be moved out of
    // it, which spares a copy of the picture data.
    for (DamagedPicture& large : PicturesPastTheCeiling()) pictures.push_back(std::move(large));
    // Each picture is written under this one name, the GIF among them. Its expected reason speaks
    // of a GIF file, so the format is found from the content and not from the extension.
    const QString path = AppPath() + "/pics/damaged.jpg";
    QDir().mkpath(AppPath() + "/pics");
    for (const DamagedPicture& damaged : pictures) {
        SCOPED_TRACE(damaged.what);
        WriteTestFile(path, damaged.bytes);
        const QString told = "An error occurred whilst creating the AVI: Can not read the picture " + path + ": " +
                             damaged.why + "\r\n481";
        Dialogs().ExpectMessage(told);
        EXPECT_FALSE(BuildAviFromPic(Out("d.avi"), path, 25, ""));
        Dialogs().VerifyAllShown();
        ASSERT_FALSE(Dialogs().Shown().isEmpty());
        // The message is compared in full, with the number at its end, because an expected message
        // may be just a part of the one shown.
        EXPECT_EQ(Dialogs().Shown().last().text, told);
    }
    EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(MenuVideoBuildersTest, StepBoxesInTheirOrder) {
    // With this setting each step of a build shows a box. The rate of 2 appears in "FPS 2", and
    // the last two steps belong to method 1 when it runs cli.exe.
    Settings().ShowDebugMessage = true;
    UseMethod(1);
    for (const char* step :
         {"Before create avi", "After create", "After load", "Before stream create", "Before AVI open",
          "Before AVI stream", "Before AVI compressed stream", "Before AVI add frame", "After AVI add frame", "FPS 2",
          "After stream close", "Before involving cli.exe", "After involving cli.exe"})
        Dialogs().ExpectMessage(step);
    EXPECT_TRUE(BuildAviFromPic(Out("s.avi"), Picture("menu.jpg"), 2, ""));
    // The loop runs over all boxes shown, so a step with another title would be noticed whatever
    // its place.
    for (const DialogRequest& request : Dialogs().Shown()) EXPECT_EQ(request.title, "Orvelline");
}
