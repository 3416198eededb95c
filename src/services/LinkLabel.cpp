/*
 * Shows a caption as a link; a left click opens the tooltip's address, then emits Click.
 */
#include "services/LinkLabel.h"

#include "platform/colors.h"
#include "services/DefaultHandler.h"

#include <QMouseEvent>

namespace {
constexpr int32_t kLinkColor = 16711680;
}

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ControlColor(kLinkColor));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::Open() const { OpenOrTell(toolTip(), window()); }

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The pressed label receives the release wherever the pointer is, so letting go outside it
    // cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    Open();
    emit Click();
}
