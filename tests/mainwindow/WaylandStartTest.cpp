// The built program started on a Wayland session without X11 (a headless
// compositor of the test's own): it reaches the session's display wherever it
// safely can, and where it cannot, it says why in words and ends as a program
// that cannot start, never with an abort.

#include "support/BuiltProgram.h"
#include "support/FileEvents.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <optional>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <string>

namespace {

// A headless Wayland compositor (weston's headless backend) for the length of
// a scope, its socket in a runtime folder of its own, ready once it says so
// on the notify socket it is given.
class HeadlessCompositor {
public:
    // Why it cannot be had here; nothing where it is ready.
    std::optional<std::string> Start(const QString& folder) {
        const QString weston = QStandardPaths::findExecutable("weston");
        if (weston.isEmpty()) return "weston is not installed (scripts/setup.sh installs it)";
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so"))
            return "Qt's Wayland platform plugin is not installed (qt6-wayland; scripts/setup.sh installs it)";
        EXPECT_TRUE(MakeTestFolder(folder));
        const QString notify = folder + "/notify";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(notify);
        if (size_t(name.size()) >= sizeof address.sun_path) return "the test's folder's path is too long for a socket";
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        notify_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (notify_ < 0 || ::bind(notify_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return std::string("no socket to hear the compositor on: ") + std::strerror(errno);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) environment.remove(variable);
        environment.insert("XDG_RUNTIME_DIR", folder);
        environment.insert("NOTIFY_SOCKET", notify);
        compositor_.setProcessEnvironment(environment);
        compositor_.setProcessChannelMode(QProcess::MergedChannels);
        compositor_.start(weston, {"--backend=headless-backend.so", "--socket=wayland-test", "--idle-time=0",
                                   "--shell=desktop-shell.so", "--modules=systemd-notify.so"});
        pollfd ready{notify_, POLLIN, 0};
        char said[64] = {};
        if (!compositor_.waitForStarted() || ::poll(&ready, 1, kProcessWaitMs) != 1 ||
            ::recv(notify_, said, sizeof said - 1, 0) <= 0 || !QByteArray(said).contains("READY=1")) {
            compositor_.kill();
            compositor_.waitForFinished();
            return "weston's headless compositor did not start: " + compositor_.readAll().toStdString();
        }
        socket_ = folder + "/wayland-test";
        return std::nullopt;
    }
    ~HeadlessCompositor() {
        if (compositor_.state() != QProcess::NotRunning) {
            compositor_.terminate();
            compositor_.waitForFinished(kProcessWaitMs);
        }
        if (notify_ >= 0) ::close(notify_);
    }

    const QString& Socket() const { return socket_; }

private:
    QProcess compositor_;
    int notify_ = -1;
    QString socket_;
};

// What the program does at its start.
enum class Start { WithoutABox, WithTheBox, SaysWhyAndEnds };

// A folder the test makes, with mode (the sticky bit among it), holding the
// compositor's socket under name (a second name of it, no copy).
QString FolderWithTheSocket(const QString& folder, mode_t mode, const QString& socket, const QString& name) {
    EXPECT_TRUE(MakeTestFolder(folder));
    EXPECT_EQ(::link(QFile::encodeName(socket).constData(), QFile::encodeName(folder + "/" + name).constData()), 0)
        << std::strerror(errno);
    EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
    return folder;
}

}  // namespace

// On a Wayland session without X11, an own runtime folder in a sticky folder
// (as /tmp/runtime-USER is) is taken without a box; a runtime folder the start
// refuses (one open to all, sticky) leaves the display reached by its socket's
// whole path, with the one box; where the display's socket lies in a folder
// other accounts may change (a runtime folder open to all without the sticky
// bit, or a whole path there), the program says why on its terminal and ends
// with exit status 1, not with an abort.
TEST(ProgramStartWayland, ReachesTheSessionsDisplayWhereverItSafelyCanAndElseSaysWhy) {
    HeadlessCompositor compositor;
    if (const std::optional<std::string> why = compositor.Start(AppPath() + "/session")) GTEST_SKIP() << *why;
    const QString socket = compositor.Socket(), base = AppPath() + "/runtimes";
    ASSERT_TRUE(MakeTestFolder(base + "/tmp"));
    ASSERT_EQ(::chmod(QFile::encodeName(base + "/tmp").constData(), 01777), 0);
    const struct {
        const char* what;
        QString runtime;
        QString display;
        Start start;
    } cases[] = {
        {"an own runtime folder in a sticky folder",
         FolderWithTheSocket(base + "/tmp/runtime-user", 0700, socket, "wayland-0"), "wayland-0", Start::WithoutABox},
        {"a runtime folder open to all, sticky", FolderWithTheSocket(base + "/shared", 01777, socket, "wayland-0"),
         "wayland-0", Start::WithTheBox},
        {"a runtime folder open to all, not sticky", FolderWithTheSocket(base + "/open", 0777, socket, "wayland-0"),
         "wayland-0", Start::SaysWhyAndEnds},
        {"the socket's whole path in a folder open to all, not sticky", base + "/tmp/runtime-user",
         base + "/open/wayland-0", Start::SaysWhyAndEnds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString reached = QDir::isAbsolutePath(c.display) ? c.display : c.runtime + "/" + c.display;
        QFile::remove(TestProgramFolder() + "/Orvelline");  // copied anew at each launch
        CopyProgramData(QString());                         // before the watch on the language file
        FileEvents language(ProgramFilePath("English.Orvelline.exe.xml"));
        QProcess program;
        ASSERT_TRUE(
            LaunchBuiltProgram(program, std::nullopt,
                               {"env", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "XDG_SESSION_TYPE=wayland",
                                "WAYLAND_DISPLAY=" + c.display, "XDG_RUNTIME_DIR=" + c.runtime,
                                "XDG_CONFIG_HOME=" + AppPath() + "/config", "XDG_CACHE_HOME=" + AppPath() + "/cache",
                                "XDG_DATA_HOME=" + AppPath() + "/data", "XDG_STATE_HOME=" + AppPath() + "/state"}));
        if (c.start == Start::SaysWhyAndEnds) {
            ASSERT_TRUE(program.waitForFinished(kProcessWaitMs));
            const QString said = QString::fromLocal8Bit(program.readAll());
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
            EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
            EXPECT_TRUE(said.contains("The program does not connect to the Wayland display the session names, at:\n" +
                                      reached + "\n\nOther accounts may change the folder:\n" + base + "/open"))
                << said.toStdString();
            continue;
        }
        const std::optional<bool> stops = StopsAtAMessage(program, language);
        EXPECT_EQ(stops, c.start == Start::WithTheBox) << program.readAll().toStdString();
        program.kill();
        program.waitForFinished(kProcessWaitMs);
    }
}
