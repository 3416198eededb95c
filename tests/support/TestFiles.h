#pragma once
// Small text fixtures written and read back byte for byte.

#include "platform/app.h"
#include "support/EndTest.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringEncoder>
#include <string>

// The modes of a user's own file and folder, whatever the umask (which may
// take more): writable by their owner alone, as the program wants its files.
inline constexpr QFileDevice::Permissions kUsersFileModes =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
inline constexpr QFileDevice::Permissions kUsersFolderModes =
    kUsersFileModes | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// A new file is a user's own (kUsersFileModes). One not written whole (a full
// disk, a missing folder) ends the test with the system's reason (EndTestWith):
// what the test would do with it would fail for another reason, or crash.
inline void WriteTestFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly, kUsersFileModes) && file.write(bytes) == bytes.size() && file.flush()) return;
    EndTestWith("the test's file " + path.toStdString() + " was not written: " + file.errorString().toStdString());
}

// Writes picture as WriteTestFile writes a file, in format (by default the one
// its name's extension names), with quality as QImage::save takes it: a picture
// saved straight to a full disk may lose its end unseen.
inline void WriteTestPicture(const QString& path, const QImage& picture, const char* format = nullptr,
                             int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QByteArray kind = format ? QByteArray(format) : QFileInfo(path).suffix().toLatin1();
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, kind.constData(), quality))
        return EndTestWith("the test's picture " + path.toStdString() + " was not made");
    WriteTestFile(path, bytes);
}

// Makes folder and those above it that are missing, each a user's own
// (kUsersFolderModes). Whether it is there.
inline bool MakeTestFolder(const QString& folder) {
    const QFileInfo made(folder);
    if (made.isDir()) return true;
    return MakeTestFolder(made.absolutePath()) && QDir().mkdir(made.absoluteFilePath(), kUsersFolderModes);
}

// Writes a program for the test to run (a script with its #! line), readable
// and runnable by its owner alone, and returns its path. It is a new file in
// place of what the test left there before (a program it made read-only, which
// only the superuser could write again), so that the run takes the bytes given.
inline QString WriteTestProgram(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    WriteTestFile(path, bytes);
    EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner)) << path.toStdString();
    return path;
}

// The path of a file in the test's program folder.
inline QString ProgramFilePath(const QString& name) { return AppPath() + '/' + name; }

// The cache folder of every test ($XDG_CACHE_HOME, which the test main sets
// before each test, but in a second copy, which keeps its first copy's or its
// own account's): where the program folder's owner keeps its own work folder
// when "tmp" cannot be used, in the test's program folder, never in the home
// of the account that runs the tests.
inline QString TestCacheHome() { return AppPath() + "/cache"; }

// Writes a file into the test's program folder and returns its path.
inline QString WriteProgramFile(const QString& name, const QByteArray& bytes = "<x/>") {
    const QString path = ProgramFilePath(name);
    WriteTestFile(path, bytes);
    return path;
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadTestFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project whose elements nest depth deep, the root counted: an "a" in each
// element down to an empty one, each on a line of its own unless oneLine.
inline QByteArray NestedProject(int depth, bool oneLine = false) {
    const QByteArray lineBreak = oneLine ? "" : "\n";
    return "<RidUZazadOdorezi>" + (lineBreak + "<a>").repeated(depth - 2) + lineBreak + "<a/>" +
           QByteArray("</a>").repeated(depth - 2) + "</RidUZazadOdorezi>";
}

// The text in UTF-16, little-endian, behind its byte-order mark.
inline QByteArray Utf16LeWithMark(const QString& text) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The names in a folder and below it, in order, each with the bytes of a file
// or where a link leads: what a test compares to see that nothing there changed.
inline QStringList NamesBelow(const QString& folder) {
    QStringList names;
    for (QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
         below.hasNext();) {
        const QString path = below.next();
        const QFileInfo name = below.fileInfo();
        names << path + " " +
                     (name.isSymLink() ? "-> " + name.symLinkTarget().toUtf8()
                      : name.isFile()  ? ReadTestFile(path)
                                       : QByteArray());
    }
    names.sort();
    return names;
}
