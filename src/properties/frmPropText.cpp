#include "properties/frmPropText.h"

frmPropText::frmPropText(QWidget* parent) : QFrame(parent) {
    setObjectName("frmPropText");
    setWindowTitle("Text button");
    setFrameShape(QFrame::Panel);
    resize(120, 80);
}
