#pragma once
// Outside programs that the program starts, watched by the test: they tell
// what they are through a named pipe, wait on another until the test lets them
// go, and are watched through a descriptor of their process, so that a test
// sees when one ends without waiting past a bound and leaves none running.

#include "support/BuiltProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <csignal>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>

// A named pipe the programs write a line each into, "$$ $PWD" for instance,
// read without blocking once a line has come or the wait's bound has passed.
class ToldLines {
public:
    explicit ToldLines(const QString& path) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        pipe_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(pipe_, 0);
    }
    ~ToldLines() { ::close(pipe_); }
    ToldLines(const ToldLines&) = delete;
    ToldLines& operator=(const ToldLines&) = delete;

    // The next line; empty, with a failure, when none came within the bound.
    QString Next() {
        const QDeadlineTimer deadline(kProcessWaitMs);
        while (!told_.contains('\n')) {
            pollfd ready{pipe_, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0) {
                ADD_FAILURE() << "nothing told in time; so far: " << told_.toStdString();
                return QString();
            }
            char bytes[256];
            const ssize_t got = ::read(pipe_, bytes, sizeof bytes);
            if (got > 0) told_.append(bytes, got);
        }
        const qsizetype end = told_.indexOf('\n');
        const QString line = QString::fromUtf8(told_.left(end));
        told_.remove(0, end + 1);
        return line;
    }

private:
    int pipe_ = -1;
    QByteArray told_;
};

// A named pipe a program waits on, `read -t 600 <>PIPE` in bash (never at its
// end, as it holds its writing end itself), until the test lets it go. A
// program that tells it waits opens the pipe before it tells (`exec 3<>PIPE`,
// then `read -t 600 <&3`): a go sent to a pipe nobody holds open is lost.
class WaitingPipe {
public:
    explicit WaitingPipe(const QString& path) : path_(path) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // False when no program waits on it.
    bool LetGo() const {
        const int pipe = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        const bool written = pipe >= 0 && ::write(pipe, "go\n", 3) == 3;
        if (pipe >= 0) ::close(pipe);
        return written;
    }

private:
    QString path_;
};

// The parent of a process, from its line in the process table; 0 when it cannot be read.
inline pid_t ParentOf(pid_t id) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // The fields after the name, which may hold any character, follow its last ")": the state, then the parent.
    return pid_t(line.mid(line.lastIndexOf(')') + 1).simplified().split(' ').value(1).toInt());
}

// A process the test did not start itself, watched by a descriptor of its own:
// its id taken by another process later changes nothing. Ended when the watch
// ends, so that a test that fails leaves it not running.
class WatchedProcess {
public:
    explicit WatchedProcess(pid_t id) : process_(int(::syscall(SYS_pidfd_open, id, 0))) {
        EXPECT_GE(process_, 0) << "no process " << id;
    }
    ~WatchedProcess() {
        if (process_ < 0) return;
        End();
        ::close(process_);
    }
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    // Whether it has ended, or ends within ms.
    bool EndsWithin(int ms) const {
        pollfd ended{process_, POLLIN, 0};
        return process_ >= 0 && ::poll(&ended, 1, ms) == 1;
    }
    // Kills it, and returns once it has ended.
    void End() const {
        if (process_ < 0 || EndsWithin(0)) return;
        ::syscall(SYS_pidfd_send_signal, process_, SIGKILL, nullptr, 0);
        EXPECT_TRUE(EndsWithin(kProcessWaitMs));
    }

private:
    int process_;
};
