#pragma once
// A menu page as the benches encode it: 720 x 576, a gradient with six
// labelled boxes, as a generator renders a chapter menu.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

inline QImage MenuPagePicture() {
    QImage picture(720, 576, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 720, 576);
    gradient.setColorAt(0, QColor(10, 30, 90));
    gradient.setColorAt(1, QColor(220, 150, 60));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Arial", 24));
    for (int i = 0; i < 6; ++i) {
        const QRect box(60 + (i % 3) * 210, 120 + (i / 3) * 220, 180, 150);
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, QString("Chapter %1").arg(i + 1));
    }
    return picture;
}
