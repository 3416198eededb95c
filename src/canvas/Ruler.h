#pragma once
// A ruler strip beside a page, or the corner box where two rulers meet. It
// holds nothing of its own: every paint clears it to its background and lets
// its host draw it whole (Paint). It reports the mouse in its own pixels;
// while a button is held after a press on it, it receives the moves and the
// release, also outside it.

#include <cstdint>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

class QPainter;

class Ruler : public QWidget {
    Q_OBJECT

public:
    // background: the palette role it is cleared with (the window colour for a
    // ruler, the button face for a corner box).
    explicit Ruler(QPalette::ColorRole background, QWidget* parent = nullptr);

signals:
    // Button 1 left, 2 right, 4 middle (for a move the buttons held); Shift 1
    // shift, 2 ctrl, 4 alt; X and Y in pixels from the strip's top-left corner.
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Paint(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPalette::ColorRole background_;
};

// What one ruler shows: a tick every 2 pixels from its zero, level with the
// page's first row or column, to Extent beyond it; a number every 20 pixels; a
// mark for each guide of its direction.
struct RulerScale {
    // Horizontal: the top ruler, counting along x; Vertical: the left ruler.
    Qt::Orientation Orientation = Qt::Vertical;
    int Thickness = 27;  // across the ruler, in pixels
    int RulerSize = 27;  // the tick lengths are parts of it
    int Origin = 27;     // the ruler position of the page's zero
    double Extent = 0;   // the page's width or height
    QColor TextColor;    // the numbers' colour: the system's button text
    QString Mark;        // ">" on the left ruler, "|" on the top ruler
    QPointF MarkAtZero;  // the top-left corner of the mark of a guide at position 0
    QColor MarkColor;    // the guides' template colour
    QList<float> Guides;
};

// Draws the scale on a cleared ruler: the ticks black, the numbers in Arial 6 pt,
// the marks in their colour.
void PaintRulerScale(QPainter& painter, const RulerScale& scale);
