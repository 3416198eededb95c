#include "mainwindow/Splitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int ButtonMask(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

Splitter::Splitter(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setCursor(Qt::SizeHorCursor);
    setAutoFillBackground(true);
}

void Splitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int m = width() / 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(m + 1, 0, m + 1, height());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(m - 2, 0, m - 2, height());
}

void Splitter::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(ButtonMask(event->button()), ShiftMask(event->modifiers()), event->position().x(),
                   event->position().y());
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), event->position().x(),
                   event->position().y());
}

void Splitter::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(ButtonMask(event->button()), ShiftMask(event->modifiers()), event->position().x(),
                 event->position().y());
}
