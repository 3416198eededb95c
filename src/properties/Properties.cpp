#include "properties/Properties.h"

Properties::Properties(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::StyledPanel); }
