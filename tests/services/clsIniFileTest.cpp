#include "platform/vbcompat.h"
#include "services/clsIniFile.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

const char* const kNotRegistered = "[Section] and FileName Not Registered in Private.Ini!";

QString IniPath() { return TestProgramFolder() + "/Orvelline.ini"; }

void WriteIni(const QByteArray& text) { WriteTestFile(IniPath(), text); }
QByteArray IniText() { return ReadTestFile(IniPath()); }

clsIniFile OpenIni(const QString& section) {
    clsIniFile ini;
    ini.SetFullPath(IniPath());
    ini.SetSectionName(section);
    return ini;
}

}  // namespace

TEST(clsIniFile, NewObjectPointsAtTheProgramSettingsButIsNotReadyYet) {
    WriteIni("[General]\nLang=German\n");
    clsIniFile fresh;
    EXPECT_EQ(fresh.FullPath(), IniPath());
    EXPECT_EQ(fresh.SectionName(), "General");
    Dialogs().ExpectMessage(kNotRegistered);
    EXPECT_EQ(fresh.GetString("Lang", "x"), "");
    EXPECT_EQ(Dialogs().Shown().last().title, "IniFile Logic Error");
    EXPECT_EQ(Dialogs().Shown().last().style, vbInformation);

    clsIniFile assigned;
    assigned.SetFullPath(IniPath());
    EXPECT_EQ(assigned.GetString("Lang", "x"), "German");
}

TEST(clsIniFile, BlankSectionLeavesTheObjectNotReadyAndTouchesNoFile) {
    clsIniFile ini = OpenIni("   ");
    Dialogs().ExpectMessage(kNotRegistered).ExpectMessage(kNotRegistered);
    EXPECT_EQ(ini.PutString("A", "1"), 0);
    EXPECT_FALSE(ini.GetTF("A", true));
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST(clsIniFile, MissingEmptyAndLongEntries) {
    clsIniFile ini = OpenIni("General");
    EXPECT_EQ(ini.GetString("Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.PutString("Empty", ""), 1);
    EXPECT_EQ(ini.GetString("Empty", "dflt"), "");
    EXPECT_EQ(IniText(), "[General]\nEmpty=\n");
    // Long paths come back whole rather than cut into another path.
    const QString longPath = "/data/" + QString(400, 'm') + ".xml";
    ini.PutString("Long", longPath);
    EXPECT_EQ(ini.GetString("Long", ""), longPath);
}

TEST(clsIniFile, SwitchesAndNumbers) {
    WriteIni("[General]\nA= on \nB=2\nC=-1\nD=yes\nE=off\nF=40000\nG=-7\n");
    clsIniFile ini = OpenIni("General");
    struct Case {
        const char* entry;
        bool expected;
    };
    const Case cases[] = {{"A", true}, {"B", false}, {"C", true}, {"D", true}, {"E", false}};
    for (const Case& c : cases) EXPECT_EQ(ini.GetTF(c.entry, !c.expected), c.expected) << c.entry;
    EXPECT_TRUE(ini.GetTF("Missing", true));
    EXPECT_FALSE(ini.GetTF("Missing", false));
    EXPECT_EQ(ini.GetInt("G", 0), -7);
    EXPECT_EQ(ini.GetInt("Missing", 12), 12);
    EXPECT_THROW(ini.GetInt("F", 0), VbError);
    EXPECT_TRUE(ini.PutTF("T", true));
    EXPECT_EQ(ini.PutInt("N", -300), 1);
    EXPECT_EQ(ini.GetString("T", ""), "True");
    EXPECT_EQ(ini.GetString("N", ""), "-300");
}

TEST(clsIniFile, PathParts) {
    clsIniFile ini;
    ini.SetFullPath("/home/u/my.settings.ini");
    EXPECT_EQ(ini.FilePath(), "/home/u");
    EXPECT_EQ(ini.Filename(), "my");
    EXPECT_EQ(ini.FileExt(), "settings.ini");
    EXPECT_EQ(ini.PrivPath(), "/home/u/my.settings.ini");

    struct Case {
        const char* path;
        int choice;
        const char* name;
    };
    const Case names[] = {{"C:\\a\\b.c.d", 1, "b"},      {"C:\\a\\b.c.d", 2, "c.d"}, {"C:\\a\\b.c.d", 3, "b.c.d"},
                          {"C:file.txt", 0, "file.txt"}, {"noext", 1, "noext"},      {"", 1, "my"}};
    for (const Case& c : names) EXPECT_EQ(ini.ExtractName(c.path, c.choice), c.name) << c.path;
    EXPECT_EQ(ini.ExtractPath("C:\\"), "C:");
    EXPECT_EQ(ini.ExtractPath("C:\\dir\\sub\\"), "C:\\dir\\sub");
    EXPECT_EQ(ini.ExtractPath(""), "/home/u");
    const QString current = QDir::currentPath() == "/" ? "" : QDir::currentPath();
    EXPECT_EQ(ini.ExtractPath("C:"), current);
    EXPECT_EQ(ini.ExtractPath("file.ini"), current);
}

TEST(clsIniFile, SectionListings) {
    WriteIni(
        "[General]\nA=1\nnoequals\n; skipped=1\n"
        "  [Tools]   ; comment after the header\n"
        "[Two]]Brackets]\n"
        ";[Commented]\n"
        "[Empty]\n");
    clsIniFile ini = OpenIni("General");
    EXPECT_EQ(ini.GetSectEntries(), QString("A=1") + QChar(0) + "noequals" + QChar(0) + QChar(0));
    QList<IniEntry> entries{{"old", "value"}, {"x", "y"}, {"z", "w"}};
    EXPECT_EQ(ini.GetSectEntriesEx(entries), 2);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].value, "1");
    EXPECT_EQ(entries[1].name, "");
    EXPECT_EQ(entries[1].value, "noequals");

    for (const char* empty : {"Empty", "Missing"}) {
        clsIniFile section = OpenIni(empty);
        QList<IniEntry> untouched{{"keep", "me"}};
        EXPECT_EQ(section.GetSectEntriesEx(untouched), 0) << empty;
        EXPECT_EQ(untouched.size(), 1);
    }

    QStringList sections;
    EXPECT_EQ(ini.GetSectionsEx(sections), 3);
    EXPECT_EQ(sections, QStringList({"General", "Tools", "Empty"}));
    EXPECT_TRUE(ini.SectExist("tools"));
    EXPECT_TRUE(ini.SectExist("EMPTY"));
    EXPECT_FALSE(ini.SectExist("Two]]Brackets"));
    EXPECT_FALSE(ini.SectExist("Commented"));
}

TEST(clsIniFile, SectionsOfAMissingFileRaiseTheFileError) {
    clsIniFile ini = OpenIni("General");
    try {
        ini.GetSections();
        FAIL() << "no error raised";
    } catch (const VbError& error) { EXPECT_EQ(error.Number(), 53); }
    EXPECT_THROW(ini.SectExist("General"), VbError);
}

TEST(clsIniFile, DeletingEntriesAndSections) {
    WriteIni("[General]\nS=text\nN=5\nKeep=1\n[Other]\nO=1\n");
    clsIniFile ini = OpenIni("General");
    ini.DeleteStrEntry("s");
    ini.DeleteNumEntry("N");
    EXPECT_EQ(IniText(), "[General]\nKeep=1\n[Other]\nO=1\n");
    ini.DeleteSection();
    EXPECT_EQ(IniText(), "[General]\n[Other]\nO=1\n");
    EXPECT_EQ(ini.SectionName(), "");
    Dialogs().ExpectMessage(kNotRegistered);
    ini.PutString("A", "1");
}

TEST(clsIniFile, WinIniSwitchStaysOnTheSameFile) {
    clsIniFile ini = OpenIni("General");
    ini.SetUseWinINI(true);
    EXPECT_TRUE(ini.UseWinINI());
    EXPECT_EQ(ini.FullPath(), IniPath());
    ini.PutString("S", "text");
    ini.PutString("N", "5");
    ini.DeleteStrEntry("S");
    ini.DeleteNumEntry("N");
    EXPECT_EQ(IniText(), "[General]\nS=\nN=0\n");
    ini.SetUseWinINI(false);
    EXPECT_FALSE(ini.UseWinINI());
    ini.DeleteStrEntry("S");
    EXPECT_EQ(IniText(), "[General]\nN=0\n");
}

TEST(clsIniFile, ReadAndWriteOfAnyFileWhateverTheObjectsState) {
    clsIniFile ini;
    ini.IniWrite("Tools", "Sub2DivX", "/opt/sub2divx", IniPath());
    ini.IniWrite("Tools", "Count", "12", IniPath());
    EXPECT_EQ(ini.IniRead("tools", "sub2divx", 0, "none", false, IniPath()), "/opt/sub2divx");
    EXPECT_EQ(ini.IniRead("Tools", "Missing", 0, "none", false, IniPath()), "none");
    EXPECT_EQ(ini.IniRead("Tools", "Count", 3, "", true, IniPath()), "12");
    EXPECT_EQ(ini.IniRead("Tools", "Missing", 3, "", true, IniPath()), "3");
}

TEST(clsIniFile, ExistsFindsNormalFilesOnly) {
    QFile(TestProgramFolder() + "/Movie.AVI").open(QIODevice::WriteOnly);
    QFile(TestProgramFolder() + "/plain").open(QIODevice::WriteOnly);
    QDir(TestProgramFolder()).mkdir("folder.d");
    clsIniFile ini;
    EXPECT_TRUE(ini.Exists(TestProgramFolder() + "/movie.avi"));
    EXPECT_TRUE(ini.Exists(TestProgramFolder() + "/Movie"));
    EXPECT_TRUE(ini.Exists(TestProgramFolder() + "/plain"));
    EXPECT_FALSE(ini.Exists(TestProgramFolder() + "/folder.d"));
    EXPECT_FALSE(ini.Exists(TestProgramFolder() + "/missing.avi"));
    EXPECT_FALSE(ini.Exists(TestProgramFolder() + "/no/such/folder/a.txt"));
}
