#include "overlays/TransPaint.h"

#include <QPainter>

TransPaint::TransPaint(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TransPaint::SetDIBFromFunc(const QString& funcToCall, int32_t LineWidthToThisFunc) {
    funcToCall_ = funcToCall;
    lineWidth_ = LineWidthToThisFunc;
    filename_.clear();
    update();
}

void TransPaint::SetRGBColor(int32_t ColorNumber1or2or3, uint8_t ColorRed, uint8_t ColorGreen, uint8_t ColorBlue) {
    const size_t slot = ColorNumber1or2or3 == 1 ? 0 : ColorNumber1or2or3 == 2 ? 1 : 2;
    colors_[slot] = ColorBlue * 65536 + ColorGreen * 256 + ColorRed;
    update();
}

void TransPaint::SetFilename(const QString& newName) {
    filename_ = newName;
    funcToCall_.clear();
    update();
}

void TransPaint::paintEvent(QPaintEvent*) {
    const int32_t color = colors_[0];
    QPainter painter(this);
    painter.setPen(QPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF), std::max(lineWidth_, 1)));
    const QRect inside = rect().adjusted(1, 1, -2, -2);
    if (funcToCall_ == QLatin1String("CreateOval")) painter.drawEllipse(inside);
    else
        painter.drawRect(inside);
}
