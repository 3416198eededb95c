#include "platform/controls.h"

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {}
