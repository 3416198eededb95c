/*
 * Writes small files, gives them to the chapter file reader and checks the frame numbers or the
 * message that come back. One table holds readable files with plain frame numbers, times after a
 * [CHAPTERS] line and different encodings; the other holds files that are refused. Starts come
 * back as texts of frame numbers, and a refused file gives none.
 */
#include "media/ChapterFile.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

// A start at 0 is left out of the result. Times become frames through the rate: 01:05:10 is 3910
// seconds, at 25 fps frame 97750. 150.5 seconds first go to 150, which gives 3750, while 60 *
// 29.97 = 1798.2 is cut to 1798. A time of zero is accepted even at a rate of 0.
TEST(ChapterFile, ReadsFramesAndTimesInEveryEncodingAndLineEnd) {
    const struct {
        const char* name;
        QByteArray bytes;
        double fps;
        QStringList starts;
    } cases[] = {
        {"frames", "0\n1500\n3000\n", 25, {"1500", "3000"}},
        {"frames with text around them", "Chapters\n\n0\n1500 cells\n2999.5\n", 25, {"1500", "3000"}},
        {"times at 25 fps, the half second to the even one",
         "[CHAPTERS]\n00:00:00.000\n00:01:00.000\n00:02:30.500\n",
         25,
         {"1500", "3750"}},
        {"times at 29.97 fps, the fraction cut off", "[chapters]\n00:01:00.000\n", 29.97, {"1798"}},
        {"CHAPTERnn lines keep their hour, names add nothing",
         "[CHAPTERS]\nCHAPTER01=00:00:00.000\nCHAPTER01NAME=Intro\nCHAPTER02=01:05:10.000\n"
         "CHAPTER02NAME=Act: one: two\n",
         25,
         {"97750"}},
        {"frames before times", "1000\n[CHAPTERS]\n00:01:00.000\n", 25, {"1000", "1500"}},
        {"lines of other parts in the time section", "[CHAPTERS]\n1:00\n1500\n0:1:0:0\n00:01:00\n", 25, {"1500"}},
        {"CR LF", "0\r\n1500\r\n[CHAPTERS]\r\n00:01:10.000\r\n", 25, {"1500", "1750"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[CHAPTERS]\n00:01:00.000\n", 25, {"1500"}},
        {"UTF-16 with its mark",
         Utf16LeWithMark("[CHAPTERS]\r\n00:01:00.000\r\n00:02:00.000\r\n"),
         25,
         {"1500", "3000"}},
        {"only text", "Chapters of my movie\nnone yet\n", 25, {}},
        {"empty", "", 25, {}},
        {"time section at no time", "[CHAPTERS]\n00:00:00.000\n", 0, {}},
    };
    for (const auto& c : cases) {
        const ChapterFileRead read = ReadChapterFile(WriteProgramFile("chapters.txt", c.bytes), c.fps, 100000);
        EXPECT_EQ(read.error, "") << c.name;
        EXPECT_EQ(read.starts, c.starts) << c.name;
    }
}

// The last frame is 4999 here. A start has to be greater than the one before it, so an equal one
// is refused too. The RIFF bytes are given with their length, 16, because as a plain C string they
// would end at the first zero byte.
TEST(ChapterFile, RefusesAFileWithAMessageNamingItAndTheLine) {
    const struct {
        const char* name;
        QByteArray bytes;
        double fps;
        QString where;   // "" for the file as a whole
        QString reason;  // part of the message
    } cases[] = {
        {"a time before the frame rate is known", "[CHAPTERS]\n00:00:00.000\n00:01:00.000\n", 0, "line 3",
         "frame rate"},
        {"a negative frame", "1500\n-3000\n", 25, "line 2", "before the title's first frame"},
        {"a negative time", "[CHAPTERS]\n-01:00:00.000\n", 25, "line 2", "before the title's first frame"},
        {"starts out of order", "3000\n1500\n", 25, "line 2", "not start after the one before it, at frame 3000"},
        {"a repeated start", "1500\n1500\n", 25, "line 2", "not start after the one before it, at frame 1500"},
        {"a start after the last frame", "1500\n5000\n", 25, "line 2", "after the title's last frame, 4999"},
        {"a huge number", "99999999999999999999\n", 25, "line 1", "after the title's last frame"},
        {"a huge hour", "[CHAPTERS]\n9999999:00:00\n", 25, "line 2", "after the title's last frame"},
        {"binary", QByteArray("RIFF\0\0\0\0AVI LIST", 16) + "\n1500\n", 25, "line 1", "not text"},
        {"an overlong line", "1500\n" + QByteArray(5000, '7') + "\n", 25, "line 2", "too long"},
        {"a file far too large for chapters", QByteArray(2 * 1024 * 1024, '\n'), 25, "", "too large"},
    };
    for (const auto& c : cases) {
        const QString path = WriteProgramFile("bad chapters.txt", c.bytes);
        const ChapterFileRead read = ReadChapterFile(path, c.fps, 4999);
        // A good line before the bad one gives no partial result: 1500 followed by -3000 returns
        // no starts.
        EXPECT_TRUE(read.starts.isEmpty()) << c.name;
        EXPECT_TRUE(read.error.contains(path + (c.where.isEmpty() ? ": " : ", " + c.where + " (")))
            << c.name << " " << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(c.reason)) << c.name << " " << read.error.toStdString();
    }
    const ChapterFileRead missing = ReadChapterFile(AppPath() + "/gone.txt", 25, 4999);
    EXPECT_TRUE(missing.error.contains(AppPath() + "/gone.txt: it cannot be read")) << missing.error.toStdString();
}
