/*
 * Tests the INI file object against a real settings file in the test's program folder. Most tests
 * write the file's text, open an object on a section, call it and compare either the answer or the
 * whole file afterwards. An object without a registered path and section answers with a message
 * box, which a test must announce before the call that raises it. The last two tests cover when
 * the object may reuse what it has read: changes by other programs must be seen, yet repeated
 * reads should not open the file again.
 */
#include "platform/vbcompat.h"
#include "services/clsIniFile.h"
#include "support/DialogScript.h"
#include "support/FileEvents.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>

namespace {

const char* const kNotRegistered = "[Section] and FileName Not Registered in Private.Ini!";

// The same path a new object starts with, so tests can compare the two.
QString IniPath() { return TestProgramFolder() + "/Orvelline.ini"; }

void WriteIni(const QByteArray& text) { WriteTestFile(IniPath(), text); }
QByteArray IniText() { return ReadTestFile(IniPath()); }

// Returns a new, ready object at each call, so a read through it does not lean on what a test's
// earlier object held.
clsIniFile OpenIni(const QString& section) {
    clsIniFile ini;
    ini.SetFullPath(IniPath());
    ini.SetSectionName(section);
    return ini;
}

// Gives the file a modification time, to the nanosecond.
void SetModified(const QString& path, const timespec& modified) {
    // The first time is for access, the second for modification; both get the same value.
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec ModifiedOf(const QString& path) {
    struct stat status {};
    // An ASSERT would not compile here, as it returns without a value.
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mtim;
}

// Another program rewriting the file in place within one tick of the file clock:
// same file, same size, same modification time.
void RewriteInTheSameTick(const QString& path, const QByteArray& bytes) {
    // The stamp is taken before the write, which would replace it, and put back afterwards.
    const timespec modified = ModifiedOf(path);
    WriteTestFile(path, bytes);
    SetModified(path, modified);
}

}  // namespace

TEST(clsIniFile, NewObjectPointsAtTheProgramSettingsButIsNotReadyYet) {
    WriteIni("[General]\nLang=German\n");
    clsIniFile fresh;
    EXPECT_EQ(fresh.FullPath(), IniPath());
    EXPECT_EQ(fresh.SectionName(), "General");
    Dialogs().ExpectMessage(kNotRegistered);
    // An object that is not ready returns an empty text and not the caller's default.
    EXPECT_EQ(fresh.GetString("Lang", "x"), "");
    EXPECT_EQ(Dialogs().Shown().last().title, "IniFile Logic Error");
    EXPECT_EQ(Dialogs().Shown().last().style, vbInformation);

    clsIniFile assigned;
    // Assigning the path makes the object ready even though it is the path it already had; the
    // section stays General.
    assigned.SetFullPath(IniPath());
    EXPECT_EQ(assigned.GetString("Lang", "x"), "German");
}

TEST(clsIniFile, BlankSectionLeavesTheObjectNotReadyAndTouchesNoFile) {
    clsIniFile ini = OpenIni("   ");
    // One message for each of the two refused calls below.
    Dialogs().ExpectMessage(kNotRegistered).ExpectMessage(kNotRegistered);
    EXPECT_EQ(ini.PutString("A", "1"), 0);
    // False in spite of the default true: the default stands in for a missing entry, not for an
    // object that is not ready.
    EXPECT_FALSE(ini.GetTF("A", true));
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST(clsIniFile, MissingEmptyAndLongEntries) {
    clsIniFile ini = OpenIni("General");
    EXPECT_EQ(ini.GetString("Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.PutString("Empty", ""), 1);
    // An entry that exists with no value is not a missing one, so the default is not used.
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
    // The default passed is the opposite of what is expected, so a pass must come from the stored
    // text: B=2 is read with default true and still gives false.
    for (const Case& c : cases) EXPECT_EQ(ini.GetTF(c.entry, !c.expected), c.expected) << c.entry;
    EXPECT_TRUE(ini.GetTF("Missing", true));
    EXPECT_FALSE(ini.GetTF("Missing", false));
    EXPECT_EQ(ini.GetInt("G", 0), -7);
    EXPECT_EQ(ini.GetInt("Missing", 12), 12);
    // 40000 is beyond 32767, the top of a signed 16-bit number; the call raises an error and
    // neither wraps round nor falls back to the default.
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
    // The name ends at the first dot, so the extension is "settings.ini" and not "ini".
    EXPECT_EQ(ini.Filename(), "my");
    EXPECT_EQ(ini.FileExt(), "settings.ini");
    EXPECT_EQ(ini.PrivPath(), "/home/u/my.settings.ini");

    struct Case {
        const char* path;
        int choice;
        const char* name;
    };
    // A backslash is a character of a name.
    const Case names[] = {{"/a/b.c.d", 1, "b"},          {"/a/b.c.d", 2, "c.d"}, {"/a/b.c.d", 3, "b.c.d"},
                          {"C:file.txt", 0, "file.txt"}, {"noext", 1, "noext"},  {"", 1, "my"},
                          {"/a\\b.c", 3, "a\\b.c"}};
    // Choice 1 gives the part before the first dot, 2 the part after it, 3 both. An empty path
    // falls back to the object's own file, hence "my".
    for (const Case& c : names) EXPECT_EQ(ini.ExtractName(c.path, c.choice), c.name) << c.path;
    EXPECT_EQ(ini.ExtractPath("/dir/"), "/dir");
    EXPECT_EQ(ini.ExtractPath("/dir/sub\\x/"), "/dir/sub\\x");
    EXPECT_EQ(ini.ExtractPath(""), "/home/u");
    // In the root folder the expected path is empty, since a path comes back without its trailing
    // slash.
    const QString current = QDir::currentPath() == "/" ? "" : QDir::currentPath();
    // A drive without a folder, like a bare file name, stands for the current folder.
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
    // Entries are separated by a null character and a second one ends the list; the comment line
    // is left out.
    EXPECT_EQ(ini.GetSectEntries(), QString("A=1") + QChar(0) + "noequals" + QChar(0) + QChar(0));
    // Three old entries against two in the section, so leftovers would show in the size.
    QList<IniEntry> entries{{"old", "value"}, {"x", "y"}, {"z", "w"}};
    EXPECT_EQ(ini.GetSectEntriesEx(entries), 2);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].value, "1");
    // A line without an equals sign comes back as a value with an empty name.
    EXPECT_EQ(entries[1].name, "");
    EXPECT_EQ(entries[1].value, "noequals");

    for (const char* empty : {"Empty", "Missing"}) {
        clsIniFile section = OpenIni(empty);
        QList<IniEntry> untouched{{"keep", "me"}};
        EXPECT_EQ(section.GetSectEntriesEx(untouched), 0) << empty;
        // With nothing to list, the caller's list keeps its contents instead of being cleared.
        EXPECT_EQ(untouched.size(), 1);
    }

    QStringList sections;
    // Indentation and a trailing comment do not spoil the Tools header, but the header with
    // brackets inside its name and the commented one are not counted.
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
    // The section's entries go, but its header stays in the file.
    EXPECT_EQ(IniText(), "[General]\n[Other]\nO=1\n");
    // Deleting the section also clears the object's section name, so the write below is refused
    // with the message.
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
    // With the switch on, deleting an entry keeps its line and resets the value: empty for a text,
    // 0 for a number.
    EXPECT_EQ(IniText(), "[General]\nS=\nN=0\n");
    ini.SetUseWinINI(false);
    EXPECT_FALSE(ini.UseWinINI());
    // With the switch off again, the same call removes the whole line.
    ini.DeleteStrEntry("S");
    EXPECT_EQ(IniText(), "[General]\nN=0\n");
}

TEST(clsIniFile, ReadAndWriteOfAnyFileWhateverTheObjectsState) {
    clsIniFile ini;
    // The path is passed with each call, so the object needs no setup and shows no message.
    ini.IniWrite("Tools", "Sub2DivX", "/opt/sub2divx", IniPath());
    ini.IniWrite("Tools", "Count", "12", IniPath());
    EXPECT_EQ(ini.IniRead("tools", "sub2divx", 0, "none", false, IniPath()), "/opt/sub2divx");
    EXPECT_EQ(ini.IniRead("Tools", "Missing", 0, "none", false, IniPath()), "none");
    EXPECT_EQ(ini.IniRead("Tools", "Count", 3, "", true, IniPath()), "12");
    // The flag selects the numeric default 3 over the text one; the answer is text either way.
    EXPECT_EQ(ini.IniRead("Tools", "Missing", 3, "", true, IniPath()), "3");
}

TEST(clsIniFile, ExistsFindsNormalFilesOnly) {
    QFile(TestProgramFolder() + "/Movie.AVI").open(QIODevice::WriteOnly);
    QFile(TestProgramFolder() + "/plain").open(QIODevice::WriteOnly);
    QDir(TestProgramFolder()).mkdir("folder.d");
    clsIniFile ini;
    EXPECT_TRUE(ini.Exists(TestProgramFolder() + "/movie.avi"));
    // A name given without its extension finds Movie.AVI as well.
    EXPECT_TRUE(ini.Exists(TestProgramFolder() + "/Movie"));
    EXPECT_TRUE(ini.Exists(TestProgramFolder() + "/plain"));
    // A folder does not count, even with a name that looks like a file's.
    EXPECT_FALSE(ini.Exists(TestProgramFolder() + "/folder.d"));
    EXPECT_FALSE(ini.Exists(TestProgramFolder() + "/missing.avi"));
    EXPECT_FALSE(ini.Exists(TestProgramFolder() + "/no/such/folder/a.txt"));
}

TEST(clsIniFile, FileChangedByAnotherProgramBetweenTwoReadsIsSeen) {
    // Recently changed, then changed again without a new stamp: after a read and after a write of our own.
    WriteIni("[General]\nLang=German\n");
    EXPECT_EQ(OpenIni("General").GetString("Lang", ""), "German");
    // German and Polish both have six letters, so the size stays the same too.
    RewriteInTheSameTick(IniPath(), "[General]\nLang=Polish\n");
    EXPECT_EQ(OpenIni("General").GetString("Lang", ""), "Polish");
    EXPECT_EQ(OpenIni("General").PutString("Mode", "1"), 1);
    RewriteInTheSameTick(IniPath(), "[General]\nLang=Danish\nMode=2\n");
    EXPECT_EQ(OpenIni("General").GetString("Lang", ""), "Danish");
    EXPECT_EQ(OpenIni("General").GetInt("Mode", 0), 2);

    // A file last changed long ago is kept as read until it changes again.
    SetModified(IniPath(), {1'000'000'000, 0});
    EXPECT_EQ(OpenIni("General").GetString("Lang", ""), "Danish");
    WriteTestFile(IniPath(), "[General]\nLang=French\nMode=3\n");
    EXPECT_EQ(OpenIni("General").GetString("Lang", ""), "French");
    SetModified(IniPath(), {1'000'000'000, 0});
    // The stamp is back at the value of an earlier read, but Mode=3 is what the file now holds.
    EXPECT_EQ(OpenIni("General").GetInt("Mode", 0), 3);
    WriteTestFile(IniPath(), "[General]\nLang=French\nMode=4\n");
    // Comparing whole seconds would miss this change.
    SetModified(IniPath(), {1'000'000'000, 1});  // a nanosecond apart
    EXPECT_EQ(OpenIni("General").GetInt("Mode", 0), 4);
    // The same size with the modification time put back, as cp -p or an editor that keeps it.
    WriteTestFile(IniPath(), "[General]\nLang=French\nMode=5\n");
    // Size and modification time now match the previous read and cannot give the change away. The
    // file's status change time still moves on, as utimensat cannot set it.
    SetModified(IniPath(), {1'000'000'000, 1});
    EXPECT_EQ(OpenIni("General").GetInt("Mode", 0), 5);
    clsIniFile ini = OpenIni("General");
    QStringList sections;
    QFile::remove(IniPath());
    // The object was opened before the file went, and must not answer from what was read earlier.
    EXPECT_EQ(ini.GetString("Lang", "gone"), "gone");
    EXPECT_THROW(ini.GetSectionsEx(sections), VbError);
}

// An object reads a file just written once, however many entries it reads, and
// reads it again once the program has written a settings file.
TEST(clsIniFile, AnObjectReadsTheFileOnceUntilTheProgramWritesIt) {
    WriteIni("[General]\nLang=German\nMode=1\n[Tools]\n");
    // Watching starts after the test's own write, so that the write is not counted as an opening.
    FileEvents events(IniPath());
    clsIniFile ini = OpenIni("General");
    EXPECT_EQ(ini.GetString("Lang", ""), "German");
    EXPECT_EQ(ini.GetInt("Mode", 0), 1);
    EXPECT_EQ(ini.GetTF("Mode", false), true);
    EXPECT_EQ(ini.GetSectEntries(), QString("Lang=German") + QChar(0) + "Mode=1" + QChar(0) + QChar(0));
    EXPECT_TRUE(ini.SectExist("tools"));
    // Five reads of different kinds, two of them listings, share one opening of the file.
    EXPECT_EQ(events.Opened(), 1);

    // The write goes through another object, yet the first one must not answer from its older
    // copy.
    EXPECT_EQ(OpenIni("General").PutString("Lang", "Polish"), 1);
    EXPECT_EQ(ini.GetString("Lang", ""), "Polish");
    clsIniFile elsewhere;
    // A write by explicit path, from an object never set up, has the same effect on the first
    // object.
    elsewhere.IniWrite("General", "Mode", "2", IniPath());
    EXPECT_EQ(ini.GetInt("Mode", 0), 2);
}
