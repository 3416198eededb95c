/*
 * Paints a caption with an optional border and turns Qt mouse events into the control's own
 * signals. The setters keep the derived state in step: the colour pair, the sunken edge flag and,
 * with AutoSize, the width through FitWidth. CaptionArea decides both where the text goes and
 * which presses count. An accepted press sets pressed_, which lets moves outside the area and the
 * release through; doubleClick_ holds back the Click of a double click's second release.
 */
#include "canvas/LabelExBorder.h"

#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "services/ProgramSettings.h"
#include "services/PropertyBag.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The sunken edge of a 3D caption area is two pixels wide.
constexpr int kEdge = 2;

}  // namespace

// Without tracking, Qt delivers moves only while a button is held, and MouseMove would not be
// reported for a hovering pointer.
LabelExBorder::LabelExBorder(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void LabelExBorder::SetAppearance(int32_t Appearance) {
    appearance_ = Appearance;
    // Depends on two properties, so SetBorderStyle works it out again as well.
    captionBorder_ = appearance_ == 1 && borderStyle_ == 1;
    update();
}

QString LabelExBorder::Caption() const { return caption_.value_or(objectName()); }

void LabelExBorder::SetCaption(const QString& Caption) {
    // Compared with the caption as shown, so setting the object name on a control that has no
    // caption yet emits no Change.
    const bool changed = Caption != this->Caption();
    caption_ = Caption;
    FitWidth();
    update();
    if (changed) emit Change();
}

void LabelExBorder::SetAutoSize(bool AutoSize) {
    autoSize_ = AutoSize;
    FitWidth();
}

void LabelExBorder::SetBorderColor(int32_t color) {
    borderColor_ = color;
    if (sameForeBorderColor_) foreColor_ = color;
    update();
}

void LabelExBorder::SetForeColor(int32_t color) {
    foreColor_ = color;
    if (sameForeBorderColor_) borderColor_ = color;
    update();
}

void LabelExBorder::SetBorderStyle(int32_t BorderStyle) {
    borderStyle_ = BorderStyle;
    captionBorder_ = appearance_ == 1 && borderStyle_ == 1;
    FitWidth();
    update();
}

void LabelExBorder::SetAlignment(int32_t Alignment) {
    alignment_ = Alignment;
    update();
}

void LabelExBorder::SetFontBold(bool bold) {
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
    FitWidth();
    update();
}

QRect LabelExBorder::CaptionArea() const {
    // The inset is the raw value, not the 0 or 1 that BorderStyle() returns: style 3 draws no
    // border yet insets by 3. A 100 by 20 control with style 1 has a caption area of 98 by 18; a
    // negative style counts as 0.
    const int inset = std::max(0, borderStyle_);
    return rect().adjusted(inset, inset, -inset, -inset);
}

void LabelExBorder::ReadProperties(const PropertyBag& bag) {
    // Assigned directly, so loading does not emit Change.
    caption_ = bag.ReadProperty(QStringLiteral("Caption"), objectName()).toString();
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    SetAppearance(bag.ReadProperty(QStringLiteral("Appearance"), 1).toInt());
    alignment_ = bag.ReadProperty(QStringLiteral("Alignment"), 0).toInt();
    // Set without fitting; SetBorderStyle and SetFontBold below call FitWidth once border and font
    // are known.
    autoSize_ = bag.ReadProperty(QStringLiteral("AutoSize"), false).toBool();
    SetBorderStyle(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt());
    SetFontBold(bag.ReadProperty(QStringLiteral("FontBold"), false).toBool());
    // The order matters: the text colour and the flag come before SetBorderColor, which overwrites
    // the text colour when the flag is set and leaves it alone otherwise.
    foreColor_ = bag.ReadProperty(QStringLiteral("fc"), 0).toInt();
    sameForeBorderColor_ = bag.ReadProperty(QStringLiteral("SameForeBorderColor"), true).toBool();
    SetBorderColor(bag.ReadProperty(QStringLiteral("BorderColor"), 0).toInt());
}

void LabelExBorder::WriteProperties(PropertyBag& bag) const {
    // The last argument of each call repeats the default in ReadProperties; change both together.
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), objectName());
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Appearance"), appearance_, 1);
    bag.WriteProperty(QStringLiteral("Alignment"), alignment_, 0);
    bag.WriteProperty(QStringLiteral("AutoSize"), autoSize_, false);
    bag.WriteProperty(QStringLiteral("BorderStyle"), BorderStyle(), 0);
    bag.WriteProperty(QStringLiteral("BorderColor"), borderColor_, 0);
    bag.WriteProperty(QStringLiteral("FontBold"), FontBold(), false);
    bag.WriteProperty(QStringLiteral("SameForeBorderColor"), sameForeBorderColor_, true);
    bag.WriteProperty(QStringLiteral("fc"), foreColor_, 0);
}

void LabelExBorder::FitWidth() {
    if (!autoSize_) return;
    const int border = borderStyle_ == 1 ? 2 : 0;
    // A changed width brings resizeEvent, which calls FitWidth again; that call finds the same
    // width and the recursion ends. In the same way an AutoSize control resized from outside goes
    // back to its caption's width.
    resize(fontMetrics().horizontalAdvance(Caption()) + border, height());
}

// Nothing fills the background: the menu picture beneath stays visible.
void LabelExBorder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (borderStyle_ == 1) {
        painter.setPen(ControlColor(borderColor_));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // shrunk to keep the right and bottom lines inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QRect text = CaptionArea();
    if (captionBorder_) {
        qDrawWinPanel(&painter, text, palette(), true);
        text.adjust(kEdge, kEdge, -kEdge, -kEdge);
    }
    const Qt::Alignment across = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.setPen(ControlColor(foreColor_));
    painter.drawText(text, int(across | Qt::AlignTop), Caption());
}

void LabelExBorder::resizeEvent(QResizeEvent*) { FitWidth(); }

void LabelExBorder::Report(void (LabelExBorder::*event)(int16_t, int16_t, float, float), const QMouseEvent& mouse) {
    const QPointF at = mouse.position() * TwipsPerPixel;
    emit(this->*event)(static_cast<int16_t>(ButtonNumber(mouse)), static_cast<int16_t>(ShiftState(mouse.modifiers())),
                       static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void LabelExBorder::mousePressEvent(QMouseEvent* event) {
    // Returning before pressed_ is set means that the release of a refused press is not reported
    // either.
    if (!CaptionArea().contains(event->position().toPoint())) {
        Beep();
        return;
    }
    pressed_ = true;
    doubleClick_ = false;
    Report(&LabelExBorder::MouseDown, *event);
}

// Qt sends this in place of the second press, so a double click yields MouseDown, MouseUp, Click,
// DblClick and MouseUp.
void LabelExBorder::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!CaptionArea().contains(event->position().toPoint())) {
        Beep();
        return;
    }
    pressed_ = true;
    doubleClick_ = true;
    emit DblClick();
}

void LabelExBorder::mouseMoveEvent(QMouseEvent* event) {
    // A drag another control took over never brings the release here.
    if (event->buttons() == Qt::NoButton) pressed_ = false;
    // Once a press is accepted, moves are reported wherever the pointer goes, so a drag can leave
    // the control.
    if (pressed_ || CaptionArea().contains(event->position().toPoint())) Report(&LabelExBorder::MouseMove, *event);
}

// The handlers may unload the control (a layout run from a click), so nothing
// of it is touched after an event unless it is still there.
void LabelExBorder::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return;
    pressed_ = false;
    // Worked out before MouseUp goes out, because a handler may delete the control. The release
    // counts anywhere in the rectangle, also on the ring where a press would be refused.
    const bool click =
        event->button() == Qt::LeftButton && !doubleClick_ && rect().contains(event->position().toPoint());
    const QPointer<LabelExBorder> self(this);
    Report(&LabelExBorder::MouseUp, *event);
    if (self && click) emit Click();
}
