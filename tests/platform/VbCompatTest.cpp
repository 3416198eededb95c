/*
 * Checks the number, date and text helpers mostly through tables of inputs and expected results,
 * so a new case is usually one more row. The tests share no state and can run in any order.
 * Several loops print the input on failure, since the loop alone would not tell which row broke.
 */
#include "platform/vbcompat.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks inside a number are skipped, so "1 2 3" gives 123, and reading stops at the first
    // character that cannot continue it: "1.2.3" gives 1.2. D works as an exponent letter like E,
    // and an exponent without digits is dropped. Hex that fits 16 bits is taken as signed, so
    // &HFFFF is -1 while &HFFFFFF is 16777215.
    const Case cases[] = {
        {"42", 42},
        {"  12abc", 12},
        {"1 2 3", 123},
        {"-3.5x", -3.5},
        {"+7", 7},
        {".5", 0.5},
        {"3.", 3},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1e3", 1000},
        {"2D2", 200},
        {"1e", 1},
        {"\t 25 fps", 25},
        {"&HFF", 255},
        {"&HFFFF", -1},
        {"&HFFFFFF", 16777215},
        {"&H7FFF", 32767},
        {"&O17", 15},
        {"&hff", 255},
        {"&H", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(WholeNumbers, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int out;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                          {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(CLng(c.in), c.out) << c.in;
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
    }
}

TEST(WholeNumbers, OverflowIsRaised) {
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768), -32768);
    try {
        // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5
        // goes to the even 32768, one past the 16-bit limit.
        CInt(32767.5);
        FAIL() << "no overflow";
    } catch (const VbError& e) { EXPECT_EQ(e.Number(), vbErrOverflow); }
    EXPECT_THROW(CLng(2147483648.0), VbError);
    // The 32-bit range reaches one further below zero, so 2147483648 is refused and its negative
    // is not.
    EXPECT_EQ(CLng(-2147483648.0), INT32_MIN);
}

TEST(Format, ZeroPatternsAndDateTimes) {
    EXPECT_EQ(Format(5, "00"), "05");
    EXPECT_EQ(Format(123, "00"), "123");
    EXPECT_EQ(Format(7, "000"), "007");
    // The zeros set the least number of digits, and the sign is not counted among them.
    EXPECT_EQ(Format(-7, "000"), "-007");
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 7));
    EXPECT_EQ(FormatDateTime(when, "dd.mm.yyyy"), "04.03.2026");
    EXPECT_EQ(FormatDateTime(when, "hh.mm.ss"), "09.05.07");
    // After dd, mm is the month (03); after hh it is the minutes (05), which nn names as well.
    EXPECT_EQ(FormatDateTime(when, "dd.mm.yyyy_hh.nn.ss"), "04.03.2026_09.05.07");
}

TEST(NumberText, IsLocaleFreeAndShortest) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},          {25, "25"},      {29.97, "29.97"},    {-0.5, "-0.5"},
                          {0.1, "0.1"},      {1e20, "1E+20"}, {1.5e-7, "1.5E-07"}, {1234567.25, "1234567.25"},
                          {23.976, "23.976"}};
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value).toStdString(), c.text);
    // Widened to double, 29.97f is 29.9699993..., so the text has to be the shortest for a float.
    EXPECT_EQ(SingleText(29.97f), "29.97");
    EXPECT_EQ(SingleText(23.976f), "23.976");
    EXPECT_EQ(SingleText(1.0f / 3.0f), "0.3333333");
}

TEST(NumberText, IgnoresALocaleWithADecimalComma) {
    CommaLocale comma;
    SKIP_WITHOUT_COMMA_LOCALE(comma);
    EXPECT_DOUBLE_EQ(Val("263.5"), 263.5);
    EXPECT_DOUBLE_EQ(Val("1.5E2"), 150);
    EXPECT_DOUBLE_EQ(Val("1,5"), 1);
    EXPECT_EQ(NumberText(23.976), "23.976");
    EXPECT_EQ(NumberText(1.5e-7), "1.5E-07");
    EXPECT_EQ(SingleText(263.5f), "263.5");
}

TEST(TextCompare, IgnoresCase) {
    EXPECT_TRUE(TextEquals("MenuTrack", "menutrack"));
    EXPECT_FALSE(TextEquals("Menu", "Menus"));
    EXPECT_TRUE(TextStartsWith("objectID = 7", "OBJECTID"));
    EXPECT_FALSE(TextStartsWith("id", "objectID"));
}

// Names of every size up to a few words match their letters in either case and
// nothing else: no other byte, and no difference in the last bytes, which the
// words compare overlapping.
TEST(TextCompare, LettersWithoutCaseMatchOnlyTheirLetters) {
    // Some rows differ from a letter only in its high bits, such as \x0E against n (0x6E), which a
    // careless case fold would let through.
    const struct {
        std::string_view text, lower;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"A", "a", true},
        {"TyPe", "type", true},
        {"Action", "action", true},
        {"ObjectID", "objectid", true},
        {"MediaTrack", "mediatrack", true},
        {"TRANSLATIONLOOKUP", "translationlookup", true},
        {"objectId", "objectid", true},
        {"object1d", "objectid", false},
        {"objectiD ", "objectid", false},
        {"objecti", "objectid", false},
        {"@ction", "action", false},
        {"actio\x0E", "action", false},
        {"Ty\x10"
         "e",
         "type", false},
        {"typ\xC5", "type", false},
        {"MediaTrace", "mediatrack", false},
        {"TranslationLookuq", "translationlookup", false},
        {"xranslationLookup", "translationlookup", false},
        {"TranslatioNLookup", "translationlookup", true},
        {"Translation_ookup", "translationlookup", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EqualsLowerLetters(c.text, c.lower), c.equal) << c.text;
}
