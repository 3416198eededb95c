#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"
#include "support/FileFaults.h"
#include "support/OtherAccount.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(Paths, AbsoluteRelativeAndJoined) {
    EXPECT_TRUE(IsAbsolutePath("/home/a.avi"));
    EXPECT_TRUE(IsAbsolutePath("C:\\movies\\a.avi"));
    EXPECT_TRUE(IsAbsolutePath(PathFromLocation("\\\\server\\a.avi")));
    EXPECT_FALSE(IsAbsolutePath("movies/a.avi"));
    EXPECT_FALSE(IsAbsolutePath("a.avi"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_EQ(JoinPath("/p", "a.avi"), "/p/a.avi");
    EXPECT_EQ(JoinPath("/p/", "a.avi"), "/p/a.avi");
    EXPECT_EQ(JoinPath("C:\\p\\", "a.avi"), "C:\\p\\/a.avi");  // "\" is a character of a name
    EXPECT_EQ(ResolvePath("/proj", "movies\\a.avi"), "/proj/movies\\a.avi");
    EXPECT_EQ(ResolvePath("/proj", PathFromLocation("movies\\a.avi")), "/proj/movies/a.avi");
    EXPECT_EQ(ResolvePath("/proj", "/abs/a.avi"), "/abs/a.avi");
    EXPECT_EQ(LastSeparatorIndex("a/b\\c"), 1);
    EXPECT_EQ(LastSeparatorIndex("abc"), -1);
}

TEST(Paths, LogBesideTheOutputWithTheExtensionReplaced) {
    EXPECT_EQ(LogPathFor("/out/MyDisc.divx"), "/out/MyDisc.log");
    EXPECT_EQ(LogPathFor("D:\\Discs\\MyDisc.divx"), "D:\\Discs\\MyDisc.log");
    EXPECT_EQ(LogPathFor("/out/movie.avi"), "/out/movie.log");  // not cut at a fixed length
    EXPECT_EQ(LogPathFor("/out/a.b"), "/out/a.log");
    EXPECT_EQ(LogPathFor("/out.d/MyDisc"), "/out.d/MyDisc.log");  // a dot in a folder is no extension
    EXPECT_EQ(LogPathFor("x.tar.divx"), "x.tar.log");
    EXPECT_EQ(ReplaceExtension("/p/menu.avi", ".divx"), "/p/menu.divx");
}

TEST(Paths, JpegPicturesByExtensionInAnyCase) {
    EXPECT_TRUE(IsJpegPath("/menus/sky.jpg"));
    EXPECT_TRUE(IsJpegPath("C:\\Menus\\MENU.JPG"));
    EXPECT_TRUE(IsJpegPath("sky.Jpg"));
    EXPECT_FALSE(IsJpegPath("sky.jpeg"));
    EXPECT_FALSE(IsJpegPath("sky.jpg.avi"));
    EXPECT_FALSE(IsJpegPath("jpg"));
}

TEST(Files, ExistsDeleteAndFolders) {
    const QString root = TestProgramFolder();
    WriteTestFile(root + "/movie.avi", "x");
    ASSERT_TRUE(MakeFolder(root + "/one/two"));
    EXPECT_TRUE(FileExists(root + "/movie.avi"));
    EXPECT_FALSE(FileExists(root + "\\movie.avi"));  // "\" is a character of a name
    EXPECT_FALSE(FileExists(root + "/one"));         // a folder is not a file
    EXPECT_TRUE(FolderExists(root + "/one"));
    EXPECT_FALSE(FileExists(root + "/missing.avi"));
    EXPECT_TRUE(DeleteFile(root + "/movie.avi"));
    EXPECT_FALSE(DeleteFile(root + "/movie.avi"));
    EXPECT_FALSE(DeleteFile(root + "/one"));
    EXPECT_TRUE(FolderExists(root + "/one"));
}

// A name is taken by anything that bears it, what it leads to aside.
TEST(Files, ANameIsTakenByAnythingThatBearsIt) {
    const QString root = TestProgramFolder();
    WriteTestFile(root + "/file", "x");
    ASSERT_TRUE(MakeFolder(root + "/folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root + "/gone", root + "/link to nothing"));
    for (const char* name : {"file", "folder", "pipe", "link to nothing"})
        EXPECT_TRUE(NameTaken(root + "/" + name)) << name;
    EXPECT_FALSE(NameTaken(root + "/gone"));
    EXPECT_FALSE(NameTaken(root + "/file/below a file"));
}

// One file however it is reached; two files alike in content are two. A folder
// reached through a link is left by ".." into the link's target's parent, as the
// file system goes, not back where the link stands.
TEST(Files, SameFileByAnyPathThatReachesIt) {
    const QString folder = TestProgramFolder();
    WriteTestFile(folder + "/movie.avi", "movie");
    WriteTestFile(folder + "/copy.avi", "movie");
    QDir().mkpath(folder + "/sub/deeper");
    QDir().mkpath(folder + "/elsewhere");
    ASSERT_TRUE(QFile::link(folder + "/movie.avi", folder + "/sub/link.avi"));
    ASSERT_TRUE(QFile::link(folder + "/sub", folder + "/elsewhere/sdir"));
    ASSERT_TRUE(QFile::link(folder + "/sub/deeper", folder + "/elsewhere/ddir"));
    WriteTestFile(folder + "/elsewhere/movie.avi", "another movie");
    ASSERT_TRUE(::link(QFile::encodeName(folder + "/movie.avi").constData(),
                       QFile::encodeName(folder + "/second name.avi").constData()) == 0);
    const struct {
        QString first, second;
        bool same;
    } cases[] = {
        {folder + "/movie.avi", folder + "/movie.avi", true},
        {folder + "/movie.avi", folder + "\\movie.avi", false},
        {folder + "/movie.avi", folder + "/sub/../movie.avi", true},
        {folder + "/movie.avi", folder + "/sub/link.avi", true},
        {folder + "/movie.avi", folder + "/second name.avi", true},
        {folder + "/movie.avi", folder + "/elsewhere/sdir/../movie.avi", true},
        {folder + "/movie.avi", folder + "/elsewhere/ddir/../../movie.avi", true},
        {folder + "/movie.avi", folder + "/elsewhere/sdir/../sub/link.avi", true},
        {folder + "/elsewhere/movie.avi", folder + "/elsewhere/sdir/../movie.avi", false},
        {folder + "/movie.avi", folder + "/copy.avi", false},
        {folder + "/movie.avi", folder + "/missing.avi", false},
        {folder + "/movie.avi", QString(), false},
        // Files not made yet: the same name in the same folder, however reached.
        {folder + "/gone.avi", folder + "/sub/../gone.avi", true},
        {folder + "/gone.avi", folder + "/elsewhere/sdir/../gone.avi", true},
        {folder + "/sub/gone.avi", folder + "/elsewhere/sdir/gone.avi", true},
        {folder + "/elsewhere/gone.avi", folder + "/elsewhere/sdir/../gone.avi", false},
        {folder + "/no folder/gone.avi", folder + "/no folder/../no folder/gone.avi", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameFile(c.first, c.second), c.same) << c.first.toStdString() << " " << c.second.toStdString();
        EXPECT_EQ(IsSameFile(c.second, c.first), c.same) << c.second.toStdString() << " " << c.first.toStdString();
    }
}

// A location made for a folder names, from the folder's real place, the file the
// path reached: through a linked folder on either side and ".." after a link; a
// link to the file itself stays named as it is.
TEST(Paths, LocationFromAFolderNamesTheFileTheSystemReaches) {
    const QString root = TestProgramFolder();
    for (const char* folder : {"/proj/sub", "/elsewhere/deep/real", "/other/side"}) QDir().mkpath(root + folder);
    for (const char* file : {"/proj/movie.avi", "/elsewhere/deep/movie.avi", "/other/c.avi", "/proj/c.avi"})
        WriteTestFile(root + file, file);
    ASSERT_TRUE(QFile::link(root + "/elsewhere/deep/real", root + "/proj/lnk"));
    ASSERT_TRUE(QFile::link(root + "/other/side", root + "/proj/side"));
    ASSERT_TRUE(QFile::link(root + "/proj/movie.avi", root + "/proj/link.avi"));
    const struct {
        QString folder, file, location;
    } cases[] = {
        {root + "/proj/lnk", root + "/proj/movie.avi", "../../../proj/movie.avi"},
        {root + "/proj", root + "/proj/side/../c.avi", "../other/c.avi"},
        {root + "/proj/lnk", root + "/proj/side/../c.avi", "../../../other/c.avi"},
        {root + "/proj/lnk", root + "/proj/link.avi", "../../../proj/link.avi"},
        {root + "/proj/lnk", root + "/proj/lnk/new.avi", "new.avi"},
        {root + "/proj", root + PathFromLocation("\\proj\\sub\\gone.avi"), "sub/gone.avi"},
    };
    for (const auto& c : cases) {
        const QString location = LocationFrom(c.folder, c.file);
        EXPECT_EQ(location, c.location) << c.folder.toStdString() << " " << c.file.toStdString();
        EXPECT_TRUE(IsSameFile(ResolvePath(c.folder, location), c.file)) << location.toStdString();
    }
}

TEST(Files, FindFilesMatchesWithoutRegardToCase) {
    const QString root = TestProgramFolder();
    for (const char* name : {"_tmpFile_1_a.xml", "_TMPFILE_2_b.XML", "_tmpFile_3.txt", "other.xml"})
        WriteTestFile(root + '/' + name, "");
    MakeFolder(root + "/_tmpFile_dir.xml");
    QStringList found = FindFiles(root, "_tmpFile_*.xml");
    found.sort();
    EXPECT_EQ(found, QStringList({"_TMPFILE_2_b.XML", "_tmpFile_1_a.xml"}));
    EXPECT_TRUE(FindFiles(root + "/missing", "*.*").isEmpty());
}

// Plain patterns are compared as texts, the others go through the wildcard
// expression: both kinds find what the wildcard rules say, without regard to case.
TEST(Files, FindFilesByPlainAndWildcardPatterns) {
    const QString root = TestProgramFolder();
    for (const char* name : {"Sunset.bmp", "a.BMP", ".hidden.bmp", "abc.txt", "b.txt", "x", "xx", "noext",
                             "\xc3\x84rger.bmp", "English.Orvelline.exe.xml", "English.Orvelline.exe.xml.New"})
        WriteTestFile(root + '/' + QString::fromUtf8(name), "");
    MakeFolder(root + "/folder.bmp");
    const struct {
        const char* pattern;
        QStringList found;
    } cases[] = {
        {"*.bmp", {".hidden.bmp", "Sunset.bmp", "a.BMP", "\xc3\x84rger.bmp"}},
        {"\xc3\xa4RGER.BMP", {"\xc3\x84rger.bmp"}},
        {"sunset.bmp", {"Sunset.bmp"}},
        {"sunset", {}},
        {"*bmp", {".hidden.bmp", "Sunset.bmp", "a.BMP", "\xc3\x84rger.bmp"}},
        {"english*.xml", {"English.Orvelline.exe.xml"}},
        {"*.xml.new", {"English.Orvelline.exe.xml.New"}},
        {"x*x", {"xx"}},  // the star may be empty, but head and tail do not overlap
        {"*",
         {".hidden.bmp", "English.Orvelline.exe.xml", "English.Orvelline.exe.xml.New", "Sunset.bmp", "a.BMP", "abc.txt",
          "b.txt", "noext", "x", "xx", "\xc3\x84rger.bmp"}},
        {"*.*",
         {".hidden.bmp", "English.Orvelline.exe.xml", "English.Orvelline.exe.xml.New", "Sunset.bmp", "a.BMP", "abc.txt",
          "b.txt", "\xc3\x84rger.bmp"}},
        {"?.txt", {"b.txt"}},
        {"[ab]*.TXT", {"abc.txt", "b.txt"}},
        {"*.exe.*", {"English.Orvelline.exe.xml", "English.Orvelline.exe.xml.New"}},
    };
    for (const auto& c : cases) {
        QStringList found = FindFiles(root, QString::fromUtf8(c.pattern));
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected) << c.pattern;
    }
}

TEST(Files, ListSubFoldersSkipsFilesAndDots) {
    const QString root = TestProgramFolder();
    MakeFolder(root + "/b");
    MakeFolder(root + "/.hidden");
    WriteTestFile(root + "/file.txt", "");
    QStringList folders = ListSubFolders(root);
    folders.sort();
    EXPECT_EQ(folders, QStringList({".hidden", "b"}));
    EXPECT_TRUE(ListSubFolders(root + "/none").isEmpty());
}

TEST(Files, ReadTextLines) {
    const QString root = TestProgramFolder();
    WriteTestFile(root + "/crlf.txt", "100\r\n200\r\n\r\n300");
    WriteTestFile(root + "/lf.txt", "a\nb\n");
    WriteTestFile(root + "/empty.txt", "");
    WriteTestFile(root + "/utf8.txt", "Kapitel \xc3\xbc\n");
    EXPECT_EQ(*ReadTextLines(root + "/crlf.txt"), QStringList({"100", "200", "", "300"}));
    EXPECT_EQ(*ReadTextLines(root + "/lf.txt"), QStringList({"a", "b"}));
    EXPECT_TRUE(ReadTextLines(root + "/empty.txt")->isEmpty());
    EXPECT_EQ(ReadTextLines(root + "/utf8.txt")->first(), QString::fromUtf8("Kapitel \xc3\xbc"));
    EXPECT_FALSE(ReadTextLines(root + "/missing.txt").has_value());
    EXPECT_FALSE(ReadTextLines(root).has_value());
}

// A file replaced whole takes the place of the file the system reaches: through
// a link to it, which stays a link, or through a linked folder and "..". It
// keeps that file's permissions, and a name as long as a name may be but for a
// few bytes is replaced like any other; nothing is left beside it.
TEST(Files, ReplaceFileReplacesTheFileTheSystemReachesKeepingItsPermissions) {
    const QString root = TestProgramFolder();
    ASSERT_TRUE(QDir().mkpath(root + "/discs/deep") && QDir().mkpath(root + "/desk"));
    ASSERT_TRUE(QFile::link(root + "/discs/deep", root + "/desk/lnk"));
    ASSERT_TRUE(QFile::link(root + "/discs/settings.ini", root + "/desk/settings.ini"));
    const QString longName = QString(123, QChar(0x0119)) + ".xml";  // 250 bytes
    const struct {
        QString named;  // as the writer names it
        QString file;   // the file replaced
    } cases[] = {
        {root + "/discs/plain.xml", root + "/discs/plain.xml"},
        {root + "/desk/settings.ini", root + "/discs/settings.ini"},
        {root + "/desk/lnk/../project.xml", root + "/discs/project.xml"},
        {root + "/discs/" + longName, root + "/discs/" + longName},
    };
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        WriteTestFile(c.file, "earlier");
        ASSERT_TRUE(QFile::setPermissions(c.file, kept));
        const FileWriteResult written =
            ReplaceFile(c.named, [](const ByteSink& sink) { sink(std::string_view("replaced")); });
        EXPECT_TRUE(written) << written.failure.toStdString();
        EXPECT_EQ(ReadTestFile(c.file), "replaced");
        EXPECT_EQ(QFile::permissions(c.file) & ~(QFile::ReadUser | QFile::WriteUser), kept);
    }
    EXPECT_TRUE(QFileInfo(root + "/desk/settings.ini").isSymLink());
    EXPECT_EQ(QDir(root + "/discs").entryList(QDir::Files).size(), 4);
    EXPECT_EQ(QDir(root + "/desk").entryList(QDir::Files | QDir::NoSymLinks), QStringList());
}

// A name that is links leading round in a loop reaches no file: a write to it
// is refused with the system's reason, and the links stay as they were.
TEST(Files, ReplaceFileRefusesLinksInALoopAndLeavesThem) {
    const QString root = TestProgramFolder();
    ASSERT_TRUE(QFile::link(root + "/b.xml", root + "/a.xml"));
    ASSERT_TRUE(QFile::link(root + "/a.xml", root + "/b.xml"));
    const FileWriteResult written =
        ReplaceFile(root + "/a.xml", [](const ByteSink& sink) { sink(std::string_view("replaced")); });
    EXPECT_FALSE(written);
    EXPECT_EQ(written.failure, SystemErrorText(ELOOP));
    EXPECT_EQ(QFileInfo(root + "/a.xml").symLinkTarget(), root + "/b.xml");
    EXPECT_EQ(QFileInfo(root + "/b.xml").symLinkTarget(), root + "/a.xml");
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::NoSymLinks), QStringList()) << "nothing left beside them";
}

// Whether a folder takes new files is what the system says for the user
// asking: one nobody may write takes them from root, whom the system lets
// through, and from no other user, who may make files in a folder open to
// all. A file nobody may write is marked read-only, and no user replaces it.
TEST(Files, AFolderTakesNewFilesAsTheSystemSaysForItsUser) {
    const QString root = TestProgramFolder();
    const QString closed = root + "/closed", open = root + "/open";
    ASSERT_TRUE(QDir().mkpath(closed) && QDir().mkpath(open));
    const QString marked = WriteProgramFile("open/marked.xml", "kept");
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions entered = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QFile::Permissions written = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(closed, readable | entered));
    ASSERT_TRUE(QFile::setPermissions(open, readable | entered | written));
    ASSERT_TRUE(QFile::setPermissions(marked, readable));
    // Another user may enter the program folder on the way to them.
    const QFile::Permissions before = QFile::permissions(root);
    ASSERT_TRUE(QFile::setPermissions(root, before | QFile::ExeOther));
    const bool asRoot = ::geteuid() == 0;
    const struct {
        const char* what;
        int refusal;
        int expected;
    } cases[] = {
        {"a folder nobody may write, to this user", WriteRefusal(closed), asRoot ? 0 : EACCES},
        {"a file nobody may write, to this user", WriteRefusal(marked), EACCES},
        {"a folder open to all, to this user", WriteRefusal(open), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.refusal, c.expected) << c.what;
    constexpr uid_t kNobody = 65534;
    if (const std::optional<std::string> why = CannotActAs(kNobody)) {
        std::cout << "[  SKIPPED ] asked by another user: " << *why << "\n";
    } else if (!OthersPassAbove(root)) {
        std::cout << "[  SKIPPED ] asked by another user: other accounts cannot reach " << root.toStdString() << "\n";
    } else {
        // Asked by a process of another user.
        const auto asAnother = [](const QString& path) {
            const int status = StatusOfChild([&] {
                if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0)
                    return 255;
                return WriteRefusal(path);
            });
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        EXPECT_EQ(asAnother(closed), EACCES) << "a folder nobody may write, to another user";
        EXPECT_EQ(asAnother(open), 0) << "a folder open to all, to another user";
    }
    QFile::setPermissions(root, before);
}
