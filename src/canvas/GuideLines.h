#pragma once
// Guide lines: drawing aids laid across a page from its rulers, never saved.
// A window has two arrays of them, lineH (horizontal guides, made on the left
// ruler) and lineV (vertical guides, made on the top ruler). Element 0 of each
// is a hidden template that every new guide copies (colour, dash-dot-dot
// style); the guides are the elements 1 to UBound without gaps. A guide's
// position is its Y1 (lineH) or X1 (lineV) in page pixels.

#include <cstdint>
#include <QList>
#include <QWidget>

class Form1;

struct GuideLine {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    bool Visible = false;
};

class GuideLineArray {
public:
    explicit GuideLineArray(Qt::Orientation orientation) : orientation_(orientation) {}

    Qt::Orientation Orientation() const { return orientation_; }
    // The colour of every element, the template's included (blue*65536 + green*256 + red).
    int32_t Color() const { return color_; }
    void SetColor(int32_t color) { color_ = color; }
    // The highest index: the number of guides.
    int16_t UBound() const { return static_cast<int16_t>(guides_.size()); }
    // Element i, 1 to UBound.
    const GuideLine& Line(int i) const { return guides_.at(i - 1); }
    float Position(int i) const;
    // Loads element UBound + 1 as a hidden copy of the template and returns its
    // index; 0, loading nothing, when the 16-bit indices are used up.
    int16_t Load();
    // Lays guide i across a page of that extent along it at position p and shows it.
    void Place(int i, float p, float extent);
    // Gives every guide the extent of a page that changed size.
    void Stretch(float extent);
    // Guide i leaves: each guide after it takes the position of the next, the last element is unloaded.
    void Remove(int i);
    // Unloads the guides from the highest index down; the template stays.
    void Clear() { guides_.clear(); }

private:
    Qt::Orientation orientation_;
    int32_t color_ = 255;
    QList<GuideLine> guides_;
};

// Draws a window's guide lines over its page, one pixel wide, dash-dot-dot, in
// their colour. It lies in front of the page's controls and lets the mouse
// through to them.
class GuideLinesView : public QWidget {
    Q_OBJECT

public:
    GuideLinesView(const GuideLineArray& lineH, const GuideLineArray& lineV, QWidget* page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const GuideLineArray& lineH_;
    const GuideLineArray& lineV_;
};

// The guides' positions in page pixels, in index order from 1: the horizontal
// guides' Y1 (lineH) or the vertical ones' X1 (lineV) of the main window.
QList<float> GuidePositions(const Form1& form, bool horizontal);
