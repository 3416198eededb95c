/*
 * Draws a two-line grip and passes mouse presses, moves and releases on as signals. Nothing here
 * moves or resizes a widget: the drag itself is left to the receivers of the signals.
 */
#include "mainwindow/Splitter.h"

#include "platform/controls.h"

#include <QMouseEvent>
#include <QPainter>

Splitter::Splitter(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setCursor(Qt::SizeHorCursor);
    setAutoFillBackground(true);
}

void Splitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int m = width() / 2;
    painter.setPen(palette().color(QPalette::Dark));
    // With a width of 6, m is 3: the dark line falls on x = 4 and the light one on x = 1, one
    // pixel in from either edge.
    painter.drawLine(m + 1, 0, m + 1, height());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(m - 2, 0, m - 2, height());
}

void Splitter::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(ButtonNumber(event->button()), ShiftState(event->modifiers()), event->position().x(),
                   event->position().y());
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
    // A move has no single button that caused it, so the set of held buttons is passed, unlike in
    // press and release.
    emit MouseMove(ButtonNumber(event->buttons()), ShiftState(event->modifiers()), event->position().x(),
                   event->position().y());
}

void Splitter::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(ButtonNumber(event->button()), ShiftState(event->modifiers()), event->position().x(),
                 event->position().y());
}
