/*
 * Checks the free helper functions for paths, colours, timecodes, folder lists and window
 * placement against fixed expected results. Most tests walk a table of cases and stream the input
 * into the failure message, so a failing row names itself. Several helpers write through their
 * arguments, so those tests look at the changed variables as well as at any return value. The
 * folder test works on real entries below the test program folder, and the window test measures
 * from the primary screen's available area.
 */
#include "services/Module1.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Without a "/" both functions return the whole text, so "a.avi" is its own folder too; a trailing
// "/" leaves an empty name.
TEST(PathSplitters, TakeTheLastSeparatorOrTheWholeText) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // "/" alone separates: a backslash is a character of a name.
    const Case cases[] = {
        {"/home/u/a.avi", "/home/u", "a.avi"},
        {"a.avi", "a.avi", "a.avi"},
        {"", "", ""},
        {"dir\\sub/", "dir\\sub", ""},
        {"mixed/dir\\file", "mixed", "dir\\file"},
        {"C:\\movies\\a.avi", "C:\\movies\\a.avi", "C:\\movies\\a.avi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathOfFile(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileNameOfPath(c.path), c.name) << c.path;
    }
}

TEST(PathSplitters, RemoveExtension) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The cut is at the last dot wherever it stands: "my.dir\file" loses its file name with the
    // folder's ending, and ".hidden" becomes empty.
    const Case cases[] = {{"archive.tar.gz", "archive.tar"},
                          {".hidden", ""},
                          {"name.", "name"},
                          {"noext", "noext"},
                          {"", ""},
                          {"my.dir\\file", "my"}};
    for (const Case& c : cases) EXPECT_EQ(RemoveExtension(c.in), c.out) << c.in;
}

TEST(MinLong, TakesTheSmaller) {
    EXPECT_EQ(MinLong(5, 5), 5);
    EXPECT_EQ(MinLong(-1, 0), -1);
    EXPECT_EQ(MinLong(7, 3), 3);
}

TEST(Colours, ColorToRGBSplitsBlueGreenRed) {
    struct Case {
        int32_t colour;
        int r, g, b;
    };
    // Red is the lowest byte and blue the third: 0x123456 gives r=0x56, g=0x34, b=0x12.
    const Case cases[] = {{255, 255, 0, 0},          {16777215, 255, 255, 255},    {0x00FF00, 0, 255, 0},
                          {0xFF0000, 0, 0, 255},     {0x123456, 0x56, 0x34, 0x12}, {0, 0, 0, 0},
                          {-2147483633, 0x0F, 0, 0},  // 0x8000000F: a system colour, last six digits only
                          {-1, 255, 255, 255}};
    for (const Case& c : cases) {
        // No case expects 9, so a channel left unwritten fails.
        uint8_t r = 9, g = 9, b = 9;
        ColorToRGB(c.colour, r, g, b);
        EXPECT_EQ(r, c.r) << c.colour;
        EXPECT_EQ(g, c.g) << c.colour;
        EXPECT_EQ(b, c.b) << c.colour;
    }
}

TEST(Colours, HexToRGBCutsPadsAndKeepsUnreadableBytes) {
    uint8_t r = 1, g = 2, b = 3;
    // The text itself is rewritten to six digits, padded with zeros on the left, and read in the
    // order blue, green, red: "FF" is pure red.
    QString hex = "FF";
    HexToRGB(hex, r, g, b);
    EXPECT_EQ(hex, "0000FF");
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);

    // Text that is too long keeps its last six digits.
    hex = "AB123456";
    HexToRGB(hex, r, g, b);
    EXPECT_EQ(hex, "123456");
    EXPECT_EQ(b, 0x12);

    // Distinct start values show which bytes stay untouched when their two digits cannot be read.
    r = 1;
    g = 2;
    b = 3;
    hex = "ZZ10QQ";
    HexToRGB(hex, r, g, b);
    EXPECT_EQ(b, 3);  // "ZZ" is not hexadecimal
    EXPECT_EQ(g, 0x10);
    EXPECT_EQ(r, 1);
}

TEST(Timecode, FormatsHoursMinutesSecondsAndMilliseconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hours are neither wrapped nor held to two digits: 1e10 seconds are 2777777 hours and 2800
    // seconds, which is 46:40.
    const Case cases[] = {{0.0f, "00:00:00.000"},      {3661.5f, "01:01:01.500"}, {360000.0f, "100:00:00.000"},
                          {59.25f, "00:00:59.250"},    {0.1f, "00:00:00.100"},    {7199.04f, "01:59:59.040"},
                          {1e10f, "2777777:46:40.000"}};
    for (const Case& c : cases) EXPECT_EQ(SecondsToTimecode(c.seconds), c.text) << c.seconds;
}

TEST(GetSubFolders, ListsFoldersFromIndexOne) {
    const QString root = TestProgramFolder();
    QDir(root).mkdir("alpha");
    QDir(root).mkdir("beta");
    QFile(root + "/file.bmp").open(QIODevice::WriteOnly);
    QString folder = root;
    QStringList list;
    EXPECT_EQ(GetSubFolders(folder, list), 2);
    EXPECT_EQ(folder, root + "/");
    // Two folders make three entries, as index 0 holds an empty placeholder; the plain file is not
    // listed.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], "");
    QStringList names = list.mid(1);
    names.sort();
    EXPECT_EQ(names, QStringList({"alpha", "beta"}));

    QString empty = root + "/alpha/";
    EXPECT_EQ(GetSubFolders(empty, list), 0);
    EXPECT_TRUE(list.isEmpty());
    QString missing = root + "/none";
    // A stale entry proves that a missing folder clears the list, placeholder included.
    list = QStringList({"old"});
    EXPECT_EQ(GetSubFolders(missing, list), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(CenterForm, CentresOnTheReferenceAndKeepsTheCaptionOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget reference;
    reference.setGeometry(screen.left() + 100, screen.top() + 100, 400, 300);
    QWidget small, large;
    small.resize(200, 100);
    large.resize(600, 500);
    // Relative to the screen's corner, the reference's centre is (300, 250); less half of 200x100
    // that gives (200, 200).
    CenterForm(small, reference);
    EXPECT_EQ(small.pos(), screen.topLeft() + QPoint(200, 200));
    CenterForm(large, reference);
    EXPECT_EQ(large.pos(), screen.topLeft());
    EXPECT_EQ(large.size(), QSize(600, 500));
    // Centred on a window near the corner, the larger window would start above the screen.
    reference.setGeometry(screen.left() + 10, screen.top() + 10, 100, 100);
    // Centring alone would give 60-300=-240 and 60-250=-190, so both coordinates are held at the
    // screen's corner.
    CenterForm(large, reference);
    EXPECT_EQ(large.pos(), screen.topLeft());
}

TEST(InIDE, FalseInTheDeliveredProgram) { EXPECT_FALSE(InIDE()); }
