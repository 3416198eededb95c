/*
 * Carries out the page label: caption, colour, border, size and copying, with mouse events turned
 * into signals. The text colour is held twice, in foreColor_ and in the palette, because a border
 * takes over the palette entry for a while. What QLabel has no member for, such as the array index
 * and the character set, travels as dynamic properties, which copying must hand on explicitly.
 */
#include "generators/pageeditor/PageLabel.h"

#include "platform/controls.h"

#include <QMouseEvent>

PageLabel::PageLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setLineWidth(1);
    SetForeColor(0);
}

void PageLabel::SetCaption(const QString& caption) {
    // An unchanged caption emits nothing, so a handler of Change that sets the same caption again
    // does not loop.
    if (caption == text()) return;
    setText(caption);
    emit Change(caption);
}

QString PageLabel::Tag() const { return ControlTag(*this); }

void PageLabel::SetTag(const QString& tag) { SetControlTag(*this, tag); }

void PageLabel::SetForeColor(int32_t color) {
    foreColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ControlColor(color));
    setPalette(colors);
}

void PageLabel::SetBorderStyle(int32_t style) {
    setFrameShape(style == 1 ? QFrame::Box : QFrame::NoFrame);
    // A plain frame is drawn in WindowText, the role that also colours the caption, so the border
    // turns both black. foreColor_ is left alone here so that removing the border can bring the
    // colour back.
    if (style == 1) {
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, Qt::black);
        setPalette(colors);
    } else {
        SetForeColor(foreColor_);
    }
}

void PageLabel::AutoSizeOnce() {
    const QFontMetrics metrics(font());
    // A space stands in for an empty caption, so the label keeps the height of one line. The frame
    // is added on both sides: a text of 100 by 20 in a 1 pixel box gives 102 by 22.
    const QSize text = metrics.size(0, Caption().isEmpty() ? QStringLiteral(" ") : Caption());
    resize(text.width() + 2 * frameWidth(), text.height() + 2 * frameWidth());
}

int PageLabel::Index() const {
    const QVariant index = property("Index");
    return index.isValid() ? index.toInt() : -1;
}

PageLabel* PageLabel::Heading(QWidget* canvas, const char* name, const QString& caption, const QRect& place,
                              bool centred) {
    auto* element = new PageLabel(canvas);
    element->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(18);
    font.setBold(true);
    element->setFont(font);
    element->SetCaption(caption);
    element->setGeometry(place);
    element->setToolTip(QStringLiteral("Right click on me"));
    if (centred) element->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return element;
}

void PageLabel::TakeFont(const PageLabel& from) {
    setFont(from.font());
    // QFont does not carry the character set. If from has no such property, the invalid value
    // removes it here too.
    setProperty("FontCharSet", from.property("FontCharSet"));
}

PageLabel* PageLabel::LoadCopy(const PageLabel& templ, int index) {
    auto* copy = new PageLabel(templ.parentWidget());
    copy->setObjectName(templ.objectName());
    copy->setProperty("Index", index);
    copy->TakeFont(templ);
    copy->SetForeColor(templ.ForeColor());
    copy->setAlignment(templ.alignment());
    copy->setGeometry(templ.geometry());
    copy->setText(templ.text());
    copy->SetTag(templ.Tag());
    copy->setToolTip(templ.toolTip());
    // An explicit hide also keeps the copy hidden when its container is shown later; it appears
    // only once it is shown itself.
    copy->hide();
    return copy;
}

void PageLabel::mousePressEvent(QMouseEvent* event) {
    // The base class is not called and the event stays accepted, so a press on a label does not go
    // on to the canvas beneath.
    emit MouseDown(ButtonNumber(*event), ShiftState(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void PageLabel::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(ButtonNumber(event->buttons()), ShiftState(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so a double
// click gives one MouseDown and one DblClick.
void PageLabel::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }
