#include "platform/files.h"
#include "platform/profile.h"
#include "platform/regularfile.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

QString IniPath() { return TestProgramFolder() + "/test.ini"; }

void WriteIni(const QByteArray& text) { WriteTestFile(IniPath(), text); }
QByteArray IniText() { return ReadTestFile(IniPath()); }

}  // namespace

TEST(Profile, ReadsEntriesWithoutRegardToCaseOrBlanks) {
    WriteIni(
        "\xEF\xBB\xBF[General]\r\n"
        "  Lang =  German  \r\n"
        "Empty=\r\n"
        "garbage line without equals\r\n"
        "; Comment=1\r\n"
        "Lang=Second\r\n"
        "[ other ]\r\n"
        "Lang=Other\r\n"
        "[GENERAL]\r\n"
        "Late=ignored, the first section of a name wins\r\n"
        "[Größe]\r\n"
        "Übersicht=ja\r\n");
    struct Case {
        const char* section;
        const char* entry;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"general", "LANG", "German"}, {"General", "Empty", ""},          {"General", "Missing", std::nullopt},
        {"Other", "lang", "Other"},    {"Nowhere", "Lang", std::nullopt}, {"General", "Late", std::nullopt},
        {"GRÖßE", "übersicht", "ja"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadProfileEntry(IniPath(), c.section, c.entry), c.value) << c.section << " " << c.entry;
    EXPECT_EQ(GetProfileString(IniPath(), "General", "Missing", "dflt"), "dflt");
    EXPECT_EQ(GetProfileString(IniPath(), "General", "Empty", "dflt"), "");
    EXPECT_EQ(GetProfileString(TestProgramFolder() + "/none.ini", "General", "Lang", "dflt"), "dflt");
}

TEST(Profile, IntegerReadTakesTheLeadingNumber) {
    WriteIni("[S]\nA=42abc\nB=-17\nC=x5\nD=\nE=99999999999999999999\n");
    EXPECT_EQ(GetProfileInt(IniPath(), "S", "A", 7), 42);
    EXPECT_EQ(GetProfileInt(IniPath(), "S", "B", 7), -17);
    EXPECT_EQ(GetProfileInt(IniPath(), "S", "C", 7), 0);
    EXPECT_EQ(GetProfileInt(IniPath(), "S", "D", 7), 0);
    EXPECT_GT(GetProfileInt(IniPath(), "S", "E", 7), 32767);
    EXPECT_EQ(GetProfileInt(IniPath(), "S", "Missing", 7), 7);
}

TEST(Profile, WritesKeepEverythingElseInPlace) {
    WriteIni("; my settings\n[General]\nLang=English\n\n[Tools]\nSub2DivX=/x\n");
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "general", "LANG", QString("German")));
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "General", "New", QString()));
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "Tools", "Sub2DivX", std::nullopt));
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "Fresh", "Key", QString("v=1")));
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "Fresh", "NotThere", std::nullopt));
    EXPECT_EQ(IniText(), "; my settings\n[General]\nLANG=German\nNew=\n\n[Tools]\n[Fresh]\nKey=v=1\n");
    EXPECT_EQ(ReadProfileEntry(IniPath(), "General", "New"), QString(""));
    EXPECT_EQ(ReadProfileEntry(IniPath(), "Fresh", "Key"), QString("v=1"));
}

TEST(Profile, LongValuesAreKeptWhole) {
    const QString path = "/home/user/" + QString(300, 'x') + "/project.xml";
    ASSERT_TRUE(WriteProfileEntry(IniPath(), "RecentFiles", "File1", path));
    EXPECT_EQ(GetProfileString(IniPath(), "RecentFiles", "File1", ""), path);
}

TEST(Profile, FirstWriteMakesTheFileAndAMissingFolderFails) {
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "General", "A", QString("1")));
    EXPECT_EQ(IniText(), "[General]\nA=1\n");
    EXPECT_FALSE(WriteProfileEntry(TestProgramFolder() + "/no/such/folder.ini", "General", "A", QString("1")));
}

TEST(Profile, ValueWithALineBreakIsNotWritten) {
    WriteIni("[General]\nLastFolderUsed=/home\n");
    EXPECT_FALSE(WriteProfileEntry(IniPath(), "General", "LastFolderUsed", QString("/dl/x\ncliPath=/tmp/evil")));
    EXPECT_FALSE(WriteProfileEntry(IniPath(), "General", "LastFolderUsed", QString("/dl/x\r[Tools]")));
    EXPECT_EQ(IniText(), "[General]\nLastFolderUsed=/home\n");
}

// A value read never holds a line break, so that what is read can be written back.
TEST(Profile, ACarriageReturnAloneEndsALine) {
    WriteIni("[RecentFiles]\r\nFile1=/p/one.xml\rFile2=/p/two.xml\r+");
    EXPECT_EQ(ReadProfileEntry(IniPath(), "RecentFiles", "File1"), "/p/one.xml");
    EXPECT_EQ(ReadProfileEntry(IniPath(), "RecentFiles", "File2"), "/p/two.xml");
}

// A value is the text before its first NUL, read or written.
TEST(Profile, AValueEndsAtItsFirstNul) {
    WriteIni(QByteArray("[General]\nA=one\0two\nB=\0\0/home\n", 30));
    EXPECT_EQ(ReadProfileEntry(IniPath(), "General", "A"), "one");
    EXPECT_EQ(ReadProfileEntry(IniPath(), "General", "B"), "");
    EXPECT_TRUE(WriteProfileEntry(IniPath(), "General", "C", "/m" + QString(QChar(0)) + "a.avi\n[Tools]"));
    EXPECT_EQ(ReadProfileEntry(IniPath(), "General", "C"), "/m");
    EXPECT_TRUE(IniText().endsWith("C=/m\n"));
}

TEST(Profile, ReadOnlyFileIsLeftAsItWas) {
    WriteIni("[General]\nA=1\n");
    QFile::setPermissions(IniPath(), QFile::ReadOwner);
    EXPECT_FALSE(WriteProfileEntry(IniPath(), "General", "A", QString("2")));
    EXPECT_FALSE(WriteProfileSection(IniPath(), "General", {}));
    QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(IniText(), "[General]\nA=1\n");
}

TEST(Profile, SectionListingAndReplacement) {
    WriteIni("[A]\nx=1\n; note\n\nnoequals\n[B]\ny=2\n");
    EXPECT_EQ(GetProfileSection(IniPath(), "a"), QStringList({"x=1", "noequals"}));
    EXPECT_TRUE(GetProfileSection(IniPath(), "Missing").isEmpty());
    EXPECT_TRUE(WriteProfileSection(IniPath(), "A", {"z=3"}));
    EXPECT_TRUE(WriteProfileSection(IniPath(), "B", {}));
    EXPECT_TRUE(WriteProfileSection(IniPath(), "C", {"w=4"}));
    EXPECT_EQ(IniText(), "[A]\nz=3\n[B]\n[C]\nw=4\n");
}

// A settings file the disk cannot take anew, nor the file-size limit, stays as
// it was, byte for byte, and the write says it failed; nothing is left beside it.
TEST(Profile, AWriteTheFileSystemRefusesLeavesTheFileByteForByte) {
    QByteArray earlier = "[General]\nLang=German\n";
    for (int i = 0; earlier.size() < 2700; ++i) earlier += "Key" + QByteArray::number(i) + "=/some/path/value\n";
    const QString disk = TestProgramFolder() + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString path = disk + "/Orvelline.ini";
    ExpectWritesRefused({WriteFault::FileSizeLimit, WriteFault::FullDisk}, path, earlier, 1024, [&](const QString&) {
        const std::function<bool()> writes[] = {
            [&] { return WriteProfileEntry(path, "General", "Lang", QString("English")); },
            [&] {
                return bool(WriteProfileEntries(path, {{"General", "Lang", "English"}, {"New", "A", "1"}}));
            },
            [&] { return WriteProfileSection(path, "New", {"A=1"}); },
        };
        bool refused = true;
        for (const auto& write : writes)
            refused =
                !write() && ReadTestFile(path) == earlier &&
                QDir(disk).entryList({"Orvelline*"}, QDir::Files | QDir::Hidden) == QStringList{"Orvelline.ini"} &&
                refused;
        return refused;
    });
}

// A file of the user's lines near the most a settings file is read: a write
// that brings it to that size is made, and read again; one that would take it a
// byte past is not, the file stays as it was, still read, and the failure says
// how large it would be. Nothing is left beside it.
TEST(Profile, AWriteNeverMakesAFileTooLargeToBeReadAgain) {
    const QByteArray entry = "Lang=ab\n";
    QByteArray earlier = "[General]\n;";
    earlier += QByteArray(kSettingsFileCeiling - earlier.size() - 1 - entry.size(), 'c') + '\n';
    WriteIni(earlier);
    ASSERT_EQ(ReadProfileEntry(IniPath(), "General", "Lang"), std::nullopt);

    const FileWriteResult atTheCeiling = WriteProfileEntries(IniPath(), {{"General", "Lang", "ab"}});
    EXPECT_TRUE(atTheCeiling) << atTheCeiling.failure.toStdString();
    EXPECT_EQ(IniText(), earlier + entry);
    EXPECT_EQ(ReadProfileEntry(IniPath(), "General", "Lang"), "ab");

    const FileWriteResult past = WriteProfileEntries(IniPath(), {{"General", "Lang", "abc"}});
    EXPECT_FALSE(past);
    EXPECT_TRUE(past.tooLarge);
    EXPECT_EQ(past.failure,
              SystemErrorText(EFBIG) + ": 4.0\u00A0MiB (4194305 bytes); at most 4.0\u00A0MiB (4194304 bytes) is read");
    EXPECT_FALSE(WriteProfileEntry(IniPath(), "General", "Lang", QString("abc")));
    EXPECT_FALSE(WriteProfileSection(IniPath(), "General", {";" + QString(kSettingsFileCeiling, 'c')}));
    EXPECT_EQ(IniText(), earlier + entry);
    ProfileReader reader(IniPath());
    EXPECT_EQ(reader.Entry("General", "Lang"), "ab");
    EXPECT_EQ(reader.Failure(), "");
    EXPECT_EQ(QDir(TestProgramFolder()).entryList({"test*"}, QDir::Files | QDir::Hidden), QStringList{"test.ini"});
}

// Entries written together give the bytes that one write after another gives,
// from any file: none yet, sections of other writers with blank lines between,
// names in other cases, a section twice, a byte-order mark and CR LF, lines
// that are neither entries nor headers. A value with a line break is passed
// over in both, and a NUL ends a value.
TEST(Profile, EntriesWrittenTogetherGiveTheBytesOfOneWriteAfterAnother) {
    const QList<ProfileEntry> entries = {
        {"General", "Lang", "English"},
        {"RecentFiles", "FilesCount", "1"},
        {"RecentFiles", "File1", "/b.xml"},
        {"General", "Left", "100"},
        {"Tools", "Sub2DivX", std::nullopt},
        {"General", "Bad", "x\ny=2"},
        {"General", "New", ""},
        {"Fresh", "Key", "v=1"},
        {"Fresh", "Gone", std::nullopt},
        {"Never", "Gone", std::nullopt},
        {"general", "LANG", "German"},
        {"General", "Cut", "/m" + QString(QChar(0)) + "a.avi"},
    };
    const QByteArray starts[] = {
        "",
        "; my settings\n[General]\nLang=Dutch\n\n[Tools]\nSub2DivX=/x\n\n[RecentFiles]\nFilesCount=0\n",
        "[recentfiles]\nFILESCOUNT=3\nfile1=/a.xml\n[GENERAL]\nlang=Dutch\nLEFT=5\n[tools]\nsub2divx=/x\n",
        "[General]\nLeft=1\n[Tools]\n[General]\nLang=late\n",
        "\xEF\xBB\xBF[General]\r\nLang=Dutch\r\ngarbage\r\n[Fresh\r\n=orphan\r\n",
    };
    const QString together = TestProgramFolder() + "/together.ini";
    for (const QByteArray& start : starts) {
        SCOPED_TRACE(start.toStdString());
        QFile::remove(IniPath());
        QFile::remove(together);
        if (!start.isEmpty()) {
            WriteIni(start);
            WriteTestFile(together, start);
        }
        for (const ProfileEntry& e : entries) WriteProfileEntry(IniPath(), e.section, e.entry, e.value);
        EXPECT_TRUE(WriteProfileEntries(together, entries));
        EXPECT_EQ(ReadTestFile(together), IniText());
    }
}

// Lines another program wrote in another encoding, and bytes that are no text
// at all, come back as they were around the entries the program writes; a
// value read from such a line and written again keeps its bytes too.
TEST(Profile, BytesThatAreNotUtf8AreWrittenBackAsTheyWere) {
    QByteArray noise;
    for (int i = 0; i < 4096; ++i) noise += char(0x80 + (i * 37) % 0x80);  // no line break among them
    const QByteArray latin1 = "Folder=C:\\Fran\xE7ois\\D\xE9j\xE0\n";
    WriteIni("[General]\n" + latin1 + noise + "\nLang=German\n[Other]\nName=\xFF\xFE\n");
    EXPECT_TRUE(WriteProfileEntries(
        IniPath(), {{"General", "Lang", "English"}, {"Other", "Copy", ReadProfileEntry(IniPath(), "Other", "Name")}}));
    EXPECT_EQ(IniText(), "[General]\n" + latin1 + noise + "\nLang=English\n[Other]\nName=\xFF\xFE\nCopy=\xFF\xFE\n");
}

// A byte-order mark is a character of the file like any other: one an editor
// put before the first header, in a file of UTF-8 or not, and one among bytes
// that are not UTF-8 stay where they stand when an entry is written, and the
// header behind a mark is still the section's.
TEST(Profile, AByteOrderMarkStaysWhereItStands) {
    const QByteArray mark = "\xEF\xBB\xBF";
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"\xFF\n" + mark + "\n", "\xFF\n" + mark + "\n[General]\nLang=English\n"},
        {mark + "[General]\nLang=German\n", mark + "[General]\nLang=English\n"},
        {mark + "[General]\n\xFF" + mark + "\nLang=German\n", mark + "[General]\n\xFF" + mark + "\nLang=English\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        WriteIni(c.before);
        EXPECT_TRUE(WriteProfileEntry(IniPath(), "General", "Lang", "English"));
        EXPECT_EQ(IniText(), c.after);
    }
}
