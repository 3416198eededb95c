#pragma once
// Finding, raising and copying a window on the screen for the button import.
// Our own widgets are found and copied with Qt on every platform (Qt controls
// are no X windows); windows of other programs only in an X11 session, through
// xcb. Tests put a session of their own in place of the X server.

#include <cstdint>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

// A window under the pointer: one of our widgets or an X window of another program.
class CaptureTarget {
public:
    CaptureTarget() = default;
    static CaptureTarget OurWidget(QWidget* widget);
    static CaptureTarget XWindow(uint32_t id);

    // A widget that was deleted meanwhile, or an empty target, is not valid.
    bool IsValid() const;
    bool IsOurWidget() const { return isWidget_; }
    QWidget* Widget() const { return widget_.data(); }
    uint32_t XWindowId() const { return xid_; }

    // The number the status line shows for the window.
    qulonglong Handle() const;
    // The window's title (our widget: its window title), at most 254 characters.
    QString Title() const;
    // Parents first, then the window it is transient for (our dialogs: their
    // owner), up to a window that has neither; the target itself when it has none.
    CaptureTarget Outermost() const;
    // Raises and activates the window, keeping its size and place.
    void BringToFront() const;

    bool operator==(const CaptureTarget& other) const;

private:
    bool isWidget_ = false;
    QPointer<QWidget> widget_;
    uint32_t xid_ = 0;
};

// Our widget under the pointer first, else the deepest mapped X window under it;
// the root window alone, or nothing, gives an invalid target.
CaptureTarget WindowAtCursor();

// The window's current image at its own size; null when it has vanished.
QImage CopyWindowImage(const CaptureTarget& target);

// Whether windows of other programs can be found and copied (an X11 session).
bool CaptureAvailable();
// The name of the window system the program runs on ("xcb", "wayland", "offscreen").
QString CaptureSessionName();

// Milliseconds to let a raised window repaint before it is copied.
void SetCaptureSettleMs(int ms);
int CaptureSettleMs();
// Processes pending events, and keeps doing so for the settle time.
void WaitForCaptureSettle();

// An X session tests set in place of the real one. Windows are stacked bottom
// to top in the order of the list; geometry is in global screen coordinates.
struct TestXWindow {
    uint32_t id = 0;
    uint32_t parent = 0;  // 0: a child of the root
    uint32_t transientFor = 0;
    QString title = {};
    QRect geometry = {};
    QImage image = {};  // what a copy gives; null as if the window vanished first
    bool mapped = true;
};
struct TestXSession {
    bool available = true;  // false: a session without X11 (Wayland, offscreen)
    std::vector<TestXWindow> windows;
    std::vector<uint32_t> raised;  // the windows brought to the front, in order
};
// Installs the test session; nullptr gives the real one back.
void SetCaptureBackendForTests(TestXSession* session);
// Default settle time, and the real X session.
void ResetCaptureState();
