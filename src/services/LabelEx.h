#pragma once
// A one-line label that draws its caption engraved (a light copy one pixel up
// and left of the text), with an optional one-pixel border. It holds the mouse
// while the pointer is inside it, so that its host gets exactly one MouseMove
// outside it when the pointer leaves and can end a hover look then.
// Pixels throughout; colours are blue*65536 + green*256 + red or system colours
// (0x8000000F). Until a caption is set the caption is the control's object name.

#include <cstdint>
#include <optional>
#include <QPointF>
#include <QWidget>

class PropertyBag;

// Where the light copy and the text of a caption start (top-left of the text),
// for a surface SW x SH, a caption TW wide and text TH high; Alignment 1 right,
// 2 centre, any other left. Halves are kept.
struct CaptionPlaces {
    QPointF Shadow;
    QPointF Text;
};
CaptionPlaces PlaceCaption(int SW, int SH, int TW, int TH, int32_t Alignment);

class LabelEx : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit LabelEx(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& Caption);
    int32_t Alignment() const { return alignment_; }
    void SetAlignment(int32_t Alignment);
    // 1 draws the border; any other value none.
    int32_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int32_t BorderStyle);
    int32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(int32_t BorderColor);
    // The width follows the caption; the height never changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool AutoSize);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t BackColor);
    bool FontBold() const { return font().bold(); }
    void SetFontBold(bool FontBold);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Enabled) { setEnabled(Enabled); }
    // 0 flat, 1 three-dimensional; kept for the host, drawn the same.
    int16_t Appearance() const { return appearance_; }
    void SetAppearance(int16_t Appearance);

    // Missing or mistyped entries take their defaults.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

signals:
    void Click();
    void DblClick();
    // X, Y in pixels from the control's top-left corner, outside it while it holds the mouse.
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Inside(const QPointF& point) const;
    void HoldMouse(bool on);
    void AdjustWidth();

    std::optional<QString> caption_;
    int32_t alignment_ = 0;
    int32_t borderStyle_ = 0;
    int32_t borderColor_ = 0;
    bool autoSize_ = false;
    int32_t backColor_;
    int16_t appearance_ = 1;
    bool pressed_ = false;
};
