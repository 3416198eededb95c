#pragma once
// Names that lead to no regular file, as a user may give one where the program
// reads a document or a movie: a named pipe, which holds a reader's open until
// a writer comes, the device that never ends and a link to it, a socket and a
// folder. Each with the words the program is to say it leads to.

#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

struct NameOfNoFile {
    QString path;
    QString words;
};

// A socket file at path: what a program listening there leaves, its listening
// or not. Bound through the folder's descriptor, as a socket's address holds a
// short path only.
inline void MakeSocketFile(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const QByteArray name =
        QStringLiteral("/proc/self/fd/%1/%2").arg(folder).arg(QFileInfo(path).fileName()).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
    ::close(folder);
}

// The names, made in folder as name followed by what each is ("name.fifo.xml").
inline std::vector<NameOfNoFile> MakeNamesOfNoFile(const QString& folder, const QString& name) {
    const QString fifo = folder + '/' + name + ".fifo.xml";
    const QString zero = folder + '/' + name + ".zero.xml";
    const QString socket = folder + '/' + name + ".socket.xml";
    const QString subfolder = folder + '/' + name + ".folder.xml";
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    MakeSocketFile(socket);
    EXPECT_TRUE(QDir().mkpath(subfolder));
    return {{fifo, "Is a named pipe (FIFO)"},
            {QStringLiteral("/dev/zero"), "Is a device"},
            {zero, "Is a device"},
            {socket, "Is a socket"},
            {subfolder, SystemErrorText(EISDIR)}};
}
