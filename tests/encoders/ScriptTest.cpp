/*
 * Tests how VirtualDubMod scripts are read and carried out, inside the test's own process.
 * ParseScript turns the text into a list of calls, each with its name, arguments and line, and
 * RunScript works through that list or gives a reason for refusing. Parsing is tested alone first,
 * then the refusals of RunScript, and last the video packets that a whole script writes.
 */
#include "platform/progresswriter.h"
#include "Script.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/TestWindows.h"
#include "VirtualDubMod.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// A text that does not parse is recorded as a failure but gives an empty list, so a caller must
// check the size before it indexes the result.
QList<ScriptCall> Parsed(const QByteArray& text) {
    QString problem;
    const std::optional<QList<ScriptCall>> calls = ParseScript(text, problem);
    EXPECT_TRUE(calls) << problem.toStdString();
    return calls.value_or(QList<ScriptCall>());
}

// Returns the reason RunScript gives for refusing. The text itself must parse, or Parsed fails the
// test and RunScript gets an empty list.
QString RunProblem(const QByteArray& text) {
    std::ostringstream out;
    Progress progress(out);
    QString reason;
    EXPECT_FALSE(RunScript(Parsed(text), progress, reason));
    return reason;
}

}  // namespace

TEST(VirtualDubModScript, ReadsCallsWithTextsAndNumbers) {
    const QList<ScriptCall> calls = Parsed(
        "VirtualDub.Open(\"C:\\\\menus\\\\a b.avi\",0,0);\r\n"
        "VirtualDub.stream[0].SetSource(\"/s/\\\\\\\\x.wav\",0x00000203);\r\n"
        "\r\n"
        "  VirtualDub.video.SetIVTC(0, 0, -1, 0) ;\r\n"
        "VirtualDub.video.SetCompression();VirtualDub.subset.Delete();\n");
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[0].name, "VirtualDub.Open");
    EXPECT_EQ(calls[0].arguments, (QList<ScriptValue>{QString("C:\\menus\\a b.avi"), int64_t(0), int64_t(0)}));
    EXPECT_EQ(calls[1].name, "VirtualDub.stream[0].SetSource");
    // Eight backslashes in the literal above are four in the script, and parsing halves them to
    // two.
    EXPECT_EQ(calls[1].arguments, (QList<ScriptValue>{QString("/s/\\\\x.wav"), int64_t(0x203)}));
    EXPECT_EQ(calls[2].line, 4);
    EXPECT_EQ(calls[2].arguments, (QList<ScriptValue>{int64_t(0), int64_t(0), int64_t(-1), int64_t(0)}));
    EXPECT_TRUE(calls[3].arguments.isEmpty());
    EXPECT_EQ(calls[4].line, 5);
}

TEST(VirtualDubModScript, RefusesTextThatIsNoListOfCalls) {
    const struct {
        QByteArray text;
        QString problem;
    } cases[] = {
        {"VirtualDub.Open(\"a.avi\",0,0)\r\nVirtualDub.SaveAVI(\"b.avi\");", "line 2: \";\" was expected"},
        {"VirtualDub.Open(\"a.avi,0,0);", "line 1: a text has no closing quote"},
        {"\nVirtualDub.Open(\"C:\\a.avi\",0,0);", "line 2: a \\ in a text must be doubled"},
        {"VirtualDub.video.SetFrameRate(40x00,1);", "line 1: not a number: 40x00"},
        {"VirtualDub.video.SetMode(,1);", "line 1: a value was expected"},
        {"(1);", "line 1: a call was expected"},
        {"VirtualDub.subset.Delete;", "line 1: \"(\" was expected"},
    };
    for (const auto& test : cases) {
        QString problem;
        EXPECT_FALSE(ParseScript(test.text, problem)) << test.text.toStdString();
        EXPECT_EQ(problem, test.problem);
    }
}

TEST(VirtualDubModScript, RefusesCallsItDoesNotTake) {
    EXPECT_EQ(RunProblem("VirtualDub.Open(\"a.avi\",0,0);\nVirtualDub.Close();"),
              "line 2: unknown call VirtualDub.Close");
    EXPECT_EQ(RunProblem("VirtualDub.Open(1,0,0);"), "line 1: VirtualDub.Open does not take these arguments");
    EXPECT_EQ(RunProblem("VirtualDub.video.SetFrameRate(40000,2);"),
              "line 1: only SetFrameRate(0,1) and SetFrameRate(microseconds,1) are taken");
    // This code has the four bytes of the accepted 0x78766964 in reverse order, so the order
    // matters.
    EXPECT_EQ(RunProblem("VirtualDub.video.SetCompression(0x64697678,0,10000,0);"),
              "line 1: no compressor 0x64697678: only DivX (0x78766964)");
    EXPECT_EQ(RunProblem("VirtualDub.SaveAVI(\"b.avi\");"), "line 1: SaveAVI before Open");
}

TEST(VirtualDubModScript, ModeZeroCopiesTheVideoAndOtherModesCompressItAgain) {
    const QString folder = TestProgramFolder();
    MediaFixture fixture;
    fixture.frames = 6;
    ASSERT_TRUE(MakeAviFixture(folder + "/in.avi", fixture));
    const std::vector<QByteArray> source = StreamPackets(folder + "/in.avi", 0);
    // The last case leaves SetMode out, and must compress again just as mode 3 does.
    const struct {
        QByteArray mode;
        bool copied;
    } cases[] = {{"VirtualDub.video.SetMode(0);", true}, {"VirtualDub.video.SetMode(3);", false}, {"", false}};
    for (const auto& test : cases) {
        const QByteArray script = "VirtualDub.Open(\"" + folder.toUtf8() + "/in.avi\",0,0);" + test.mode +
                                  "VirtualDub.video.SetCompression();VirtualDub.SaveAVI(\"" + folder.toUtf8() +
                                  "/out.avi\");";
        std::ostringstream out;
        Progress progress(out);
        QString reason;
        ASSERT_TRUE(RunScript(Parsed(script), progress, reason)) << reason.toStdString();
        const std::vector<QByteArray> written = StreamPackets(folder + "/out.avi", 0);
        // Compressing again keeps one packet for each source packet, so the count cannot tell the
        // cases apart; only the comparison of the bytes does.
        EXPECT_EQ(written.size(), source.size()) << test.mode.toStdString();
        EXPECT_EQ(written == source, test.copied) << test.mode.toStdString();
    }
}
