#pragma once
// A canvas button: a see-through rectangle with an optional one-pixel border
// and, inside it, a caption area that shows the caption. It keeps no project
// data; its host keeps the button's objectID in its tag and marks a member of
// the multi-selection with Appearance 1 (a sunken edge inside the border).
//
// Every point of the rectangle takes the mouse, also where nothing is drawn.
// A press in the caption area is reported with X and Y in twips from the
// control's top-left corner; a press on the ring outside it beeps and is not
// reported. Pixels everywhere else; colours are blue*65536 + green*256 + red or
// system colours (0x80000008).

#include <cstdint>
#include <optional>
#include <QRect>
#include <QString>
#include <QWidget>

class PropertyBag;

class LabelExBorder : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")
    Q_PROPERTY(int Appearance READ Appearance WRITE SetAppearance)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit LabelExBorder(QWidget* parent = nullptr);

    // 0 flat, 1 3D; a 3D caption area inside a shown border has a sunken edge.
    int32_t Appearance() const { return appearance_; }
    void SetAppearance(int32_t Appearance);
    QString ToolTipTextInside() const { return toolTip(); }
    void SetToolTipTextInside(const QString& text) { setToolTip(text); }
    // Text colour and border colour stay equal: setting either sets both.
    bool SameForeBorderColor() const { return sameForeBorderColor_; }
    void SetSameForeBorderColor(bool same) { sameForeBorderColor_ = same; }
    // The caption; until one is set, the control's object name.
    QString Caption() const;
    void SetCaption(const QString& Caption);
    // The width follows the caption (plus 2 with a border); the height stays.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool AutoSize);
    int32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t color);
    // 1 shows the border; any other value hides it and reads back as 0. The
    // caption area lies inset by the value set on every side.
    int32_t BorderStyle() const { return borderStyle_ == 1 ? 1 : 0; }
    void SetBorderStyle(int32_t BorderStyle);
    // 0 left, 1 right, 2 centred.
    int32_t Alignment() const { return alignment_; }
    void SetAlignment(int32_t Alignment);
    bool FontBold() const { return font().bold(); }
    void SetFontBold(bool bold);

    // The caption area in the control's pixels.
    QRect CaptionArea() const;
    // Whether the caption area shows its own (sunken) border.
    bool CaptionBorder() const { return captionBorder_; }

    // Missing entries take their defaults, applied in the stored order.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

signals:
    void Change();
    void Click();
    void DblClick();
    // Button 1 left, 2 right, 4 middle (held buttons for a move); Shift 1
    // shift, 2 ctrl, 4 alt; X and Y in twips from the control's top-left corner.
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FitWidth();
    void Report(void (LabelExBorder::*event)(int16_t, int16_t, float, float), const QMouseEvent& mouse);

    int32_t appearance_ = 1;
    bool captionBorder_ = false;
    bool sameForeBorderColor_ = true;
    std::optional<QString> caption_;
    bool autoSize_ = false;
    int32_t borderColor_ = 0;
    int32_t foreColor_ = 0;
    int32_t borderStyle_ = 0;
    int32_t alignment_ = 0;
    bool pressed_ = false;      // a press in the caption area is not yet released
    bool doubleClick_ = false;  // the press was the second of a double click
};
