#pragma once
// A group header: the caption at the top-left corner and, on the caption's
// middle line, a two-tone rule to the right edge. It draws no box; the host
// places its controls in it, and they stay the host's: the language routine
// reaches them (the class info "Container"), and option buttons in it form
// one group. The caption label Label1 is the control's own part (the dynamic
// property "ContainerPart"). Until a caption is set it is the object name.

#include <cstdint>
#include <QWidget>

class PropertyBag;
class QLabel;

class FrameNew : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("Container", "true")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit FrameNew(QWidget* parent = nullptr);

    // The caption's font; the rule keeps its place until the next paint.
    QFont Font() const;
    void SetFont(const QFont& aFont);
    QString Caption() const;
    // Clears the surface and draws the rule after the new caption.
    void SetCaption(const QString& Caption);
    // 0 raised rule (light line above dark); any other value engraved.
    int32_t Style() const { return style_; }
    void SetStyle(int32_t Style);

    // Missing or mistyped entries take their defaults.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Where the rule starts and the row of its upper line, as last drawn.
    int RuleLeft() const { return ruleLeft_; }
    int RuleTop() const { return ruleTop_; }

    QLabel* Label1;

signals:
    void Click(bool AtCaption);
    // X, Y in pixels from the control's top-left corner, also over the caption.
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCaption(const QString& text);
    void FitLabel();
    void PlaceRule();
    // A mouse event over the caption (atCaption) or over the free surface.
    void RaiseMouse(const QMouseEvent& event, bool atCaption);

    bool captionSet_ = false;
    int32_t style_ = 0;
    int ruleLeft_ = 0;
    int ruleTop_ = 0;
    bool pressedOnCaption_ = false;
    bool pressed_ = false;
};
