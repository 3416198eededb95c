/*
 * Draws an engraved one-line caption and turns Qt mouse events into signals for the host. The
 * setters store a value, refit the width where it depends on that value and ask for a repaint;
 * paintEvent works out the whole picture anew from the fields. The mouse handlers first take or
 * let go of the mouse through HoldMouse, then emit. Whether the label holds the mouse is not kept
 * in a field but asked of Qt, while pressed_ carries a left press over to its release.
 */
#include "services/LabelEx.h"

#include "platform/colors.h"
#include "platform/controls.h"
#include "services/PropertyBag.h"

#include <functional>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// While the host handles a press, a popup it opens takes the mouse: the label
// lets go of it first, or it would keep it once the popup has closed.
class PopupWatch : public QObject {
public:
    explicit PopupWatch(std::function<void()> onPopup) : onPopup_(std::move(onPopup)) {
        // On the application object the filter sees the events of widgets anywhere in the program,
        // so a popup need not be related to the label.
        qApp->installEventFilter(this);
    }
    ~PopupWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->windowType() == Qt::Popup) onPopup_();
        // False lets the event go on to the popup, which still has to be shown.
        return false;
    }

private:
    std::function<void()> onPopup_;
};

short ButtonOf(const QMouseEvent& event) { return static_cast<short>(ButtonNumber(event)); }
short ShiftOf(const QMouseEvent& event) { return static_cast<short>(ShiftState(event.modifiers())); }

}  // namespace

// The text starts one pixel right of left, so right alignment takes one off to end it at the edge.
// With SW 100, SH 20, TW 41, TH 13, Alignment 1 gives left 58 and top 3.5: shadow at (58, 2.5),
// text at (59, 3.5), ending at 100. A caption wider than the surface gets a negative left when
// centred or right-aligned.
CaptionPlaces PlaceCaption(int SW, int SH, int TW, int TH, int32_t Alignment) {
    const double top = (SH - TH) / 2.0;
    double left = 0;
    if (Alignment == 1) left = SW - TW - 1;
    else if (Alignment == 2)
        left = (SW - TW) / 2.0;
    return {QPointF(left, top - 1), QPointF(left + 1, top)};
}

LabelEx::LabelEx(QWidget* parent) : QWidget(parent), backColor_(SystemColorValue(SysColor::ButtonFace)) {
    // Without tracking, moves arrive only while a button is down, and the hover hold in
    // mouseMoveEvent would not start.
    setMouseTracking(true);
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (caption_) return;
        AdjustWidth();
        update();
    });
}

// An empty caption that was set counts as set and does not fall back to the object name.
QString LabelEx::Caption() const { return caption_.value_or(objectName()); }

void LabelEx::SetCaption(const QString& Caption) {
    caption_ = Caption;
    AdjustWidth();
    update();
}

void LabelEx::SetAlignment(int32_t Alignment) {
    alignment_ = Alignment;
    update();
}

void LabelEx::SetBorderStyle(int32_t BorderStyle) {
    borderStyle_ = BorderStyle;
    AdjustWidth();
    update();
}

void LabelEx::SetBorderColor(int32_t BorderColor) {
    borderColor_ = BorderColor;
    update();
}

void LabelEx::SetAutoSize(bool AutoSize) {
    autoSize_ = AutoSize;
    AdjustWidth();
}

void LabelEx::SetBackColor(int32_t BackColor) {
    backColor_ = BackColor;
    update();
}

void LabelEx::SetFontBold(bool FontBold) {
    QFont bold = font();
    bold.setBold(FontBold);
    // The font must be set before AdjustWidth, which measures with it.
    setFont(bold);
    AdjustWidth();
    update();
}

void LabelEx::SetAppearance(int16_t Appearance) {
    appearance_ = Appearance;
    update();
}

// Reading adjusts no width: a stored caption keeps the stored width.
void LabelEx::ReadProperties(const PropertyBag& bag) {
    // This sets caption_ even when the entry is missing, so renaming the object afterwards no
    // longer changes the caption.
    caption_ = bag.ReadProperty(QStringLiteral("Caption"), objectName()).toString();
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    const int appearance = bag.ReadProperty(QStringLiteral("Appearance"), 1).toInt();
    // A value that does not survive the cast to 16 bits becomes 1: 70000 would turn into 4464,
    // which differs.
    appearance_ = appearance == int16_t(appearance) ? int16_t(appearance) : 1;
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), SystemColorValue(SysColor::ButtonFace)).toInt();
    alignment_ = bag.ReadProperty(QStringLiteral("Alignment"), 0).toInt();
    autoSize_ = bag.ReadProperty(QStringLiteral("AutoSize"), false).toBool();
    borderStyle_ = bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt();
    borderColor_ = bag.ReadProperty(QStringLiteral("BorderColor"), 0).toInt();
    QFont bold = font();
    bold.setBold(bag.ReadProperty(QStringLiteral("FontBold"), false).toBool());
    setFont(bold);
    update();
}

void LabelEx::WriteProperties(PropertyBag& bag) const {
    // The last argument repeats the default that ReadProperties uses for the same name; the two
    // must change together.
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), objectName());
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("Appearance"), int(appearance_), 1);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, SystemColorValue(SysColor::ButtonFace));
    bag.WriteProperty(QStringLiteral("Alignment"), alignment_, 0);
    bag.WriteProperty(QStringLiteral("AutoSize"), autoSize_, false);
    bag.WriteProperty(QStringLiteral("BorderStyle"), borderStyle_, 0);
    bag.WriteProperty(QStringLiteral("BorderColor"), borderColor_, 0);
    bag.WriteProperty(QStringLiteral("FontBold"), FontBold(), false);
}

// The colours are the active system colours whatever the control's state, so
// a disabled label looks the same.
void LabelEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ControlColor(backColor_));
    const QFontMetrics metrics = fontMetrics();
    const QString caption = Caption();
    // The height of "123" is the height of one line.
    const CaptionPlaces places =
        PlaceCaption(width(), height(), metrics.horizontalAdvance(caption), metrics.height(), alignment_);
    // drawText takes the baseline, while PlaceCaption gives the top of the text, so the ascent is
    // added.
    const QPointF baseline(0, metrics.ascent());
    painter.setPen(SystemColor(SysColor::ButtonHighlight));
    // The light copy goes first so that the text covers it where they overlap.
    painter.drawText(places.Shadow + baseline, caption);
    painter.setPen(SystemColor(SysColor::ButtonText));
    painter.drawText(places.Text + baseline, caption);
    if (borderStyle_ == 1) {
        painter.setPen(ControlColor(borderColor_));
        // A one-pixel outline covers one column and row more than its size, hence the minus one.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void LabelEx::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (Inside(at)) HoldMouse(true);
    pressed_ = event->button() == Qt::LeftButton;
    // The watch must exist before the signal and ends with this handler.
    PopupWatch watch([this] { HoldMouse(false); });
    emit MouseDown(ButtonOf(*event), ShiftOf(*event), float(at.x()), float(at.y()));
}

void LabelEx::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // The move that leaves the label still arrives through the hold, ends it here and is emitted
    // below.
    HoldMouse(Inside(at));
    emit MouseMove(ButtonOf(*event), ShiftOf(*event), float(at.x()), float(at.y()));
}

void LabelEx::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    HoldMouse(false);
    emit MouseUp(ButtonOf(*event), ShiftOf(*event), float(at.x()), float(at.y()));
    // Unlike Inside, rect() includes row 0 and column 0, so a release there still clicks.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(at.toPoint());
    pressed_ = false;
    if (click) emit Click();
}

// The second press of a double click raises DblClick in place of MouseDown.
void LabelEx::mouseDoubleClickEvent(QMouseEvent* event) {
    if (Inside(event->position())) HoldMouse(true);
    // The release that follows then raises MouseUp without a second Click.
    pressed_ = false;
    emit DblClick();
}

void LabelEx::resizeEvent(QResizeEvent*) { emit Resize(); }

void LabelEx::hideEvent(QHideEvent*) { HoldMouse(false); }

void LabelEx::changeEvent(QEvent* event) {
    // Disabling a parent arrives here too; a disabled label gets no mouse moves that would end the
    // hold.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) HoldMouse(false);
    QWidget::changeEvent(event);
}

// Row 0 and column 0 count as outside.
bool LabelEx::Inside(const QPointF& point) const {
    return point.x() > 0 && point.x() < width() && point.y() > 0 && point.y() < height();
}

void LabelEx::HoldMouse(bool on) {
    // The grabber checks avoid grabbing again on each move and releasing another widget's hold.
    if (on && isVisible() && isEnabled() && mouseGrabber() != this) grabMouse();
    else if (!on && mouseGrabber() == this)
        releaseMouse();
}

void LabelEx::AdjustWidth() {
    if (!autoSize_) return;
    // One pixel for the text's offset, one more for the right border: a left-aligned caption 41
    // wide gets width 43, with text in columns 1 to 41 and border in 0 and 42.
    const int border = borderStyle_ == 1 ? 2 : 1;
    resize(fontMetrics().horizontalAdvance(Caption()) + border, height());
}
