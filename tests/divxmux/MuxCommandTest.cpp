/*
 * Checks how ParseMuxCommand turns an argument list into a command of some form, or into no
 * command and a list of reasons. The first test hands the same list to all its good command lines,
 * so a reason left by any of them fails its last check. The second gives every bad line a list of
 * its own and compares the last reason in it.
 */
#include "MuxCommand.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(MuxCommand, TheThreeFormsAndTheInspector) {
    QStringList reasons;
    // Without -m, -a and -s take two values, a stream number and a file, and -a may come again:
    // the second one, #2, is audio[1].
    const std::optional<MuxCommand> streams = ParseMuxCommand(
        {"-v", "m.avi", "-a", "#1", "m.avi", "-a", "#2", "m.avi", "-s", "#1", "m.avi", "-o", "7_m.avi.divx"}, reasons,
        nullptr);
    ASSERT_TRUE(streams) << reasons.join('\n').toStdString();
    EXPECT_EQ(streams->form, MuxForm::Streams);
    ASSERT_EQ(streams->audio.size(), 2u);
    EXPECT_EQ(streams->audio[1].number, 2);
    EXPECT_EQ(streams->subtitles[0].file, "m.avi");

    // With -m, -s and -a take one value each; -s stands before -m here, so its meaning must not
    // hang on -m coming first.
    const std::optional<MuxCommand> highlights = ParseMuxCommand(
        {"-s", "linkerfile7.txt", "-m", "-v", "C:\\menus\\m.avi", "-a", "a.wav", "-o", "x.divx"}, reasons, nullptr);
    ASSERT_TRUE(highlights);
    EXPECT_EQ(highlights->form, MuxForm::Highlights);
    EXPECT_EQ(highlights->linker, "linkerfile7.txt");
    EXPECT_EQ(highlights->audioFile, "a.wav");

    const std::optional<MuxCommand> final =
        ParseMuxCommand({"-x", "/p/tmp/p.xml", "-t", "/p/tmp", "-o", "/d/p.divx"}, reasons, nullptr);
    ASSERT_TRUE(final);
    EXPECT_EQ(final->form, MuxForm::Final);
    EXPECT_EQ(final->workFolder, "/p/tmp");

    const std::optional<MuxCommand> info = ParseMuxCommand({"--info", "p.divx"}, reasons, nullptr);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->form, MuxForm::Info);
    EXPECT_TRUE(reasons.isEmpty());
}

TEST(MuxCommand, BadCommandLinesAreRefusedWithTheirReasons) {
    // The first six reasons name the word at fault; the others repeat the whole line, so an empty
    // one leaves a text that ends in the blank after the colon.
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"-v", "m.avi", "-q", "-o", "x.divx"}, "unknown option -q"},
        {{"-v", "m.avi", "stray", "-o", "x.divx"}, "unexpected argument stray"},
        {{"-v", "-o", "x.divx"}, "option -v needs a value"},
        {{"-v", "m.avi", "-a", "#0", "m.avi", "-o", "x.divx"}, "bad stream number #0 after -a"},
        {{"-v", "m.avi", "-a", "#x", "m.avi", "-o", "x.divx"}, "bad stream number #x after -a"},
        {{"-v", "m.avi", "-o", "x.divx", "-o", "y.divx"}, "option -o given twice"},
        {{"-v", "m.avi"}, "the options make none of the command forms: -v m.avi"},
        {{"-s", "l.txt", "-v", "m.avi", "-o", "x.divx"},
         "the options make none of the command forms: -s l.txt -v m.avi -o x.divx"},
        {{"-x", "p.xml", "-o", "x.divx"}, "the options make none of the command forms: -x p.xml -o x.divx"},
        {{"-x", "p.xml", "-t", "tmp", "-v", "m.avi", "-o", "x.divx"},
         "the options make none of the command forms: -x p.xml -t tmp -v m.avi -o x.divx"},
        {{"-v", "m.avi", "-a", "a.wav", "-o", "x.divx"},
         "the options make none of the command forms: -v m.avi -a a.wav -o x.divx"},
        {{}, "the options make none of the command forms: "},
    };
    for (const auto& c : cases) {
        QStringList reasons;
        QString output;
        EXPECT_FALSE(ParseMuxCommand(c.arguments, reasons, &output)) << c.reason;
        // back() needs a list that is not empty.
        ASSERT_FALSE(reasons.isEmpty()) << c.reason;
        EXPECT_EQ(reasons.back(), c.reason);
    }
    QStringList reasons;
    QString output;
    // The unknown -z stands before -o, so the parser has to read on past it.
    ParseMuxCommand({"-v", "m.avi", "-z", "-o", "out/x.divx"}, reasons, &output);
    EXPECT_EQ(output, "out/x.divx");  // kept, so that the log can still go beside it
}
