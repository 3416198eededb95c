#pragma once
// The viewer's drawing surface on a QImage, with fonts from the system
// (Arial, Times New Roman and Courier New resolve through fontconfig).
// The image holds only the rows drawn so far: it grows as the drawing goes
// down, never past Height(), and every row below it shows the colour the
// surface was last cleared to.

#include "helpviewer/MarkupSurface.h"

#include <QFont>
#include <QHash>
#include <QImage>

class CanvasImage : public MarkupSurface {
public:
    int Width() const override { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    // Drawing below the height is clipped; a smaller height drops the rows below it.
    void SetHeight(int height);

    const QImage& Image() const { return image_; }
    int ClearColor() const { return clearColor_; }

    int TextHeight() override;
    int TextAscent() override;
    void CopyBand(const QRect& source, QPoint target) override;
    // The source must be a CanvasImage.
    void CopyBandFrom(MarkupSurface& source, const QRect& band, QPoint target) override;
    void DrawPicture(const QImage& picture, const QRect& target) override;

protected:
    int ShownWidth(const QString& shown) override;
    void PaintText(int x, int y, const QString& line, const QRect& clip) override;
    void PaintLine(QPoint from, QPoint to) override;
    void PaintBox(const QRect& box) override;
    void PaintCircle(QPoint centre, int radius) override;
    void PaintClear() override;

private:
    const QFont& CurrentQFont();
    // Makes sure the image holds the rows down to bottom (within the height).
    void Reach(int bottom);
    void ResizeImage(int width, int rows);

    QImage image_;
    int width_ = 0;
    int height_ = 0;
    int clearColor_ = 0xFFFFFF;
    CanvasFont cachedFont_;
    QFont qfont_;
    bool fontCached_ = false;
    QHash<QString, int> widths_;
};
