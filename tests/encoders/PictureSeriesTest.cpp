/*
 * Checks which files PictureSeries returns for a given first picture, against real files made in
 * the test folder. One test runs a table of folder contents through it, emptying the folder before
 * each case; the other puts digits in the folder names, where they must not count.
 */
#include "PictureSeries.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

struct SeriesCase {
    QStringList files;  // made in the test folder
    QString first;
    // Expected result in this order, as bare names; the test puts the folder's path before each.
    QStringList series;
};

}  // namespace

TEST(PictureSeries, FollowsTheNumberUpToTheFirstMissingOne) {
    const SeriesCase cases[] = {
        {{"VD1.jpg", "VD2.jpg", "VD3.jpg"}, "VD1.jpg", {"VD1.jpg", "VD2.jpg", "VD3.jpg"}},
        {{"VD1.jpg", "VD2.jpg", "VD4.jpg"}, "VD1.jpg", {"VD1.jpg", "VD2.jpg"}},  // a gap ends it
        {{"VD2.jpg", "VD3.jpg"}, "VD2.jpg", {"VD2.jpg", "VD3.jpg"}},
        {{"VD9.jpg", "VD10.jpg", "VD11.jpg"}, "VD9.jpg", {"VD9.jpg", "VD10.jpg", "VD11.jpg"}},
        {{"m098.png", "m099.png", "m100.png", "m98.png"}, "m098.png", {"m098.png", "m099.png", "m100.png"}},
        {{"menu.jpg", "menu1.jpg"}, "menu.jpg", {"menu.jpg"}},  // no number: the picture alone
        {{"VD1", "VD2"}, "VD1", {"VD1", "VD2"}},
        {{"VD1.jpg", "VD2.JPG"}, "VD1.jpg", {"VD1.jpg"}},
    };
    for (const SeriesCase& test : cases) {
        QDir folder(TestProgramFolder());
        // Files left from the case before would change the result: VD3.jpg of the first would
        // close the gap the second relies on.
        folder.removeRecursively();
        folder.mkpath(".");
        for (const QString& file : test.files) WriteTestFile(folder.filePath(file), "x");
        QStringList expected;
        for (const QString& file : test.series) expected << folder.filePath(file);
        EXPECT_EQ(PictureSeries(folder.filePath(test.first)), expected) << test.first.toStdString();
    }
}

TEST(PictureSeries, TheNumberIsTakenFromTheFileNameOnly) {
    const QString folder = TestProgramFolder() + "/disc7.d";
    QDir().mkpath(folder);
    QDir().mkpath(TestProgramFolder() + "/disc8.d");
    WriteTestFile(folder + "/title.jpg", "x");
    // Counting on from the folder's 7 would lead to this file, so it must exist for the check to
    // mean something.
    WriteTestFile(TestProgramFolder() + "/disc8.d/title.jpg", "x");
    EXPECT_EQ(PictureSeries(folder + "/title.jpg"), QStringList{folder + "/title.jpg"});
    // The "." of the folder's name is no extension of a name that is a number alone.
    WriteTestFile(folder + "/5", "x");
    WriteTestFile(folder + "/6", "x");
    EXPECT_EQ(PictureSeries(folder + "/5"), QStringList({folder + "/5", folder + "/6"}));
}
