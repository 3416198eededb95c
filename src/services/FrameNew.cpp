/*
 * Draws a caption with a two-line rule from it to the right edge, and turns the mouse events of
 * the frame and its caption label into MouseDown, MouseMove, MouseUp and Click. The rule is placed
 * from the label's size, so the label has to be fitted to its text and font first. Mouse events
 * come in through the frame's own handlers or through the event filter on Label1 and meet in
 * RaiseMouse. Each way has its own press flag, which decides at the release whether a Click
 * follows.
 */
#include "services/FrameNew.h"

#include "platform/colors.h"
#include "platform/controls.h"
#include "services/PropertyBag.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The gap between the caption and the rule.
constexpr int kRuleGap = 5;

}  // namespace

FrameNew::FrameNew(QWidget* parent) : QWidget(parent), Label1(new QLabel(this)) {
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("ContainerPart", true);
    // Keeps a caption that holds markup, such as "<b>", from being rendered as rich text.
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(0, 0);
    // With tracking on, here and on the frame, moves are reported also while no button is held.
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);
    setMouseTracking(true);
    FitLabel();
    // The object's name serves as the caption until SetCaption is called for the first time.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (!captionSet_) ShowCaption(name);
    });
}

QFont FrameNew::Font() const { return Label1->font(); }

void FrameNew::SetFont(const QFont& aFont) {
    Label1->setFont(aFont);
    // The rule is not moved here; paintEvent places it again before it draws.
    FitLabel();
}

QString FrameNew::Caption() const { return Label1->text(); }

void FrameNew::SetCaption(const QString& Caption) {
    // Even an empty caption counts as set, and later name changes no longer show.
    captionSet_ = true;
    ShowCaption(Caption);
}

void FrameNew::SetStyle(int32_t Style) {
    style_ = Style;
    PlaceRule();
    update();
}

void FrameNew::ReadProperties(const PropertyBag& bag) {
    SetStyle(bag.ReadProperty(QStringLiteral("Style"), 0).toInt());
    // Goes through SetCaption, so after reading, the caption stops following the object's name,
    // even where the bag held none.
    SetCaption(bag.ReadProperty(QStringLiteral("Caption"), objectName()).toString());
    QFont font = Label1->font();
    // Only the family is taken from the stored font; size and the other attributes stay the
    // label's, and bold has an entry of its own.
    font.setFamily(bag.ReadProperty(QStringLiteral("Font"), font).value<QFont>().family());
    font.setBold(bag.ReadProperty(QStringLiteral("FontBold"), font.bold()).toBool());
    SetFont(font);
}

void FrameNew::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Style"), style_, 0);
    bag.WriteProperty(QStringLiteral("Caption"), Caption());
    bag.WriteProperty(QStringLiteral("Font"), Label1->font());
    bag.WriteProperty(QStringLiteral("FontBold"), Label1->font().bold());
}

void FrameNew::paintEvent(QPaintEvent*) {
    PlaceRule();
    QPainter painter(this);
    const QColor light = SystemColor(SysColor::ButtonHighlight);
    const QColor dark = SystemColor(SysColor::ButtonShadow);
    const int right = width() - 1;
    // No room is left for a rule when the caption nearly fills the frame. With a width of 100 and
    // a label of 40, it runs from 45 to 99.
    if (ruleLeft_ > right) return;
    // Style 0 has the light line above the dark one; any other value swaps them.
    painter.setPen(style_ == 0 ? light : dark);
    painter.drawLine(ruleLeft_, ruleTop_, right, ruleTop_);
    painter.setPen(style_ == 0 ? dark : light);
    painter.drawLine(ruleLeft_, ruleTop_ + 1, right, ruleTop_ + 1);
}

// Presses on the host's controls inside the frame are theirs; one that a
// control leaves unhandled does not reach the frame either.
void FrameNew::mousePressEvent(QMouseEvent* event) {
    if (childAt(event->position().toPoint())) return;
    pressed_ = event->button() == Qt::LeftButton;
    RaiseMouse(*event, false);
}

void FrameNew::mouseMoveEvent(QMouseEvent* event) {
    // After a left press on the frame, moves are reported even over a child control, so a drag is
    // not broken off there; without one, those over a child are dropped.
    if (!pressed_ && childAt(event->position().toPoint())) return;
    RaiseMouse(*event, false);
}

void FrameNew::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ && childAt(event->position().toPoint())) return;
    RaiseMouse(*event, false);
}

// The caption label's mouse events are the frame's, at the same origin.
bool FrameNew::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Label1) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a press may set the flag: a move carries no button and would clear it, and a
        // release still needs it in RaiseMouse.
        if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
            pressedOnCaption_ = mouse->button() == Qt::LeftButton;
        RaiseMouse(*mouse, true);
        // Ends the event here; passed on, it could reach the frame as the label's parent and be
        // raised twice.
        return true;
    }
    default: return false;
    }
}

void FrameNew::ShowCaption(const QString& text) {
    Label1->setText(text);
    FitLabel();
    PlaceRule();
    update();
}

// The caption label sizes itself to its text.
void FrameNew::FitLabel() {
    const QFontMetrics metrics = Label1->fontMetrics();
    Label1->resize(metrics.horizontalAdvance(Label1->text()), metrics.height());
}

void FrameNew::PlaceRule() {
    ruleLeft_ = Label1->width() + kRuleGap;
    ruleTop_ = Label1->height() / 2;
}

void FrameNew::RaiseMouse(const QMouseEvent& event, bool atCaption) {
    const QPointF at = atCaption ? Label1->mapToParent(event.position()) : event.position();
    const short button = static_cast<short>(ButtonNumber(event));
    const short shift = static_cast<short>(ShiftState(event.modifiers()));
    const auto x = float(at.x()), y = float(at.y());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: emit MouseDown(button, shift, x, y); break;
    case QEvent::MouseMove: emit MouseMove(button, shift, x, y); break;
    case QEvent::MouseButtonRelease: {
        emit MouseUp(button, shift, x, y);
        const bool wasPressed = atCaption ? pressedOnCaption_ : pressed_;
        const QRect part = atCaption ? Label1->geometry() : rect();
        // Both flags are cleared before Click is emitted, so its handlers start with no press
        // pending.
        pressedOnCaption_ = pressed_ = false;
        // A Click takes a left press and a left release on the same part: pressed on the caption
        // and released beside it, only MouseUp is raised.
        if (wasPressed && event.button() == Qt::LeftButton && part.contains(at.toPoint())) emit Click(atCaption);
        break;
    }
    default: break;
    }
}
