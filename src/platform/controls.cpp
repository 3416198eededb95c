#include "platform/controls.h"

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {}

// ---- Keyed status-bar panels -------------------------------------------------

#include <QHBoxLayout>

StatusPanel::StatusPanel(const QString& key, QWidget* parent)
    : QWidget(parent), picture_(new QLabel(this)), text_(new QLabel(this)) {
    setObjectName(key);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    layout->addWidget(picture_);
    layout->addWidget(text_, 1);
    picture_->hide();
}

void StatusPanel::SetPicture(const QPixmap& picture) {
    picture_->setPixmap(picture);
    picture_->setVisible(!picture.isNull());
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(true); }

StatusPanel* StatusBar::AddPanel(const QString& key, int minimumWidth, int stretch) {
    auto* panel = new StatusPanel(key, this);
    panel->setMinimumWidth(minimumWidth);
    addPermanentWidget(panel, stretch);
    panels_ << panel;
    return panel;
}

StatusPanel* StatusBar::Panel(const QString& key) const {
    for (StatusPanel* panel : panels_)
        if (panel->Key() == key) return panel;
    return nullptr;
}

StatusPanel* StatusBar::Panel(int index) const { return panels_.value(index - 1, nullptr); }
