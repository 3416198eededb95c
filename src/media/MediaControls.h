#pragma once
// The controls the media windows build themselves from, each owned by its parent.

#include "platform/controls.h"

#include <QLabel>
#include <QPushButton>

// A label of plain text.
inline QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A button that Enter in a text box does not press.
template <typename Button = QPushButton>
Button* NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new Button(text, parent), name);
    button->setAutoDefault(false);
    return button;
}
