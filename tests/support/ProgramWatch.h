#pragma once
// Outside programs that the program starts, watched by the test: they tell
// what they are through a named pipe, wait on another until the test lets them
// go, and are watched through a descriptor of their process, so that a test
// sees when one ends without waiting past a bound and leaves none running.

#include "support/BuiltProgram.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

// A named pipe the programs write a line each into, "$$ $PWD" for instance,
// read without blocking once a line has come or the wait's bound has passed.
// Held open to write too, so that a wait between one writer's end and the
// next one's line sleeps: with no writer, the pipe would show its end at once.
class ToldLines {
public:
    explicit ToldLines(const QString& path) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        pipe_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(pipe_, 0);
    }
    ~ToldLines() { ::close(pipe_); }
    ToldLines(const ToldLines&) = delete;
    ToldLines& operator=(const ToldLines&) = delete;

    // The next line; empty, with a failure, when none came within the bound,
    // or before the process writer (where one is given) ended.
    QString Next(pid_t writer = 0) {
        const QDeadlineTimer deadline(kProcessWaitMs);
        const int ended = writer > 0 ? int(::syscall(SYS_pidfd_open, writer, 0)) : -1;
        while (!told_.contains('\n')) {
            pollfd ready[] = {{pipe_, POLLIN, 0}, {ended, POLLIN, 0}};
            if (::poll(ready, 2, int(deadline.remainingTime())) <= 0 || !(ready[0].revents & POLLIN)) {
                ADD_FAILURE() << (ready[1].revents & POLLIN ? "nothing told before the writer ended"
                                                            : "nothing told in time")
                              << "; so far: " << told_.toStdString();
                if (ended >= 0) ::close(ended);
                return QString();
            }
            char bytes[256];
            const ssize_t got = ::read(pipe_, bytes, sizeof bytes);
            if (got > 0) told_.append(bytes, got);
        }
        if (ended >= 0) ::close(ended);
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
// end, as it holds its writing end itself), until the test lets it go. A go
// sent to a pipe nobody holds open would be lost, and a program may tell that
// it waits before it opens the pipe: the go waits for the pipe's reader.
class WaitingPipe {
public:
    explicit WaitingPipe(const QString& path) : path_(path) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Lets one program go once one holds the pipe open (as `<>` opens it);
    // a failure, naming the pipe, where none does within the bound.
    ::testing::AssertionResult LetGo() const {
        const QByteArray name = QFile::encodeName(path_);
        const int opens = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        const bool watched = opens >= 0 && ::inotify_add_watch(opens, name.constData(), IN_OPEN) >= 0;
        const QDeadlineTimer deadline(kProcessWaitMs);
        int pipe = -1;
        // Opened to write without waiting, a pipe refuses while no reader holds it.
        while (watched && (pipe = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO) {
            pollfd opened{opens, POLLIN, 0};
            const int ready = ::poll(&opened, 1, int(deadline.remainingTime()));
            if (ready == 0 || (ready < 0 && errno != EINTR)) break;
            for (char events[4096]; ::read(opens, events, sizeof events) > 0;) {}
        }
        if (opens >= 0) ::close(opens);
        const bool written = pipe >= 0 && ::write(pipe, "go\n", 3) == 3;
        if (pipe >= 0) ::close(pipe);
        if (written) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no program held " << name.toStdString() << " open to wait on it";
    }

private:
    QString path_;
};

// The fields of a process's line in the process table after its name, which
// may hold any character: its state, then its parent, and so on; empty when
// it cannot be read.
inline QList<QByteArray> ProcessTableFields(pid_t id) {
    const QByteArray line = ReadTestFile(QStringLiteral("/proc/%1/stat").arg(id));
    return line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
}

// The parent of a process; 0 when it cannot be read.
inline pid_t ParentOf(pid_t id) { return pid_t(ProcessTableFields(id).value(1).toInt()); }

// The state of a process: 'S' asleep, 'T' stopped, 'Z' ended and not yet
// gathered, and so on; 0 when it cannot be read.
inline char StateOf(pid_t id) {
    const QByteArray state = ProcessTableFields(id).value(0);
    return state.isEmpty() ? 0 : state.front();
}

// Why a stop of a process this one starts cannot be seen, where it cannot:
// this process is traced (under strace -f or a debugger), and so is what it
// starts, whose stop then shows as the tracer's ('t'), not as stopped ('T').
inline std::optional<std::string> TracedHere() {
    for (const QByteArray& line : ReadTestFile(QStringLiteral("/proc/self/status")).split('\n'))
        if (line.startsWith("TracerPid:") && line.mid(10).trimmed() != "0")
            return "this test binary is traced (by process " + line.mid(10).trimmed().toStdString() +
                   "), and so is what it starts: a stop of theirs shows as traced, not as stopped";
    return std::nullopt;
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

// The processes the programs of a run tell of, "NAME ID" a line, watched from
// when they are told.
class ToldProcesses {
public:
    explicit ToldProcesses(const QString& pipe) : told_(pipe) {}
    // Takes count lines; writer as ToldLines::Next takes it.
    void Take(int count, pid_t writer = 0) {
        for (int i = 0; i < count; ++i) {
            const QStringList line = told_.Next(writer).split(' ');
            ASSERT_EQ(line.size(), 2);
            ids_[line[0]] = pid_t(line[1].toInt());
            watched_[line[0]] = std::make_unique<WatchedProcess>(ids_[line[0]]);
        }
    }
    // The id told under name; the test fails where none was.
    pid_t Id(const QString& name) {
        EXPECT_GT(ids_[name], 1) << name.toStdString() << " told no id";
        return ids_[name];
    }
    // Whether all of them have ended, or end within ms.
    bool AllEndWithin(int ms) {
        bool ended = true;
        for (const auto& [name, process] : watched_) {
            const bool gone = process->EndsWithin(ms);
            EXPECT_TRUE(gone) << name.toStdString() << " lives on";
            ended = ended && gone;
        }
        return ended;
    }
    // Kills those that live on, so that a run that waits for them ends.
    void EndAll() {
        for (const auto& [name, process] : watched_) process->End();
    }

private:
    ToldLines told_;
    std::map<QString, pid_t> ids_;
    std::map<QString, std::unique_ptr<WatchedProcess>> watched_;
};

// This process's children that have ended and wait to be gathered.
inline QList<pid_t> ZombieChildren() {
    QList<pid_t> zombies;
    for (const QString& thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& id : ReadTestFile("/proc/self/task/" + thread + "/children").split(' '))
            if (const pid_t child = pid_t(id.toInt()); child > 0 && StateOf(child) == 'Z') zombies << child;
    return zombies;
}
