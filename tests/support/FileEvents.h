#pragma once
// What the system tells of one file while a watch on its folder lives (inotify):
// how often a file was renamed onto its name, as a replace of it does, how
// often it was opened and closed, and whether it was read, whichever file bears
// the name at the time.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <array>
#include <cstring>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

class FileEvents {
public:
    explicit FileEvents(const QString& path)
        : name_(QFile::encodeName(QFileInfo(path).fileName())), watcher_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(watcher_, 0) << std::strerror(errno);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
        // The closes keep the opens apart: the system makes one event of like events in a row.
        EXPECT_GE(inotify_add_watch(watcher_, folder.constData(), IN_MOVED_TO | IN_OPEN | IN_CLOSE | IN_ACCESS), 0)
            << std::strerror(errno);
    }
    ~FileEvents() { close(watcher_); }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    int Replaced() {
        Take();
        return replaced_;
    }
    int Opened() {
        Take();
        return opened_;
    }
    int Closed() {
        Take();
        return closed_;
    }
    // The reads in a row count as one.
    int Read() {
        Take();
        return read_;
    }
    // Counts from here on.
    void Restart() {
        Take();
        replaced_ = opened_ = closed_ = read_ = 0;
    }

private:
    // The events of the finished calls are all queued: the system queues them within the call.
    void Take() {
        alignas(inotify_event) std::array<char, 4096> buffer;
        for (ssize_t size; (size = read(watcher_, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len == 0 || name_ != event->name) continue;
                if (event->mask & IN_MOVED_TO) ++replaced_;
                if (event->mask & IN_OPEN) ++opened_;
                if (event->mask & IN_CLOSE) ++closed_;
                if (event->mask & IN_ACCESS) ++read_;
            }
        }
    }

    QByteArray name_;
    int watcher_;
    int replaced_ = 0;
    int opened_ = 0;
    int closed_ = 0;
    int read_ = 0;
};
