#pragma once
// The X server of $DISPLAY under another display name, reached through the
// test: what the server sends its clients there can be held back, as a slow
// link to a remote display holds it, while what they send reaches the server
// at once. A second copy of the test started on it is such a client.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <string>
#include <thread>
#include <vector>

class HeldDisplay {
public:
    HeldDisplay() {
        number_ = qEnvironmentVariable("DISPLAY").section(':', 1).section('.', 0, 0).toInt();
        // The first free display from 500 on, on the abstract socket its clients try first.
        for (int number = 500; number < 600 && listener_ < 0; ++number) {
            const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = Address(number, true);
            // An abstract name is as long as given, its clients give it without a trailing zero.
            const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(address.sun_path + 1));
            if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
                ::listen(listener, 8) == 0) {
                listener_ = listener;
                name_ = number;
            } else {
                ::close(listener);
            }
        }
        EXPECT_GE(listener_, 0) << "no display free";
        relay_ = std::thread([this] { Relay(); });
    }
    ~HeldDisplay() {
        stop_ = true;
        Wake();
        relay_.join();
        for (const Link& link : links_) {
            ::close(link.client);
            ::close(link.server);
        }
        ::close(listener_);
        ::close(wake_);
    }
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;

    QString Name() const { return QStringLiteral(":%1").arg(name_); }

    // Writes at path the keys of $XAUTHORITY with those of the server's
    // display given to this display's name too; false where there are none.
    bool WriteAuthority(const QString& path) const {
        QFile keys(qEnvironmentVariable("XAUTHORITY"));
        QFile written(path);
        if (!keys.open(QIODevice::ReadOnly) || !written.open(QIODevice::WriteOnly)) return false;
        QDataStream in(&keys);
        QDataStream out(&written);
        const QByteArray server = QByteArray::number(number_);
        while (!in.atEnd()) {
            quint16 family = 0;
            in >> family;
            const QByteArray address = Field(in), display = Field(in), name = Field(in), data = Field(in);
            for (const QByteArray& to : {display, QByteArray::number(name_)}) {
                if (to != display && display != server) continue;
                out << family;
                for (const QByteArray& field : {address, to, name, data}) {
                    out << quint16(field.size());
                    out.writeRawData(field.constData(), int(field.size()));
                }
            }
        }
        return in.status() == QDataStream::Ok;
    }

    // What the server sends waits from now on until Release: the relay has
    // passed on all it will before this returns.
    void Hold() {
        held_ = true;
        Wake();
        holding_.wait(false);
    }
    void Release() {
        held_ = false;
        Wake();
    }

private:
    struct Link {
        int client;
        int server;
    };

    static sockaddr_un Address(int number, bool abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        return address;
    }

    static QByteArray Field(QDataStream& in) {
        quint16 size = 0;
        in >> size;
        QByteArray field(size, '\0');
        if (in.readRawData(field.data(), size) != size) in.setStatus(QDataStream::ReadPastEnd);
        return field;
    }

    void Wake() const {
        const uint64_t one = 1;
        EXPECT_EQ(::write(wake_, &one, sizeof one), ssize_t(sizeof one));
    }

    // Passes everything read from one side to the other; false at the end of either.
    static bool Pass(int from, int to) {
        char bytes[65536];
        const ssize_t got = ::read(from, bytes, sizeof bytes);
        if (got <= 0) return got < 0 && errno == EINTR;
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t step = ::write(to, bytes + sent, size_t(got - sent));
            if (step < 0 && errno != EINTR) return false;
            sent += std::max(step, ssize_t(0));
        }
        return true;
    }

    void Accept() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = Address(number_, false);
        if (client >= 0 && ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            links_.push_back({client, server});
            return;
        }
        ADD_FAILURE() << "no way to the server of display :" << number_;
        if (client >= 0) ::close(client);
        ::close(server);
    }

    void Relay() {
        while (!stop_) {
            std::vector<pollfd> ready{{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
            const bool held = held_;
            holding_ = held;
            holding_.notify_all();
            for (const Link& link : links_) {
                ready.push_back({link.client, POLLIN, 0});
                ready.push_back({link.server, short(held ? 0 : POLLIN), 0});
            }
            if (::poll(ready.data(), ready.size(), -1) < 0) continue;
            if (ready[0].revents & POLLIN) Accept();
            if (ready[1].revents & POLLIN) {
                uint64_t woken = 0;
                EXPECT_EQ(::read(wake_, &woken, sizeof woken), ssize_t(sizeof woken));
            }
            std::vector<Link> open;
            for (size_t k = 0; k < links_.size(); ++k) {
                const Link& link = links_[k];
                if (2 * k + 3 >= ready.size()) {  // accepted just now
                    open.push_back(link);
                    continue;
                }
                const pollfd& client = ready[2 * k + 2];
                const pollfd& server = ready[2 * k + 3];
                if ((!client.revents || Pass(link.client, link.server)) &&
                    (!server.revents || Pass(link.server, link.client))) {
                    open.push_back(link);
                    continue;
                }
                ::close(link.client);
                ::close(link.server);
            }
            links_ = open;
        }
    }

    int number_ = 0;  // the server's display
    int name_ = 0;    // this one's
    int listener_ = -1;
    int wake_ = ::eventfd(0, EFD_CLOEXEC);
    std::atomic<bool> held_ = false;
    std::atomic<bool> holding_ = false;  // what the relay's poll does
    std::atomic<bool> stop_ = false;
    std::vector<Link> links_;  // the relay's own until it stops
    std::thread relay_;
};
