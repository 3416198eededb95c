#pragma once
// A splitter bar of the main window: a thin picture box the user drags. It
// paints its grip and reports the mouse as Button (1 left, 2 right, 4 middle),
// Shift and the position in its own coordinates.

#include <QWidget>

class Splitter : public QWidget {
    Q_OBJECT

public:
    explicit Splitter(const QString& name, QWidget* parent = nullptr);

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
