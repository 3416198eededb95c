// Draws the generators' default page background (data/Templates/Pictures/sky.jpg):
// an evening sky, deep blue above and warm near the horizon, with a few soft
// clouds. A developer's tool, not shipped: run it after changing the picture,
// then commit what it wrote.
//
//   QT_QPA_PLATFORM=offscreen build/devtools/SkyPicture data

#include "platform/files.h"

#include <cmath>
#include <cstdio>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

namespace {

const QSize kSize(720, 576);

// A cloud: overlapping soft discs along a line, lit from above.
void Cloud(QPainter& p, QPointF at, double width, double height, int alpha) {
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        const QPointF centre(at.x() + t * width, at.y() + std::sin(t * 3.14159) * -height * 0.35);
        const double radius = height * (0.55 + 0.45 * std::sin(t * 3.14159));
        QRadialGradient puff(centre, radius);
        puff.setColorAt(0, QColor(255, 250, 245, alpha));
        puff.setColorAt(0.6, QColor(235, 225, 235, alpha / 2));
        puff.setColorAt(1, QColor(220, 210, 230, 0));
        p.setBrush(puff);
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre, radius * 1.6, radius);
    }
}

QImage Sky() {
    QImage image(kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSize.height());
    sky.setColorAt(0, QColor(18, 40, 104));
    sky.setColorAt(0.55, QColor(70, 110, 180));
    sky.setColorAt(0.85, QColor(230, 160, 120));
    sky.setColorAt(1, QColor(250, 200, 140));
    p.fillRect(image.rect(), sky);
    Cloud(p, {60, 140}, 220, 50, 150);
    Cloud(p, {420, 90}, 250, 44, 120);
    Cloud(p, {300, 300}, 300, 60, 110);
    Cloud(p, {-40, 420}, 260, 56, 90);
    Cloud(p, {520, 470}, 240, 50, 100);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    FailWritesPastFileSizeLimit();
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: SkyPicture <data folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Templates/Pictures"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("sky.jpg"));
    if (!Sky().save(path, "JPG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return 0;
}
