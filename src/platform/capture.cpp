#include "platform/capture.h"

#include "platform/capture_x11.h"
#include "platform/pointer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWindow>

namespace {

constexpr int DefaultSettleMs = 200;
constexpr int MaxTitleLength = 254;

int& SettleMs() {
    static int ms = DefaultSettleMs;
    return ms;
}

// The top-level widget whose native window is this X window or holds it.
QWidget* OurTopLevelFor(uint32_t window) {
    for (uint32_t w = window; w; w = capture_x11::Parent(w))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowHandle() && top->windowHandle()->winId() == w) return top;
    return nullptr;
}

}  // namespace

CaptureTarget CaptureTarget::OurWidget(QWidget* widget) {
    CaptureTarget target;
    target.isWidget_ = true;
    target.widget_ = widget;
    return target;
}

CaptureTarget CaptureTarget::XWindow(uint32_t id) {
    CaptureTarget target;
    target.xid_ = id;
    return target;
}

bool CaptureTarget::IsValid() const { return isWidget_ ? !widget_.isNull() : xid_ != 0; }

qulonglong CaptureTarget::Handle() const {
    if (!isWidget_) return xid_;
    if (!widget_) return 0;
    // Only a top-level widget has a native window of its own; asking a child
    // for one would make it native and change how its window is drawn.
    if (widget_->isWindow() && widget_->windowHandle()) return widget_->windowHandle()->winId();
    return reinterpret_cast<quintptr>(widget_.data());
}

QString CaptureTarget::Title() const {
    QString title;
    if (!isWidget_) title = capture_x11::Title(xid_);
    else if (widget_)
        title = widget_->isWindow() ? widget_->windowTitle() : widget_->property("text").toString();
    return title.left(MaxTitleLength);
}

CaptureTarget CaptureTarget::Outermost() const {
    if (isWidget_) {
        if (!widget_) return *this;
        QWidget* top = widget_->window();
        while (QWidget* owner = top->parentWidget()) top = owner->window();
        return OurWidget(top);
    }
    uint32_t window = xid_;
    // Bounded, so that a cycle of owners cannot hang the drop.
    for (int step = 0; window && step < 64; ++step) {
        // Under a window manager the owner is named on the program's own window,
        // which lies inside the frame, so it is looked at before the parent.
        uint32_t next = capture_x11::TransientFor(window);
        if (!next) next = capture_x11::Parent(window);
        if (!next) break;
        window = next;
    }
    return XWindow(window);
}

void CaptureTarget::BringToFront() const {
    if (!isWidget_) return capture_x11::BringToFront(xid_);
    if (!widget_) return;
    QWidget* top = widget_->window();
    top->raise();
    top->activateWindow();
}

bool CaptureTarget::operator==(const CaptureTarget& other) const {
    return isWidget_ == other.isWidget_ && widget_ == other.widget_ && xid_ == other.xid_;
}

CaptureTarget WindowAtCursor() {
    const QPoint at = PointerPosition();
    // The X server knows whether another program's window covers ours there;
    // without X only our own windows can be found.
    if (capture_x11::Available() && !capture_x11::TestSession()) {
        const uint32_t window = capture_x11::WindowAt(at);
        if (!window) return {};
        if (QWidget* top = OurTopLevelFor(window)) {
            QWidget* widget = QApplication::widgetAt(at);
            return CaptureTarget::OurWidget(widget ? widget : top);
        }
        return CaptureTarget::XWindow(window);
    }
    if (QWidget* widget = QApplication::widgetAt(at)) return CaptureTarget::OurWidget(widget);
    return CaptureTarget::XWindow(capture_x11::WindowAt(at));
}

QImage CopyWindowImage(const CaptureTarget& target) {
    if (!target.IsOurWidget()) return capture_x11::Copy(target.XWindowId());
    if (QWidget* widget = target.Widget()) return widget->grab().toImage();
    return {};
}

bool CaptureAvailable() { return capture_x11::Available(); }

QString CaptureSessionName() { return QGuiApplication::platformName(); }

void SetCaptureSettleMs(int ms) { SettleMs() = ms; }
int CaptureSettleMs() { return SettleMs(); }

void WaitForCaptureSettle() {
    QCoreApplication::processEvents();
    if (SettleMs() <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(SettleMs(), &loop, &QEventLoop::quit);
    loop.exec();
}

void ResetCaptureState() {
    SettleMs() = DefaultSettleMs;
    SetCaptureBackendForTests(nullptr);
}
