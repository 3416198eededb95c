// The program started as a user starts it: in a process of its own under
// "ulimit -v 4000000" (the test runs itself again under that limit, and there
// makes and shows the main window from a program folder with the shipped
// data); and the built program itself on an X server, started by an account
// at its limit of processes.

#include "mainwindow/Form1.h"
#include "support/BuiltProgram.h"
#include "support/OtherAccount.h"
#include "support/SecondCopy.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <vector>

namespace {

const char kUnderLimit[] = "ORVELLINE_START_UNDER_LIMIT";

TEST(ProgramStart, StartsWithinFourGigabytesOfAddressSpace) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for itself";
#endif
    if (qEnvironmentVariableIsSet(kUnderLimit)) {
        CopyProgramData(QString());
        const std::unique_ptr<Form1> form = MakeShownWindow<Form1>(875, 533);
        EXPECT_TRUE(form->isVisible());
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kUnderLimit, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("bash", {"-c", "ulimit -v 4000000 && exec \"$0\" --gtest_filter=ProgramStart.*",
                         QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace

// ---- Its window on a window system, at the limit of processes ---------------

namespace {

// The account whose limit of processes the program meets; none of the
// superuser's processes is bound by such a limit.
constexpr uid_t kLimitedAccount = 4212;

// The test's own client of the X server, standing as its window manager: a
// window a program asks to show is shown only once the test maps it.
class WindowManager {
public:
    WindowManager() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t redirected = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* refused = xcb_request_check(
            connection_,
            xcb_change_window_attributes_checked(connection_, screen_->root, XCB_CW_EVENT_MASK, &redirected));
        managing_ = refused == nullptr;
        free(refused);
    }
    ~WindowManager() { xcb_disconnect(connection_); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False where another client manages the windows.
    bool Managing() const { return managing_; }
    int Depth() const { return screen_ ? screen_->root_depth : 0; }

    // Covers the whole screen below every window made after it, in a colour
    // no window of the program shows.
    void Cover() {
        xcb_alloc_color_reply_t* magenta = xcb_alloc_color_reply(
            connection_, xcb_alloc_color(connection_, screen_->default_colormap, 0xFFFF, 0, 0xFFFF), nullptr);
        cover_ = magenta ? magenta->pixel : screen_->white_pixel;
        free(magenta);
        const xcb_window_t cover = xcb_generate_id(connection_);
        const uint32_t values[] = {cover_, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover, screen_->root, 0, 0, screen_->width_in_pixels,
                          screen_->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, cover);
        xcb_flush(connection_);
    }

    // The windows the program asks to show in its start, the places asked for
    // granted, once it waits in its event loop; none, with a failure, when it
    // ends before or is not that far in time.
    std::vector<xcb_window_t> WindowsOfTheStart(QProcess& program) {
        std::vector<xcb_window_t> asked;
        const QDeadlineTimer deadline(kProcessWaitMs);
        // Nothing to wait on but the program's own steps.
        while (asked.empty() || !HandlesEveryEndSignal(program.processId()) ||
               !WaitsInAnEventLoop(program.processId())) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if (const xcb_window_t window = Handle(*event)) asked.push_back(window);
                free(event);
            }
            if (program.state() == QProcess::NotRunning || deadline.hasExpired()) {
                ADD_FAILURE() << "the program did not come to its event loop: " << program.readAll().toStdString();
                return {};
            }
            QThread::yieldCurrentThread();
        }
        return asked;
    }

    void Map(xcb_window_t window) {
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
    }

    // Whether the screen comes to show nothing of the cover where window lies, the
    // windows asked for meanwhile shown at once; false when it does not within the wait's bound.
    bool PaintedOver(xcb_window_t window) {
        const QDeadlineTimer deadline(kProcessWaitMs);
        // Nothing to wait on but the program's own steps.
        while (CoverShownIn(window) > 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if (const xcb_window_t asked = Handle(*event)) Map(asked);
                free(event);
            }
            if (deadline.hasExpired()) return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }

private:
    // Grants a request to place a window; the window a map request is for.
    xcb_window_t Handle(const xcb_generic_event_t& event) {
        switch (event.response_type & 0x7F) {
        case XCB_MAP_REQUEST: return reinterpret_cast<const xcb_map_request_event_t&>(event).window;
        case XCB_CONFIGURE_REQUEST: {
            const auto& asked = reinterpret_cast<const xcb_configure_request_event_t&>(event);
            std::vector<uint32_t> values;
            const std::pair<uint16_t, uint32_t> fields[] = {{XCB_CONFIG_WINDOW_X, uint32_t(asked.x)},
                                                            {XCB_CONFIG_WINDOW_Y, uint32_t(asked.y)},
                                                            {XCB_CONFIG_WINDOW_WIDTH, asked.width},
                                                            {XCB_CONFIG_WINDOW_HEIGHT, asked.height},
                                                            {XCB_CONFIG_WINDOW_BORDER_WIDTH, asked.border_width},
                                                            {XCB_CONFIG_WINDOW_SIBLING, asked.sibling},
                                                            {XCB_CONFIG_WINDOW_STACK_MODE, asked.stack_mode}};
            for (const auto& [field, value] : fields)
                if (asked.value_mask & field) values.push_back(value);
            xcb_configure_window(connection_, asked.window, asked.value_mask, values.data());
            xcb_flush(connection_);
            return 0;
        }
        default: return 0;
        }
    }

    // How many pixels of the screen where window lies are the cover's; 0 where
    // it is not shown (any longer).
    int CoverShownIn(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* state =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = state && state->map_state == XCB_MAP_STATE_VIEWABLE;
        free(state);
        if (!shown) return 0;
        xcb_get_geometry_reply_t* size =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr);
        int count = 0;  // a window gone meanwhile
        if (size && place) {
            const QRect shown = QRect(place->dst_x, place->dst_y, size->width, size->height)
                                    .intersected(QRect(0, 0, screen_->width_in_pixels, screen_->height_in_pixels));
            xcb_get_image_reply_t* image = xcb_get_image_reply(
                connection_,
                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, int16_t(shown.x()),
                              int16_t(shown.y()), uint16_t(shown.width()), uint16_t(shown.height()), ~0u),
                nullptr);
            const int pixels = shown.width() * shown.height();
            const uint8_t* data = image ? xcb_get_image_data(image) : nullptr;
            const int bytes = image ? xcb_get_image_data_length(image) : 0;
            const uint32_t depthBits = screen_->root_depth >= 32 ? ~0u : (1u << screen_->root_depth) - 1;
            if (pixels > 0 && (bytes == pixels * 4 || bytes == pixels * 2)) {
                const int size = bytes / pixels;
                for (int k = 0; k < pixels; ++k) {
                    uint32_t shownPixel = 0;
                    std::memcpy(&shownPixel, data + k * size, size);
                    count += (shownPixel & depthBits) == cover_;
                }
            }
            free(image);
        }
        free(size);
        free(place);
        return count;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    bool managing_ = false;
    uint32_t cover_ = 0;
};

// The processes of account, each of its threads one, as its limit of processes counts them.
int TasksOf(uid_t account) {
    int tasks = 0;
    for (const QString& process : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/") + process + QStringLiteral("/status"));
        if (process.toInt() <= 0 || !status.open(QIODevice::ReadOnly)) continue;
        uid_t owner = ~0u;
        int threads = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.first() == "Uid:") owner = uid_t(fields.value(1).toUInt());
            if (fields.first() == "Threads:") threads = fields.value(1).toInt();
        }
        if (owner == account) tasks += threads;
    }
    return tasks;
}

}  // namespace

// The program started by an account whose other programs take the last of its
// processes as the main window shows: the window paints, and the program ends
// when asked to. On a display of 16-bit colour the painter shares even the
// lines of the window's frames among its helper threads: the helpers started
// with the program paint them; one it started only for its first paint never
// would, and the painter would wait for it for ever.
TEST(ProgramStartX11, ItsWindowPaintsWhenTheAccountIsAtItsLimitOfProcessesAsItShows) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X11 session; the mainwindow_x11 test runs it under xvfb-run";
    if (const std::optional<std::string> why = CannotActAs(kLimitedAccount)) GTEST_SKIP() << *why;
    if (!OthersPassAbove(AppPath())) GTEST_SKIP() << "other accounts cannot reach the test's program folder";
    WindowManager manager;
    ASSERT_TRUE(manager.Managing()) << "another client manages the windows";
    if (manager.Depth() != 16) GTEST_SKIP() << "needs a display of 16-bit colour, as mainwindow_x11 has";
    manager.Cover();
    // Room for the program's start, helpers and all, on any number of cores.
    const int limit = 2 * QThread::idealThreadCount() + 32;
    const QString id = QString::number(kLimitedAccount);
    const QStringList asTheAccount{"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
    QStringList launcher =
        QStringList{"prlimit", "--nproc=" + QString::number(limit)} + asTheAccount +
        QStringList{"env", "QT_QPA_PLATFORM=xcb", "HOME=" + AppPath(), "XDG_RUNTIME_DIR=" + AppPath()};
    // The X server's key, readable by the account.
    if (const QString key = qEnvironmentVariable("XAUTHORITY"); !key.isEmpty()) {
        const QString copy = AppPath() + "/Xauthority";
        ASSERT_TRUE(QFile::copy(key, copy));
        ASSERT_EQ(::chown(QFile::encodeName(copy).constData(), kLimitedAccount, kLimitedAccount), 0);
        launcher << "XAUTHORITY=" + copy;
    }
    ASSERT_EQ(::chown(QFile::encodeName(AppPath()).constData(), kLimitedAccount, kLimitedAccount), 0);
    QProcess program;
    ASSERT_TRUE(LaunchBuiltProgram(program, std::nullopt, launcher));
    const std::vector<xcb_window_t> windows = manager.WindowsOfTheStart(program);
    ASSERT_FALSE(windows.empty());
    // The account's other programs take what is left of its processes, each
    // waiting on its input until the test ends.
    QProcess others;
    others.start(asTheAccount.first(),
                 asTheAccount.mid(1) +
                     QStringList{"bash", "-c", "exec 3<&0; for ((i = 0; i < $0; ++i)); do (read -r <&3) & done; wait",
                                 QString::number(limit - TasksOf(kLimitedAccount) - 1)});
    ASSERT_TRUE(others.waitForStarted());
    const QDeadlineTimer deadline(kProcessWaitMs);
    while (TasksOf(kLimitedAccount) < limit) {
        ASSERT_FALSE(deadline.hasExpired()) << "the account's other programs did not start";
        QThread::yieldCurrentThread();
    }
    ASSERT_EQ(TasksOf(kLimitedAccount), limit);
    for (const xcb_window_t window : windows) manager.Map(window);
    for (const xcb_window_t window : windows)
        EXPECT_TRUE(manager.PaintedOver(window)) << "window " << window << " does not paint";
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(kProcessWaitMs)) << "the program does not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
    others.closeWriteChannel();  // they end, and their shell with them
    EXPECT_TRUE(others.waitForFinished(kProcessWaitMs));
}

// Logging rules others may write in the account's own configuration folder,
// which the start keeps from Qt, and there too the desktop's settings that
// the KDE theme Qt picks on a KDE desktop reads as the application is made:
// the theme reads them, as where the rules are the account's own, and Qt never
// opens the rules. They are kept from Qt for only as long as it reads them.
TEST(ProgramStartX11, RulesKeptFromQtHideNothingElseOfTheConfigurationFolder) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X11 session; the mainwindow_x11 test runs it under xvfb-run";
    CopyProgramData(QString());  // before the watch on the language file
    const QString configuration = AppPath() + "/config";
    const QString rules = configuration + "/QtProject/qtlogging.ini", desktop = configuration + "/kdeglobals";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(rules).path()));
    WriteTestFile(rules, "[Rules]\n*.debug=true\n");
    ASSERT_TRUE(QFile::setPermissions(
        rules, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther));
    WriteTestFile(desktop, "[General]\nfont=Sans Serif,9,-1,5,50,0,0,0,0,0\n");
    FileEvents rulesEvents(rules), desktopEvents(desktop), language(ProgramFilePath("English.Orvelline.exe.xml"));
    QProcess program;
    ASSERT_TRUE(LaunchBuiltProgram(program, std::nullopt,
                                   {"env", "QT_QPA_PLATFORM=xcb", "XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5",
                                    "XDG_CONFIG_HOME=" + configuration}));
    EXPECT_EQ(StopsAtAMessage(program, language), std::optional<bool>(true)) << "the start tells of the rules";
    program.kill();
    program.waitForFinished(kProcessWaitMs);
    EXPECT_GT(desktopEvents.Opened(), 0) << "the theme reads the desktop's settings";
    EXPECT_EQ(rulesEvents.Opened(), 0);
}
