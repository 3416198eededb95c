/*
 * Checks how the text of a batch file and of a running program's output is understood. A batch
 * line is sorted into a kind with its text or its arguments, and a program's name is matched to a
 * file on disk. Output lines of key=value form are gathered into blocks, and a block's counts give
 * a position. Most tests are tables of input and expected result; the program search needs real
 * files, which it writes into a test folder.
 */
#include "platform/batchjob.h"
#include "platform/commandline.h"
#include "platform/progressreader.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>

TEST(CommandLine, QuotesGroupAndAreRemovedAndNothingIsExpanded) {
    // Quotes only switch grouping on and off, even inside an argument: "a"b"c d" joins to abc d.
    // An empty pair still makes an argument, an unclosed quote runs to the end of the line, and a
    // backslash does not escape the quote after it.
    const struct {
        // The raw strings use ~ in their delimiter because some lines hold )" themselves, which
        // would end a plain raw string early.
        QString line;
        QStringList arguments;
    } cases[] = {
        {R"~(DivXMux.exe -v "/m/a b.avi" -a #1 "/m/a b.avi" -o "12_a b.avi.divx")~",
         {"DivXMux.exe", "-v", "/m/a b.avi", "-a", "#1", "/m/a b.avi", "-o", "12_a b.avi.divx"}},
        {R"~("/p/Virtual Dub.exe" -s"/p/v Dub.vcf" /x)~", {"/p/Virtual Dub.exe", "-s/p/v Dub.vcf", "/x"}},
        {R"~(x %PATH% $(x) a&b >out | `y` ;z)~", {"x", "%PATH%", "$(x)", "a&b", ">out", "|", "`y`", ";z"}},
        {R"~(x "%PATH% & $(x)")~", {"x", "%PATH% & $(x)"}},
        {"x \"\" y", {"x", "", "y"}},
        {"  x\t\"a\"b\"c d\"   ", {"x", "abc d"}},
        {R"~(C:\tmp\a.exe "C:\a b\")~", {R"~(C:\tmp\a.exe)~", R"~(C:\a b\)~"}},
        {"x \"not closed", {"x", "not closed"}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line.toStdString();
}

TEST(CommandLine, QuotableTextHasNoQuoteAndNoControlCharacter) {
    for (const QString& text : {QString("/m/a b & %PATH% $(x).avi"), QString("C:\\é\\ü.jpg"), QString()})
        EXPECT_TRUE(QuotableText(text)) << text.toStdString();
    // A quote inside the text would end its group, as splitting knows no escape. 0x7f and 0x85 lie
    // above the space character, so a check for codes below it would miss them.
    for (const QString& text : {QString("/m/a\"b.avi"), QString("/m/a\nb"), QString("/m/a\rb"), QString("a\tb"),
                                QString("a") + QChar(0x7f), QString("a") + QChar(0x85)})
        EXPECT_FALSE(QuotableText(text)) << text.toStdString();
}

TEST(CommandLine, BatchLinesByWhatTheyDo) {
    using K = BatchCommand::Kind;
    // Command words match in any case but only as whole words, so ECHOES is a program. Pause
    // counts only when alone on its line: "pause now" is a program with one argument. Echoed text
    // is kept as it stands, with & and %PATH% untouched, while cd loses the quotes around its
    // folder.
    const struct {
        QString line;
        K kind;
        QString text;
        QStringList arguments;
    } cases[] = {
        {"ECHO OFF", K::EchoOff, {}, {}},
        {"echo on", K::EchoOn, {}, {}},
        {"ECHO ** Creating OVERLAYS **", K::EchoText, "** Creating OVERLAYS **", {}},
        {"ECHO %PATH% & del x", K::EchoText, "%PATH% & del x", {}},
        {"", K::Nothing, {}, {}},
        {"C:", K::Nothing, {}, {}},
        {"cd \"/p/a b/tmp\"", K::ChangeFolder, "/p/a b/tmp", {}},
        {"CD /p/tmp", K::ChangeFolder, "/p/tmp", {}},
        {"pause", K::Pause, {}, {}},
        {" PAUSE ", K::Pause, {}, {}},
        {R"~("/p/tmp/divxmux.exe" -x "/p/tmp/My Disc.xml")~",
         K::Program,
         {},
         {"/p/tmp/divxmux.exe", "-x", "/p/tmp/My Disc.xml"}},
        {"ECHOES x", K::Program, {}, {"ECHOES", "x"}},
        {"pause now", K::Program, {}, {"pause", "now"}},
    };
    for (const auto& c : cases) {
        const BatchCommand command = ParseBatchLine(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line.toStdString();
        // A null QString equals an empty one, so the {} in the table matches either.
        EXPECT_EQ(command.text, c.text) << c.line.toStdString();
        EXPECT_EQ(command.arguments, c.arguments) << c.line.toStdString();
    }
    // Stars and the blanks next to them are taken off both ends; a line of stars alone leaves no
    // stage name.
    EXPECT_EQ(StageOfEcho("** Creating final DivX **"), "Creating final DivX");
    EXPECT_EQ(StageOfEcho("Creating menu avi for ID 12"), "Creating menu avi for ID 12");
    EXPECT_EQ(StageOfEcho("*******************************"), "");
}

TEST(CommandLine, ProgramsAreFoundInTheNamedFolderOnlyWithoutRegardToCase) {
    const QString root = TestProgramFolder();
    ASSERT_TRUE(QDir(root).mkpath("tmp"));
    WriteTestFile(root + "/tmp/DivXMux.exe", "x");
    WriteTestFile(root + "/tmp/cli.exe", "x");
    // Differs from the file before only in case, so the two exist side by side only on a
    // case-sensitive file system.
    WriteTestFile(root + "/tmp/CLI.EXE", "x");
    EXPECT_EQ(FindProgramFile("divxmux.exe", root + "/tmp"), root + "/tmp/DivXMux.exe");
    // An absolute path ignores the folder given, here "/". The result carries the spelling on
    // disk, not the one asked for.
    EXPECT_EQ(FindProgramFile(root + "/tmp/DIVXMUX.EXE", "/"), root + "/tmp/DivXMux.exe");
    EXPECT_EQ(FindProgramFile("tmp/divxmux.exe", root), root + "/tmp/DivXMux.exe");
    EXPECT_EQ(FindProgramFile("tmp\\divxmux.exe", root), std::nullopt);           // "\" is a character of a name
    EXPECT_EQ(FindProgramFile("CLI.EXE", root + "/tmp"), root + "/tmp/CLI.EXE");  // the exact name first
    EXPECT_EQ(FindProgramFile("DivXMux.exe", root), std::nullopt);                // not in a sub-folder
    EXPECT_EQ(FindProgramFile("sh", root + "/tmp"), std::nullopt);                // never on the PATH
    EXPECT_EQ(FindProgramFile("tmp", root), std::nullopt);                        // a folder is no program
}

TEST(ProgressLines, KeyValueLinesGatheredIntoBlocks) {
    EXPECT_EQ(ParseProgressLine("done=3"), std::make_pair(QString("done"), QString("3")));
    EXPECT_EQ(ParseProgressLine("out_time_ms=1200"), std::make_pair(QString("out_time_ms"), QString("1200")));
    // Only the first = separates key from value, so a path may hold more of them.
    EXPECT_EQ(ParseProgressLine("file=/a b/c=d.avi"), std::make_pair(QString("file"), QString("/a b/c=d.avi")));
    EXPECT_EQ(ParseProgressLine("Muxing 3 streams"), std::nullopt);
    EXPECT_EQ(ParseProgressLine("a b=c"), std::nullopt);
    EXPECT_EQ(ParseProgressLine("=c"), std::nullopt);
    EXPECT_EQ(ParseProgressLine("1x=c"), std::nullopt);

    ProgressReader reader;
    std::optional<ProgressBlock> closed;
    EXPECT_TRUE(reader.Take("step=embed", closed));
    EXPECT_TRUE(reader.Take("done=2", closed));
    // A line that is not key=value is refused without disturbing the open block: done=2 from
    // before it and total=8 from after it end up together.
    EXPECT_FALSE(reader.Take("reading /m/a.avi", closed));
    EXPECT_TRUE(reader.Take("total=8", closed));
    EXPECT_FALSE(closed);
    ASSERT_TRUE(reader.Take("progress=continue", closed));
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->last);
    EXPECT_EQ(closed->values.value("step"), "embed");
    EXPECT_EQ(PositionOf(*closed).done, 2);
    EXPECT_EQ(PositionOf(*closed).total, 8);

    EXPECT_TRUE(reader.Take("step=copy", closed));
    EXPECT_TRUE(reader.Take("packets=1000", closed));
    ASSERT_TRUE(reader.Take("progress=continue", closed));
    EXPECT_FALSE(closed->values.contains("done"));  // each block stands alone
    EXPECT_EQ(PositionOf(*closed).total, 0);        // cannot tell how far

    // This last block has neither done nor total, yet its position must have both equal.
    EXPECT_TRUE(reader.Take("status=ok", closed));
    ASSERT_TRUE(reader.Take("progress=end", closed));
    EXPECT_TRUE(closed->last);
    EXPECT_EQ(PositionOf(*closed).done, PositionOf(*closed).total);
}

TEST(ProgressLines, PositionOnlyFromSoundCounts) {
    // A count past its total is held to it, so 9 of 4 becomes 4 of 4. A fraction, a negative
    // count, a word or a total of 0 makes the whole position 0 of 0, the same as for a block
    // without counts.
    const struct {
        QString done, total;
        int expectDone, expectTotal;
    } cases[] = {
        {"3", "4", 3, 4}, {"9", "4", 4, 4}, {"1.5", "4", 0, 0}, {"-1", "4", 0, 0}, {"1", "0", 0, 0}, {"x", "4", 0, 0},
    };
    for (const auto& c : cases) {
        ProgressBlock block;
        block.values = {{"done", c.done}, {"total", c.total}};
        EXPECT_EQ(PositionOf(block).done, c.expectDone) << c.done.toStdString() << " of " << c.total.toStdString();
        EXPECT_EQ(PositionOf(block).total, c.expectTotal) << c.done.toStdString() << " of " << c.total.toStdString();
    }
}
