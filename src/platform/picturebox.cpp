/*
 * Painting only copies a persistent image to the widget; a size change rebuilds that image around
 * the old drawing.
 */
#include "platform/picturebox.h"

#include <algorithm>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { FitImage(); }

void PictureBox::SetSize(int width, int height) {
    const QSize before = size();
    resize(std::max(0, width), std::max(0, height));
    // Qt holds back a hidden widget's resize event until it is shown, so the image is fitted here.
    FitImage();
    if (size() != before) emit Resize();
}

void PictureBox::Cls() { FillRect(surface_, image_.rect(), backColor_); }

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent*) { FitImage(); }

void PictureBox::FitImage() {
    if (image_.size() == size()) return;
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(QColor(DrawingColor(backColor_)));
    // A zero width or height makes a null image, which cannot be painted on.
    if (!resized.isNull() && !image_.isNull()) QPainter(&resized).drawImage(0, 0, image_);
    image_ = resized;
    update();
}
