#pragma once
// A picture box with a persistent image: what is drawn on its device context
// stays until it is cleared, its size is in pixels, and it keeps its image in
// step with the sizes set from code while it is hidden.

#include "platform/gdi.h"

#include <cstdint>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Colours are blue*65536 + green*256 + red; system colours are translated.
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color) { backColor_ = color; }
    // The colour its owner draws lines and text in.
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t color) { foreColor_ = color; }
    int Width() const { return width(); }
    int Height() const { return height(); }
    // The image grows or shrinks with the box; new pixels take the back colour.
    // A size set here that differs from the one before raises Resize.
    void SetWidth(int width) { SetSize(width, height()); }
    void SetHeight(int height) { SetSize(width(), height); }
    void SetSize(int width, int height);
    // Fills the image with the back colour.
    void Cls();

    DeviceContext& hdc() { return surface_; }
    const QImage& Image() const { return image_; }

signals:
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface : public ImageContext {
    public:
        explicit Surface(PictureBox& box) : ImageContext(box.image_), box_(box) {}
        void Changed() override { box_.update(); }

    private:
        PictureBox& box_;
    };

    void FitImage();

    int32_t backColor_ = 0xFFFFFF;
    int32_t foreColor_ = 0;
    QImage image_;
    Surface surface_{*this};
};
