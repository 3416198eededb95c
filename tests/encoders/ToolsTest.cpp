/*
 * Tests the two encoder programs from their arguments to the exit code, the messages and the
 * output file. Cli calls the encoder's code within the test process, while RunTool starts a built
 * program in the test folder. Small movies and pictures are made as input, and the output is read
 * back with AviFile or compared as bytes. Several tests put an earlier output in place first,
 * because a failed run must keep it and leave no .part file. The exit codes checked are 0 for
 * success, 1 for a failed run and 2 for a refused command line.
 */
#include "CliCommand.h"
#include "platform/avifile.h"
#include "platform/ffmpeg.h"
#include "support/FileFaults.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/MenuFixtures.h"
#include "support/OutputPlaces.h"
#include "support/SystemWords.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"
#include "VirtualDubMod.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <sstream>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a built tool as the program does: its own process, arguments as a list;
// with a file-size limit, started as from a shell under it (StartAsFromAShell).
// A run the system ends has the exit code -1.
ToolRun RunTool(const QString& program, const QStringList& arguments,
                std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    QProcess process;
    // Relative names in the arguments, such as in.avi, are looked up by the new process from this
    // folder, not from the one the tests were started in.
    process.setWorkingDirectory(TestProgramFolder());
    // Has to come before start, since it decides how the process is launched.
    StartAsFromAShell(process, fileSizeLimit);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    // QProcess gives a meaningful exitCode() only after a normal exit, so the exit status is asked
    // first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Runs in the test's own process, so settings such as SetFfmpegLibrariesForTests reach the
// encoder, which they would not in a separate program. No working folder is set here, so real
// files are passed by full path. The normal output is dropped; the error text is handed over only
// if err is given.
int Cli(const QStringList& arguments, std::string* err = nullptr) {
    std::ostringstream out;
    std::ostringstream errors;
    const int code = RunCli(arguments, out, errors);
    if (err) *err = errors.str();
    return code;
}

}  // namespace

TEST(CliExe, ReencodesAsDivXKeepingSizeFramesAndRateWithoutSoundOrSideFiles) {
    MediaFixture fixture;
    fixture.frames = 10;
    fixture.width = 48;
    fixture.height = 32;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi.avi"), fixture));

    EXPECT_EQ(Cli({"-i", ProgramFilePath("in.avi.avi"), "-o", ProgramFilePath("in.avi"), "-q"}), 0);

    QString error;
    const auto avi = AviFile::Open(ProgramFilePath("in.avi"), &error);
    ASSERT_TRUE(avi) << error.toStdString();
    ASSERT_EQ(avi->Info().streams, 1u) << "no sound";
    const AviStreamInfo& video = avi->StreamInfo(0);
    EXPECT_EQ(video.handler, "DIVX");
    // A whole-number division: 25/1 and 50/2 pass alike, as the terms themselves do not matter.
    EXPECT_EQ(video.rate / video.scale, 25u);
    EXPECT_EQ(video.length, 10u);
    EXPECT_EQ(video.frame.right, 48);
    EXPECT_EQ(video.frame.bottom, 32);
    // The search starts at frame 0 and must stop there: the first frame has to be a key frame for
    // decoding to begin with it.
    EXPECT_EQ(avi->FindKeyFrame(0, 0, AviSearch::NextKey), 0);
    // The whole folder is compared, so a log or part file left beside the two movies would fail
    // the test.
    EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files), QStringList({"in.avi", "in.avi.avi"}));
}

TEST(CliExe, RefusesCommandLinesItDoesNotTake) {
    // None of these movies is made. The code must still be 2, for the arguments, and not the 1 of
    // a run that cannot read its input.
    const struct {
        QStringList arguments;
        std::string problem;
    } cases[] = {
        {{}, "both -i and -o are needed"},
        {{"-i", "a.avi", "-q"}, "both -i and -o are needed"},
        {{"-i", "a.avi", "-o"}, "-o needs a file"},
        {{"-i", "a.avi", "-o", "b.avi", "-x"}, "unknown argument -x"},
    };
    for (const auto& test : cases) {
        std::string err;
        EXPECT_EQ(Cli(test.arguments, &err), 2);
        EXPECT_EQ(err, "cli.exe: " + test.problem + "\nusage: cli.exe -i IN -o OUT [-q]\n");
    }
}

TEST(CliExe, RunsAsItsOwnProgramAndSaysWhyItFailed) {
    MediaFixture fixture;
    fixture.frames = 3;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));
    const ToolRun done = RunTool(CLI_EXE, {"-i", "in.avi", "-o", "out.avi"});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    // Only the end is compared, as progress reports may come before it. The size is the fixture's
    // own, since only its frame count was set.
    EXPECT_TRUE(done.out.endsWith("status=ok\nprogress=end\ncli.exe: 3 frames of 64x48 written to out.avi\n"))
        << done.out.toStdString();

    // With -q a failed run still gives its reason twice: on the error output, and as status and
    // reason lines on the normal output, closed by progress=end.
    const ToolRun failed = RunTool(CLI_EXE, {"-i", "missing.avi", "-o", "out2.avi", "-q"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "cli.exe: cannot read missing.avi: No such file or directory\n");
    EXPECT_TRUE(
        failed.out.endsWith("status=failed\nreason=cannot read missing.avi: No such file or directory\n"
                            "progress=end\n"));
    EXPECT_FALSE(QFile::exists(ProgramFilePath("out2.avi")));
}

// Without FFmpeg's libraries the encoder says what is missing and fails,
// leaving the output as it was.
TEST(CliExe, WithoutFfmpegSaysWhatIsMissingAndLeavesTheOutputAsItWas) {
    MediaFixture fixture;
    fixture.frames = 3;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));
    WriteTestFile(ProgramFilePath("out.avi"), "old");
    SetFfmpegMissingNotice({});  // the encoder's own process tells no user
    // Puts a library name that cannot be found in place of the real ones, so loading fails even on
    // a system that has FFmpeg. It must be set before Cli runs.
    SetFfmpegLibrariesForTests({"libavformat-missing.so"});
    std::string err;
    EXPECT_EQ(Cli({"-i", ProgramFilePath("in.avi"), "-o", ProgramFilePath("out.avi")}, &err), 1);
    // WhyNotLoaded supplies the reason because the loader's wording differs between systems.
    EXPECT_EQ(QString::fromStdString(err),
              "cli.exe: cannot load FFmpeg: " + WhyNotLoaded("libavformat-missing.so") + "\n");
    EXPECT_EQ(ReadTestFile(ProgramFilePath("out.avi")), "old");
    EXPECT_TRUE(QDir(TestProgramFolder()).entryList({"*.part"}, QDir::Files).isEmpty());
}

// Both encoder programs, started under a file-size limit their video does not
// keep to, fail with the system's reason instead of being ended by the system,
// leave no file of their own and the earlier output as it was.
TEST(EncoderPrograms, PastTheFileSizeLimitFailWithTheReasonAndKeepTheEarlierOutput) {
    MediaFixture fixture;
    fixture.frames = 10;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("VD1.bmp"), 64, 48, qRgb(10, 200, 10)));
    // Shows the one picture for 40000 microseconds, which is 1000000 / 40000 = 25 frames a second.
    WriteTestFile(ProgramFilePath("s.vcf"),
                  "VirtualDub.Open(\"VD1.bmp\",0,0);\r\n"
                  "VirtualDub.video.SetFrameRate(40000,1);\r\n"
                  "VirtualDub.video.SetCompression(0x78766964,0,10000,0);\r\n"
                  "VirtualDub.SaveAVI(\"" +
                      ProgramFilePath("out.avi").toUtf8() + "\");\r\n");
    const struct {
        const char* program;
        QStringList arguments;
    } programs[] = {
        {CLI_EXE, {"-i", "in.avi", "-o", "out.avi"}},
        {VIRTUALDUBMOD_EXE, {"-s" + ProgramFilePath("s.vcf"), "/x"}},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.program);
        // Written again for each program, so the check below does not depend on what the run
        // before left.
        WriteTestFile(ProgramFilePath("out.avi"), "an earlier video");
        // The limit has to stay below the size of both videos, or no write would fail. Unless a
        // program deals with it, the signal sent for passing the limit ends the process, and
        // RunTool would return -1 here instead of 1.
        const ToolRun run = RunTool(p.program, p.arguments, 1000);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("cannot write output: ") && run.err.contains(": File too large"))
            << run.err.toStdString();
        EXPECT_EQ(ReadTestFile(ProgramFilePath("out.avi")), "an earlier video");
        EXPECT_EQ(QDir(TestProgramFolder()).entryList({"*.part"}, QDir::Files), QStringList());
    }
}

// A movie whose stream declares a rate that FFmpeg cannot hold (its time base
// takes neither term past 2147483647): both encoder programs name the movie and
// its rate, and leave the output as it was.
TEST(EncoderPrograms, AMovieOfAnImpossibleRateIsRefusedByNameAndRate) {
    MediaFixture fixture;
    fixture.frames = 3;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("video.avi"), fixture));
    // From the "strh" tag, 8 bytes skip the tag and the chunk's size, and 24 more lead to the
    // stream's rate; its scale lies at 20. 0xFFFFFFFF reads as 4294967295, above the 2147483647 a
    // time base can hold.
    ASSERT_TRUE(PatchFileUint32(ProgramFilePath("video.avi"), FindInFile(ProgramFilePath("video.avi"), "strh") + 8 + 24,
                                0xFFFFFFFF));
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("sound.avi"), fixture));
    // Index 1 finds the second "strh", the sound's. Here the scale is overwritten and the rate of
    // 125 stays, which gives 125/4294967295. The video's header is untouched, so the refusal must
    // come from the sound.
    ASSERT_TRUE(PatchFileUint32(ProgramFilePath("sound.avi"),
                                FindInFile(ProgramFilePath("sound.avi"), "strh", 1) + 8 + 20, 0xFFFFFFFF));
    const auto script = [](const QByteArray& movie) {
        WriteTestFile(ProgramFilePath(movie + ".vcf"), "VirtualDub.Open(\"" + movie +
                                                           ".avi\",0,0);\r\nVirtualDub.SaveAVI(\"" +
                                                           ProgramFilePath("out.avi").toUtf8() + "\");\r\n");
        return "-s" + ProgramFilePath(movie + ".vcf");
    };
    const struct {
        const char* program;
        QStringList arguments;
        QString err;
    } runs[] = {
        {CLI_EXE,
         {"-i", "video.avi", "-o", "out.avi"},
         "cli.exe: cannot read video.avi: its video stream declares the impossible rate 4294967295/1\n"},
        {VIRTUALDUBMOD_EXE,
         {script("video"), "/x"},
         "VirtualDubMod.exe: line 2: cannot read video.avi: its video stream declares the impossible rate "
         "4294967295/1\n"},
        {VIRTUALDUBMOD_EXE,
         {script("sound"), "/x"},
         "VirtualDubMod.exe: line 2: cannot read sound sound.avi: its audio stream declares the impossible rate "
         "125/4294967295\n"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments.join(' ').toStdString());
        WriteTestFile(ProgramFilePath("out.avi"), "an earlier video");
        const ToolRun refused = RunTool(run.program, run.arguments);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.endsWith(run.err)) << refused.err.toStdString();  // after what FFmpeg says of it
        EXPECT_EQ(ReadTestFile(ProgramFilePath("out.avi")), "an earlier video");
        EXPECT_EQ(QDir(TestProgramFolder()).entryList({"*.part"}, QDir::Files), QStringList());
    }
}

// An output named through a linked folder and "..", which lead onto another
// file system, and one of a name as long as a name may be but for a few bytes:
// the encoder program makes each where the system puts it, and a run killed at
// its end leaves its part there, for the next run's sweep.
TEST(CliExe, MakesItsOutputWhereTheSystemPutsItWhateverItsName) {
    MediaFixture fixture;
    fixture.frames = 3;
    ASSERT_TRUE(MakeAviFixture(ProgramFilePath("in.avi"), fixture));
    ExpectOutputsWhereTheSystemPutsThem(
        TestProgramFolder(),
        [](const QString& output) {
            const ToolRun run = RunTool(CLI_EXE, {"-i", "in.avi", "-o", output});
            EXPECT_EQ(run.err, "");
            return run.exitCode == 0;
        },
        [](const QString& output) {
            // Needs a child process: a seccomp filter cannot be taken off again, and the kill
            // would otherwise end the tests themselves. The child dies at the rename that would
            // give the finished part its final name, so the part stays behind.
            const int killed = StatusOfChild([&] {
                // 77 stands for a filter that could not be set. It is a normal exit, so the
                // WIFSIGNALED check below fails and prints the status.
                return StopAtRename(SECCOMP_RET_KILL_PROCESS) ? Cli({"-i", ProgramFilePath("in.avi"), "-o", output})
                                                              : 77;
            });
            EXPECT_TRUE(WIFSIGNALED(killed)) << killed;
        });
}

TEST(VirtualDubModExe, RunsAScriptGivenAsOneArgumentAndEnds) {
    ASSERT_TRUE(QDir().mkpath(ProgramFilePath("a b")));
    ASSERT_TRUE(MakePictureFixture(ProgramFilePath("a b/VD1.bmp"), 32, 32, qRgb(10, 200, 10)));
    WriteTestFile(ProgramFilePath("a b/s.vcf"),
                  "VirtualDub.Open(\"VD1.bmp\",0,0);\r\n"
                  "VirtualDub.video.SetFrameRate(41708,1);\r\n"
                  "VirtualDub.video.SetCompression(0x78766964,0,10000,0);\r\n"
                  "VirtualDub.SaveAVI(\"" +
                      ProgramFilePath("a b/out.avi").toUtf8() + "\");\r\n");
    // RunTool would start the program in the test folder; this run starts in "a b", where the
    // script's relative VD1.bmp lies. The space also shows that the script's path arrives as one
    // argument.
    QProcess process;
    process.setWorkingDirectory(ProgramFilePath("a b"));
    process.start(VIRTUALDUBMOD_EXE, {"-s" + ProgramFilePath("a b/s.vcf"), "/x"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto avi = AviFile::Open(ProgramFilePath("a b/out.avi"));
    ASSERT_TRUE(avi);
    // Both terms are divided by 4: 41708 / 4 = 10427 and 1000000 / 4 = 250000, about 23.976 frames
    // a second.
    EXPECT_EQ(avi->StreamInfo(0).scale, 10427u) << "41708/1000000 in its lowest terms";
    EXPECT_EQ(avi->StreamInfo(0).rate, 250000u);

    const ToolRun missing = RunTool(VIRTUALDUBMOD_EXE, {"-s" + ProgramFilePath("none.vcf"), "/x"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("VirtualDubMod.exe: cannot read " + ProgramFilePath("none.vcf")))
        << missing.err.toStdString();

    WriteTestFile(ProgramFilePath("bad.vcf"), "VirtualDub.Open(\"x.avi\",0,0);\r\nVirtualDub.Save(\"y.avi\");\r\n");
    const ToolRun bad = RunTool(VIRTUALDUBMOD_EXE, {"-s" + ProgramFilePath("bad.vcf"), "/x"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "VirtualDubMod.exe: line 2: unknown call VirtualDub.Save\n");

    // In turn: no script, -s parted from its file, and /y in place of /x. No x.vcf exists either,
    // but the code must be 2 with the usage, not the 1 of a script that cannot be read.
    for (const QStringList& arguments : {QStringList{"/x"}, QStringList{"-s", "x.vcf"}, QStringList{"-sx.vcf", "/y"}}) {
        const ToolRun refused = RunTool(VIRTUALDUBMOD_EXE, arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(refused.err.endsWith("usage: VirtualDubMod.exe -s<script> /x\n"));
    }
}
