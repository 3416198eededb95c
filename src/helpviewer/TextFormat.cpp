#include "helpviewer/TextFormat.h"

TextFormat::TextFormat(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::StyledPanel); }
