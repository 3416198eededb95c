// Files kept aside while a Create makes their replacements: names as long as a
// file's name may be, the folders a killed Create leaves behind, and the look
// at their folder that a Create takes once.

#include "platform/app.h"
#include "platform/outputfile.h"
#include "platform/replacedfiles.h"
#include "platform/wholefile.h"
#include "support/DialogScript.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <csignal>
#include <iostream>
#include <QDir>

namespace {

// The entries of the program folder that are kept folders.
QStringList KeptFolders() {
    return QDir(AppPath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(".kept-");
}

}  // namespace

// A name up to the longest a file may have is kept aside, given back and let go
// like any other: its kept folder's name is cut short, between characters.
TEST(ReplacedFiles, ANameAsLongAsAFilesMayBeIsKeptAsideAndGivenBack) {
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"243 bytes", QString(239, 'a') + ".avi"},
        {"244 bytes", QString(240, 'a') + ".avi"},
        {"255 bytes", QString(251, 'a') + ".avi"},
        {"254 bytes of two-byte letters", QString(125, QChar(0xE9)) + ".avi"},
        {"252 bytes of four-byte letters", QString::fromUcs4(U"\U0001F3AC").repeated(62) + ".avi"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        const QString file = AppPath() + "/" + n.name;
        WriteTestFile(file, "the earlier video");
        ASSERT_TRUE(QFile::exists(file));
        for (const bool completed : {false, true}) {
            ReplacedFiles replaced;
            EXPECT_EQ(replaced.KeepAside({file}), QStringList());
            EXPECT_FALSE(QFile::exists(file));
            ASSERT_EQ(KeptFolders().size(), 1);
            EXPECT_TRUE(n.name.startsWith(KeptFolders().first().section(".orvelline.kept-", 0, 0)))
                << "named after the file";
            WriteTestFile(file, "the new video");
            if (completed) replaced.LetGo();
            else
                replaced.PutBack();
            EXPECT_EQ(ReadTestFile(file), completed ? "the new video" : "the earlier video");
            EXPECT_EQ(KeptFolders(), QStringList());
        }
        QFile::remove(file);
    }
}

// A file named through a linked folder and "..", which lead onto another file
// system, is kept aside beside itself where the system puts it, and given back.
TEST(ReplacedFiles, AFileNamedThroughALinkedFolderIsKeptBesideItself) {
    const QString discs = AppPath() + "/discs", desk = AppPath() + "/desk";
    ASSERT_TRUE(QDir().mkpath(discs) && QDir().mkpath(desk));
    const std::optional<bool> givenBack = InSmallFileSystemOfThisThread(discs, [&] {
        if (!QDir().mkpath(discs + "/deep") || !QFile::link(discs + "/deep", desk + "/lnk")) return false;
        WriteTestFile(discs + "/menu.avi", "the earlier video");
        const QString file = desk + "/lnk/../menu.avi";
        ReplacedFiles replaced;
        EXPECT_EQ(replaced.KeepAside({file}), QStringList());
        EXPECT_EQ(QDir(discs).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(".kept-").size(), 1);
        WriteTestFile(file, "the new video");
        replaced.PutBack();
        return ReadTestFile(discs + "/menu.avi") == "the earlier video" && QFile::remove(desk + "/lnk");
    });
    EXPECT_NE(givenBack, std::optional(false));
    if (!givenBack) std::cout << "[  SKIPPED ] another file system: no file system of a test's own can be made here\n";
}

// A Create killed while it keeps the user's files aside leaves them in their
// folders, one under a half-made file of its name, one whose name it had not
// written yet. The next keeping aside of those names tells the user where they
// are, once, and leaves them as they are, also when that Create completes;
// another Create's folders, still keeping, are not told of.
TEST(ReplacedFiles, WhatAKilledCreateKeptIsToldOfOnceAndLeftAsItWas) {
    const QString half = AppPath() + "/menu.avi", unwritten = AppPath() + "/menu_2.avi";
    WriteTestFile(half, "the user's first page");
    WriteTestFile(unwritten, "the user's second page");
    const int status = StatusOfChild([&] {
        ReplacedFiles replaced;
        if (!replaced.KeepAside({half, unwritten}).isEmpty()) return 1;
        WriteTestFile(half, "half made");
        ::raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = KeptFolders();
    ASSERT_EQ(left.size(), 2);
    const auto keptFile = [&](const QString& name) {
        for (const QString& folder : left)
            if (QFile::exists(AppPath() + "/" + folder + "/" + name)) return AppPath() + "/" + folder + "/" + name;
        return QString();
    };
    const QString keptFirst = keptFile("menu.avi"), keptSecond = keptFile("menu_2.avi");

    ReplacedFiles other;  // another Create that keeps a file of its own meanwhile
    WriteTestFile(AppPath() + "/other.avi", "another video");
    ASSERT_EQ(other.KeepAside({AppPath() + "/other.avi"}), QStringList());

    Dialogs().ExpectMessage(
        "A Create that did not finish kept these files aside, and they are still there as they were:\r\n" + keptFirst +
        "\r\n" + keptSecond + "\r\n\r\nThey stay there until you move them back or delete them.");
    {
        ReplacedFiles replaced;
        EXPECT_EQ(replaced.KeepAside({half, unwritten, AppPath() + "/other.avi"}), QStringList());
        Dialogs().VerifyAllShown();
        WriteTestFile(half, "the new first page");
        WriteTestFile(unwritten, "the new second page");
        replaced.LetGo();
    }
    ReplacedFiles again;
    EXPECT_EQ(again.KeepAside({half, unwritten}), QStringList());
    again.PutBack();
    EXPECT_EQ(Dialogs().Shown().size(), 1) << "told once";
    EXPECT_EQ(ReadTestFile(keptFirst), "the user's first page");
    EXPECT_EQ(ReadTestFile(keptSecond), "the user's second page");
    EXPECT_EQ(ReadTestFile(half), "the new first page");
    EXPECT_EQ(ReadTestFile(unwritten), "the new second page");
}

// The build's sweep of its work folder takes what a killed Create kept aside
// there, the program's own files, and leaves a folder of the user's of the
// very name of a kept folder, which no Create made.
TEST(ReplacedFiles, TheWorkFolderSweepTakesOnlyTheFoldersACreateMade) {
    const QString work = AppPath() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(work + "/notes.txt.orvelline.kept-Usr123"));
    WriteTestFile(work + "/menu.avi", "a menu of an earlier build");
    const int status = StatusOfChild([&] {
        ReplacedFiles replaced;
        if (!replaced.KeepAside({work + "/menu.avi"}).isEmpty()) return 1;
        ::raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList made = QDir(work).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter("menu.avi");
    ASSERT_EQ(made.size(), 1);
    WriteTestFile(work + "/notes.txt.orvelline.kept-Usr123/notes.txt", "the user's");

    RemoveLeftKeptFolders(work);
    EXPECT_FALSE(QFileInfo::exists(work + "/" + made.first())) << "left by the killed Create";
    EXPECT_EQ(ReadTestFile(work + "/notes.txt.orvelline.kept-Usr123/notes.txt"), "the user's");
}

// A Create looks once at the folder it keeps files aside in, and its later
// steps there take that look. A later Create looks anew, also where the first
// one's keeping aside lives on for the next (as the wizard keeps it), however
// the first ended: what a Create killed meanwhile kept aside is told of, and
// the part a writer killed there left is taken.
TEST(ReplacedFiles, ALaterCreateLooksAtTheFolderAnew) {
    const QString discs = AppPath() + "/discs";
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "the first Create completed" : "the first Create gave its files back");
        ASSERT_TRUE(QDir().mkpath(discs));
        ReplacedFiles first;
        WriteTestFile(discs + "/menu.avi", "the earlier video");
        ASSERT_EQ(first.KeepAside({discs + "/menu.avi"}), QStringList());
        completed ? first.LetGo() : first.PutBack();

        WriteTestFile(discs + "/old.avi", "the user's video");
        const int killed = StatusOfChild([&] {
            ReplacedFiles replaced;
            if (!replaced.KeepAside({discs + "/old.avi"}).isEmpty()) return 1;
            StopAtRename(SECCOMP_RET_KILL_PROCESS);
            return ReplaceFile(discs + "/title.avi", [](const ByteSink& sink) { sink("half made"); }) ? 0 : 1;
        });
        ASSERT_TRUE(WIFSIGNALED(killed));
        const QString part = discs + "/title.avi.orvelline.1.part";
        ASSERT_TRUE(QFile::exists(part));

        Dialogs().ExpectMessage(
            "A Create that did not finish kept these files aside, and they are still there as they "
            "were:\r\n" +
            discs + "/old.avi.orvelline.kept-");
        ReplacedFiles second;
        EXPECT_EQ(second.KeepAside({discs + "/title.avi", discs + "/old.avi"}), QStringList());
        Dialogs().VerifyAllShown();
        DeleteNotedStalePartsIn(discs);  // the sweep before the video
        EXPECT_FALSE(QFile::exists(part));
        second.PutBack();
        QDir(discs).removeRecursively();
    }
}
