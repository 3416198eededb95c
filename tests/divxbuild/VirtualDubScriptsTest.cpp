// The VirtualDubMod scripts, byte for byte.

#include "divxbuild/VirtualDubScripts.h"
#include "platform/app.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>

TEST(VirtualDubScripts, ReencodeScriptWithSoundAndDoubledBackslashes) {
    // A Linux file name may hold a backslash, so this makes one folder whose name is s, backslash,
    // n, d. The script has to carry that backslash doubled, or the pair \n in its quoted string
    // could be read as an escape.
    QDir(AppPath()).mkdir("s\\nd");
    // The sound must exist on disk: AudioLine gives nothing for a path with no file, and the
    // SetSource line expected below would be missing.
    WriteTestFile(AppPath() + "/s\\nd/menu\\1.wav", "RIFF");
    const QString sound = AppPath() + "/s\\nd/menu\\1.wav";  // two "\": written as four
    const QString doubled = AppPath() + "/s\\\\nd/menu\\\\1.wav";
    // The first path is the video that is opened, the second the one that is saved. Every script
    // line ends in CR LF, the last one included.
    EXPECT_EQ(ReencodeScript("/tmp/menu 1.avi.avi.avi", "/tmp/menu 1.avi", sound),
              "VirtualDub.Open(\"/tmp/menu 1.avi.avi.avi\",0,0);\r\n"
              "VirtualDub.RemoveInputStreams();\r\n"
              "VirtualDub.stream[0].SetSource(\"" +
                  doubled.toUtf8() +
                  "\",0x00000201);\r\n"
                  "VirtualDub.video.SetDepth(24,24);\r\n"
                  "VirtualDub.video.SetMode(0);\r\n"
                  "VirtualDub.video.SetFrameRate(0,1);\r\n"
                  "VirtualDub.video.SetIVTC(0,0,-1,0);\r\n"
                  "VirtualDub.video.SetCompression();\r\n"
                  "VirtualDub.video.filters.Clear();\r\n"
                  "VirtualDub.subset.Delete();\r\n"
                  "VirtualDub.SaveAVI(\"/tmp/menu 1.avi\");\r\n");
}

TEST(VirtualDubScripts, PictureSeriesScriptAtTheRatesFrameDuration) {
    // The duration is 1,000,000 divided by the rate, rounded to the nearest whole number: 29.97
    // gives 33366.7 and so 33367, while 23.976 gives 41708.4 and so 41708. These two rows catch a
    // result that is cut off or always rounded up.
    const struct {
        double rate;
        QByteArray microseconds;
    } cases[] = {{25, "40000"}, {29.97, "33367"}, {23.976, "41708"}, {50, "20000"}, {1, "1000000"}};
    for (const auto& test : cases) {
        // No file at the sound's path: no audio line, ten lines in all.
        EXPECT_EQ(PictureSeriesScript("C:\\pics\\VD1.jpg", "/out/m.avi", test.rate, AppPath() + "/gone.wav"),
                  "VirtualDub.Open(\"C:\\\\pics\\\\VD1.jpg\",0,0);\r\n"
                  "VirtualDub.RemoveInputStreams();\r\n"
                  "VirtualDub.video.SetDepth(24,24);\r\n"
                  "VirtualDub.video.SetMode(3);\r\n"
                  "VirtualDub.video.SetFrameRate(" +
                      test.microseconds +
                      ",1);\r\n"
                      "VirtualDub.video.SetIVTC(0,0,-1,0);\r\n"
                      "VirtualDub.video.SetCompression(0x78766964,0,10000,0);\r\n"
                      "VirtualDub.video.filters.Clear();\r\n"
                      "VirtualDub.subset.Delete();\r\n"
                      "VirtualDub.SaveAVI(\"/out/m.avi\");\r\n")
            << test.rate;
    }
}

TEST(VirtualDubScripts, AudioTypeCodeByTheLastFourCharactersInAnyCase) {
    // The dot counts among the four characters, so "ac3" without one gets the same code as .wav,
    // as do the too short ".mp" and the unlisted .ogg and .wma.
    const struct {
        QString path;
        QString code;
    } cases[] = {
        {"a.wav", "0x00000201"}, {"a.WAV", "0x00000201"}, {"a.Ac3", "0x00000203"}, {"a.mp3", "0x00000202"},
        {"a.mpa", "0x00000202"}, {"a.Mp2", "0x00000202"}, {"a.ogg", "0x00000201"}, {"a.wma", "0x00000201"},
        {"a.mp", "0x00000201"},  {"ac3", "0x00000201"},
    };
    for (const auto& test : cases) EXPECT_EQ(AudioTypeCode(test.path), test.code) << test.path.toStdString();

    // AudioLine needs a real file, unlike AudioTypeCode, which looks at the text of the path
    // alone. The path keeps its own case in the line although the code is chosen without regard to
    // it.
    WriteTestFile(AppPath() + "/tune.Ac3", "x");
    EXPECT_EQ(AudioLine(AppPath() + "/tune.Ac3"),
              "VirtualDub.stream[0].SetSource(\"" + AppPath() + "/tune.Ac3\",0x00000203);");
    EXPECT_EQ(AudioLine(""), "");
    EXPECT_EQ(AudioLine(AppPath()), "") << "a folder is no sound";
}

TEST(VirtualDubScripts, CommandLineQuotesProgramAndScript) {
    // Both paths hold a space, so each needs its quotes to stay one argument; the script's opening
    // quote follows -s directly, with no space between.
    EXPECT_EQ(VirtualDubCommandLine("/opt/vd mod/VirtualDubMod.exe", "/prog dir/vDub.vcf"),
              "\"/opt/vd mod/VirtualDubMod.exe\" -s\"/prog dir/vDub.vcf\" /x");
}
