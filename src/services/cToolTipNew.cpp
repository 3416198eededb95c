/*
 * Shows text tips for registered controls in one shared label that is a window of its own. Create
 * must come first: without the label the setters do nothing and the number getters return 0. An
 * event filter on the controls feeds PointerIn and PointerOut, which start and stop the delay
 * timer; its timeout shows the tip and starts the visible timer, which hides it again. hot_ is the
 * control under the pointer, shown_ the one whose tip is up, and popped_ holds back a tip that has
 * had its turn.
 */
#include "services/cToolTipNew.h"

#include "platform/colors.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <climits>
#include <QAbstractScrollArea>
#include <QCursor>
#include <QEnterEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int32_t kLongestTime = 32767;
// The width AddControl sets, so that longer tips wrap.
constexpr int32_t kAddedControlMaxWidth = 80;
// Where a tip below the pointer sits, from the pointer's tip.
const QPoint kBelowPointer(2, 16);
constexpr int kTipMargin = 2;

// Keeps a time within 0 to kLongestTime: -5 becomes 0 and 40000 becomes 32767.
int32_t ClampTime(int32_t time) { return std::clamp(time, 0, kLongestTime); }

// Scroll areas see the pointer in their viewport.
QWidget* PointerWidget(QWidget& control) {
    // Null for any other kind of control, so callers must test the result.
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    return area ? area->viewport() : nullptr;
}

}  // namespace

cToolTipNew::cToolTipNew(QObject* parent) : QObject(parent), delay_(new QTimer(this)), visible_(new QTimer(this)) {
    delay_->setSingleShot(true);
    visible_->setSingleShot(true);
    connect(delay_, &QTimer::timeout, this, &cToolTipNew::tmrDelay_Timer);
    connect(visible_, &QTimer::timeout, this, &cToolTipNew::tmrVisible_Timer);
}

cToolTipNew::~cToolTipNew() { Destroy(); }

void cToolTipNew::Create(QWidget* lngHwndParent, bool /*BalloonStyle*/) {
    // A second Create starts afresh: the earlier tools are dropped and must be added again.
    Destroy();
    tip_ = new QLabel(lngHwndParent, Qt::ToolTip | Qt::WindowStaysOnTopHint);
    tip_->setAttribute(Qt::WA_ShowWithoutActivating);
    tip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setWordWrap(true);
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_->setLineWidth(1);
    tip_->setMargin(kTipMargin);
    tip_->setIndent(0);  // a framed label would indent its text by half an "x"
    tip_->setAutoFillBackground(true);
    delay_->setInterval(500);
    visible_->setInterval(5000);
    // A negative width means that the text is not wrapped to a width.
    maxWidth_ = -1;
    backColor_ = ColorValue(SystemColor(SysColor::TipBackground));
    textColor_ = ColorValue(SystemColor(SysColor::TipText));
    ApplyColors();
}

void cToolTipNew::Destroy() {
    HideTip();
    // The filters come off while tools_ still lists the controls; once it is cleared they could
    // not be found.
    for (const Tool& tool : tools_)
        if (tool.control) Watch(*tool.control, false);
    tools_.clear();
    hot_ = nullptr;
    popped_ = false;
    // Deleting the label also clears tip_, which the other methods test before they use it.
    delete tip_.data();
}

bool cToolTipNew::ToolTipCaption(const QWidget* hWndControl, const QString& aTittle) {
    Tool* tool = FindTool(hWndControl);
    if (!tip_ || !tool) return false;
    tool->text = aTittle;
    // A tip that is up changes at once and its visible time starts again; an empty text takes it
    // down.
    if (shown_ == tool->control) {
        if (aTittle.isEmpty()) HideTip();
        else
            ShowTip(*tool);
    }
    return true;
}

void cToolTipNew::ShowToolTip(const QWidget* hWndControl) {
    Tool* tool = FindTool(hWndControl);
    if (!tip_ || !tool) return;
    // pointer_ follows the pointer only over hot_, so for another control the cursor's present
    // place is taken.
    if (hot_ != tool->control) pointer_ = QCursor::pos();
    ShowTip(*tool);
}

void cToolTipNew::AddControl(QWidget* ctlTool, const QString& strCaption, bool blnCenterTip) {
    if (!tip_ || !ctlTool) return;
    // A control added again takes the new text and centring in its existing entry, so it is never
    // listed twice.
    if (Tool* known = FindTool(ctlTool)) {
        known->text = strCaption;
        known->centred = blnCenterTip;
    } else {
        tools_.push_back({ctlTool, strCaption, blnCenterTip});
        Watch(*ctlTool, true);
    }
    // Each call sets the width back to 80, so a different SetMaxWidth must follow the last
    // AddControl.
    SetMaxWidth(kAddedControlMaxWidth);
}

QLabel* cToolTipNew::TipWindow() const { return tip_; }

int32_t cToolTipNew::DelayTime() const { return tip_ ? delay_->interval() : 0; }

void cToolTipNew::SetDelayTime(int32_t lngTime) {
    if (tip_) delay_->setInterval(ClampTime(lngTime));
}

int32_t cToolTipNew::VisibleTime() const { return tip_ ? visible_->interval() : 0; }

void cToolTipNew::SetVisibleTime(int32_t lngTime) {
    if (tip_) visible_->setInterval(ClampTime(lngTime));
}

int32_t cToolTipNew::MaxWidth() const { return tip_ ? maxWidth_ : 0; }

void cToolTipNew::SetMaxWidth(int32_t lngMaxWidth) {
    if (!tip_) return;
    maxWidth_ = lngMaxWidth;
    LayOutTip();
}

int32_t cToolTipNew::BackColor() const { return tip_ ? backColor_ : 0; }

void cToolTipNew::SetBackColor(int32_t aColor) {
    if (!tip_) return;
    backColor_ = aColor;
    ApplyColors();
}

int32_t cToolTipNew::TextColor() const { return tip_ ? textColor_ : 0; }

void cToolTipNew::SetTextColor(int32_t aColor) {
    if (!tip_) return;
    textColor_ = aColor;
    ApplyColors();
}

void cToolTipNew::SetFont(const QFont& objFont) {
    if (!tip_) return;
    QFont font = objFont;
    // Points become whole, 8.25 giving 8; a font sized in pixels reports -1 points and is left as
    // it is.
    if (font.pointSizeF() > 0) font.setPointSize(static_cast<int>(RoundHalfEven(font.pointSizeF())));
    tip_->setFont(font);
    LayOutTip();
}

void cToolTipNew::tmrDelay_Timer() {
    if (Tool* tool = FindTool(hot_); tip_ && tool && !popped_) ShowTip(*tool);
}

void cToolTipNew::tmrVisible_Timer() {
    HideTip();
    // With the pointer still on the control, further moves there must not bring the tip back;
    // leaving it or entering another control lifts this.
    popped_ = hot_ != nullptr;
}

bool cToolTipNew::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    Tool* tool = FindTool(watched);
    // An event from a scroll area's viewport counts for the scroll area, which is the registered
    // control.
    if (!tool && widget && widget->parentWidget() && PointerWidget(*widget->parentWidget()) == widget)
        tool = FindTool(widget->parentWidget());
    if (!tool) return false;
    QWidget* control = tool->control;
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == control) {
            const auto* enter = dynamic_cast<QEnterEvent*>(event);
            PointerIn(control, enter ? enter->globalPosition().toPoint() : QCursor::pos());
        }
        break;
    case QEvent::MouseMove: PointerIn(control, static_cast<QMouseEvent*>(event)->globalPosition().toPoint()); break;
    case QEvent::Leave:
        // Leaving just the viewport, for a scroll bar say, does not count as leaving the control.
        if (watched == control && hot_ == control) PointerOut();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // A click or wheel turn ends the tip, and a pending one too, until the pointer leaves or
        // enters another control.
        HideTip();
        popped_ = true;
        break;
    case QEvent::Hide:
        // shown_ is tested as well because ShowToolTip can show a tip for a control without the
        // pointer on it.
        if (watched == control && (hot_ == control || shown_ == control)) PointerOut();
        break;
    default: break;
    }
    // The events are only observed; false lets the control handle them as usual.
    return false;
}

cToolTipNew::Tool* cToolTipNew::FindTool(const QObject* control) {
    // Without this, null would match an entry whose control has been deleted. The pointer returned
    // must not be kept across a change of tools_.
    if (!control) return nullptr;
    const auto found =
        std::find_if(tools_.begin(), tools_.end(), [control](const Tool& tool) { return tool.control == control; });
    return found == tools_.end() ? nullptr : &*found;
}

// The tip must see the pointer move over the control without a button held.
void cToolTipNew::Watch(QWidget& control, bool on) {
    for (QWidget* widget : {&control, PointerWidget(control)}) {
        if (!widget) continue;
        if (on) {
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        } else {
            // Mouse tracking stays on; only the filter is removed.
            widget->removeEventFilter(this);
        }
    }
    if (on) connect(&control, &QObject::destroyed, this, &cToolTipNew::Forget, Qt::UniqueConnection);
    else
        disconnect(&control, &QObject::destroyed, this, &cToolTipNew::Forget);
}

// A control deleted before its manager leaves no tool and no tip behind.
void cToolTipNew::Forget(QObject* control) {
    // When destroyed is emitted, guarded pointers to the control already read null, so a visible
    // tip with a null shown_ belonged to it.
    if (shown_ == control || (shown_.isNull() && tip_ && tip_->isVisible())) HideTip();
    if (hot_ == control) hot_ = nullptr;
    std::erase_if(tools_, [control](const Tool& tool) { return tool.control.isNull() || tool.control == control; });
}

// The tip shows once the pointer has rested on the control for the delay.
void cToolTipNew::PointerIn(QWidget* control, const QPoint& globalPos) {
    if (hot_ != control) {
        HideTip();
        popped_ = false;
    }
    hot_ = control;
    pointer_ = globalPos;
    // Each move restarts the delay: at 500 ms, moves at 0 and 300 ms bring the tip at 800 ms.
    if (!shown_ && !popped_) delay_->start();
}

void cToolTipNew::PointerOut() {
    HideTip();
    hot_ = nullptr;
    popped_ = false;
}

void cToolTipNew::ShowTip(const Tool& tool) {
    if (tool.text.isEmpty()) {
        HideTip();
        return;
    }
    delay_->stop();
    shown_ = tool.control;
    tip_->setText(QString(tool.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Needs shown_ and the label's text set first: it returns early without the one and measures
    // the other.
    LayOutTip();
    tip_->show();
    visible_->start();
}

void cToolTipNew::HideTip() {
    delay_->stop();
    visible_->stop();
    shown_ = nullptr;
    if (tip_) tip_->hide();
}

// Sizes the tip to its text wrapped at MaxWidth and places it below the pointer,
// or centred below its control, kept on the screen.
void cToolTipNew::LayOutTip() {
    if (!tip_ || !shown_) return;
    tip_->ensurePolished();  // its font as it will draw with
    // A line of 1 and a margin of 2 make 3 pixels a side, so text of 80 by 26 gives a tip of 86 by
    // 32.
    const int frame = tip_->frameWidth() + tip_->margin();
    const int wrapWidth = maxWidth_ < 0 ? INT_MAX / 2 : std::max(maxWidth_, 1);
    const QRect text =
        tip_->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), Qt::TextWordWrap, tip_->text());
    const QSize size(text.width() + 2 * frame, text.height() + 2 * frame);
    const Tool* tool = FindTool(shown_);
    // With the pointer at (100, 200) the tip starts at (102, 216). If centred, an 86 pixel tip
    // under a 200 pixel control starts 57 pixels from its left edge.
    QPoint place = pointer_ + kBelowPointer;
    if (tool && tool->centred)
        place = shown_->mapToGlobal(QPoint(shown_->width() / 2, shown_->height())) - QPoint(size.width() / 2, 0);
    if (const QScreen* screen = QGuiApplication::screenAt(place)) {
        const QRect room = screen->availableGeometry();
        // right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, an 86 pixel
        // tip starts at 1834 at most. The max keeps the upper bound from falling below the lower,
        // which std::clamp does not allow; a tip wider than the screen starts at its left edge.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    tip_->setGeometry(QRect(place, size));
}

// Needs the label to exist; callers check tip_ or have just made it.
void cToolTipNew::ApplyColors() {
    QPalette palette = tip_->palette();
    palette.setColor(QPalette::Window, ControlColor(backColor_));
    palette.setColor(QPalette::WindowText, ControlColor(textColor_));
    tip_->setPalette(palette);
}
