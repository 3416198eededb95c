/*
 * Checks how mark-up is cut into tokens, each a tag with the run of text up to the next tag, in
 * bracket form (method 0) and slash form (method 1). Line ends first pass through PrepareMarkup,
 * which turns them into tags that SplitMarkup can cut. TokenStacks keeps the resulting tokens for
 * popping or for reading by position, on top of the clsStack rules tested last.
 */
#include "helpviewer/MarkupTokenizer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Tokens written as "tag/run" joined by "; ", runs with their escapes undone.
QString Describe(const QString& prepared, int formatMethod) {
    QStringList parts;
    // Token starts count from 1 and mid() from 0, hence the minus one.
    for (const MarkupToken& token : SplitMarkup(prepared, formatMethod))
        parts << token.tag + '/' + UnescapeRun(prepared.mid(token.start - 1, token.length), formatMethod);
    return parts.join(QStringLiteral("; "));
}

// The expected text is in the form Describe writes: a run before the first tag has an empty tag,
// so "abc" reads "/abc", while no token at all reads "".
struct TokenCase {
    const char* prepared;
    const char* tokens;
};

}  // namespace

TEST(MarkupTokenizer, BracketMarkup) {
    // A closing tag gives the same name as its opening one. A tag without text is kept when
    // another tag follows, but dropped at the end of the text.
    const TokenCase cases[] = {
        {"abc", "/abc"},
        {"", ""},
        {"ab[b]cd[/b]ef", "/ab; b/cd; b/ef"},
        {"[b]x", "b/x"},
        {"x[b]", "/x"},
        {"[b][i]x", "b/; i/x"},
        {"a[[b]]c", "/a[b]c"},
        {"[[x", "/[x"},
        {"[[x]y", "/[x]y"},
        {"ab[cd", "/ab[cd"},
        {"[b]x[y", "b/x[y"},
        {"[b]]]x", "b]]/x"},
        {"[b]]x", "/[b]x"},  // no single "]" closes the tag: all is text
        {"[]x", "/x"},
        {"[/]x", "/x"},
        {"[b[c]d", "b[c/d"},
        {"[am2][amt2][ab3x1][abc16744576]Help", "am2/; amt2/; ab3x1/; abc16744576/Help"},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(Describe(c.prepared, 0), c.tokens) << c.prepared;
}

TEST(MarkupTokenizer, SlashMarkup) {
    // A slash tag needs a blank or another slash after it; "/bx" has neither and stays text, which
    // Describe puts after its own slash as "//bx".
    const TokenCase cases[] = {
        {"ab/b cd/b ef", "/ab; b/cd; b/ef"},
        {"/b/i x", "b/; i/x"},
        {"/b//x/i y", "b//x; i/y"},
        {"a//b", "/a/b"},
        {"/bx", "//bx"},
        {"ab/cd", "/ab/cd"},
        {"x/b ", "/x"},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(Describe(c.prepared, 1), c.tokens) << c.prepared;
}

TEST(MarkupTokenizer, LineEndsBecomeLineBreakTags) {
    EXPECT_EQ(PrepareMarkup("line1\r\nline2", 0), "line1[l]line2");
    // The slash form needs the blank after "l", or the tag would run into "line2".
    EXPECT_EQ(PrepareMarkup("line1\r\nline2", 1), "line1/l line2");
    EXPECT_EQ(Describe(PrepareMarkup("line1\r\nline2", 0), 0), "/line1; l/line2");
    EXPECT_EQ(Describe(PrepareMarkup("line1\r\nline2", 1), 1), "/line1; l/line2");
    EXPECT_EQ(Describe(PrepareMarkup("text\r\n", 0), 0), "/text");  // the final break is dropped
}

TEST(MarkupTokenizer, NumbersAfterTagLetters) {
    EXPECT_EQ(TagNumber("s10", 2), 10);
    EXPECT_EQ(TagNumber("e3x50", 2), 3);
    // The second argument is a position counted from 1: from 2 the number stops at the "x", from 4
    // it is 50. Where no number stands the result is 0, the same as for a written zero.
    EXPECT_EQ(TagNumber("e3x50", 4), 50);
    EXPECT_EQ(TagNumber("m", 2), 0);
    EXPECT_EQ(TagNumber("m-15", 2), -15);
    EXPECT_EQ(TagNumber("pl1.5", 3), 1.5);
    EXPECT_EQ(TagNumber("fCourier", 2), 0);
    EXPECT_EQ(TagNumber("abc16744576", 4), 16744576);
}

TEST(MarkupTokenizer, StacksHoldTheFirstTokenOnTop) {
    TokenStacks stacks;
    // The closing [i] has no text and gives no token, so two remain. The run "cd" starts at
    // character 6, after "ab[b]".
    stacks.TokenizeMarkup("ab[b]cd[i]", 0);
    ASSERT_EQ(stacks.Count(), 2);
    EXPECT_EQ(stacks.Token(2).tag, "b");  // reading by position leaves the entries
    EXPECT_EQ(stacks.Token(2).start, 6);
    EXPECT_EQ(stacks.Token(2).length, 2);
    EXPECT_EQ(stacks.TagStack.pop()->toString(), "");  // the first token is on top
    stacks.TokenizeMarkup("x", 0);                     // a new text replaces the old tokens
    EXPECT_EQ(stacks.Count(), 1);
    EXPECT_EQ(stacks.TagStack.stackLevel(), 1);
}

TEST(clsStack, PushPopAndReadByPosition) {
    clsStack stack;
    EXPECT_EQ(stack.stackLevel(), 0);
    EXPECT_FALSE(stack.pop().has_value());
    EXPECT_FALSE(stack.popNo(1).has_value());
    stack.push("a");
    stack.push("b");
    EXPECT_EQ(stack.stackLevel(), 2);
    // Positions count from the oldest entry, whereas pop takes the newest.
    EXPECT_EQ(stack.popNo(1)->toString(), "a");
    EXPECT_EQ(stack.popNo(2)->toString(), "b");
    EXPECT_FALSE(stack.popNo(3).has_value());
    ASSERT_TRUE(stack.popNo(0).has_value());  // slot 0: present but empty
    EXPECT_FALSE(stack.popNo(0)->isValid());
    EXPECT_EQ(stack.pop()->toString(), "b");
    EXPECT_EQ(stack.stackLevel(), 1);
    stack.Clear();
    EXPECT_EQ(stack.stackLevel(), 0);
}
