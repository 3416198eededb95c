#pragma once
// The drawing surface the viewer lays its text out on: a picture box's state
// (font, colours, line style and width, drawing position) with its drawing
// methods, and the word-wrapping text calls the layout relies on. Subclasses
// supply the pixels and the font metrics; the layout arithmetic lives here and
// in the render pass, so a surface with fixed metrics reproduces it exactly.

#include "platform/gdi.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

struct CanvasFont {
    QString name;
    float size = 8.0f;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CanvasFont&) const = default;
};

// Line styles of the picture box.
enum DrawStyles : int { vbSolid = 0, vbDash, vbDot, vbDashDot, vbDashDotDot, vbInvisible, vbInsideSolid };

class MarkupSurface {
public:
    virtual ~MarkupSurface() = default;

    virtual int Width() const = 0;

    const CanvasFont& Font() const { return font_; }
    void SetFont(const CanvasFont& font) { font_ = font; }
    void SetFontName(const QString& name) { font_.name = name; }
    // A size of 0 or less is replaced by the smallest size, 1 point.
    void SetFontSize(float size) { font_.size = size > 0 ? size : 1.0f; }
    void SetFontBold(bool on) { font_.bold = on; }
    void SetFontItalic(bool on) { font_.italic = on; }
    void SetFontUnderline(bool on) { font_.underline = on; }

    // Colours are blue*65536 + green*256 + red.
    int ForeColor() const { return foreColor_; }
    void SetForeColor(int color) { foreColor_ = color; }
    int BackColor() const { return backColor_; }
    void SetBackColor(int color) { backColor_ = color; }
    int DrawStyle() const { return drawStyle_; }
    // Raises "Invalid property value" for a style outside 0 to 6.
    void SetDrawStyle(int style);
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int width) { drawWidth_ = width; }

    double CurrentX = 0;
    double CurrentY = 0;

    // Line height and ascent of the current font, in pixels.
    virtual int TextHeight() = 0;
    virtual int TextAscent() = 0;

    // Fills with the background colour; the drawing position goes back to 0, 0.
    void Cls();
    // A line in the fore colour, line style and width, the end point left out;
    // the drawing position moves to the end point.
    void Line(double x1, double y1, double x2, double y2);
    // A filled box in the fore colour, both corners painted; the drawing position
    // moves to the second corner.
    void Box(double x1, double y1, double x2, double y2);
    // A circle in the fore colour and line width; the drawing position moves to the centre.
    void Circle(double x, double y, double radius);
    // Copies a band of pixels to another place on the same surface (they may overlap).
    virtual void CopyBand(const QRect& source, QPoint target) = 0;
    // Copies a band of pixels from another surface of the same kind to this one.
    virtual void CopyBandFrom(MarkupSurface& source, const QRect& band, QPoint target) = 0;
    // Draws the whole picture scaled into the rectangle.
    virtual void DrawPicture(const QImage& picture, const QRect& target) = 0;

    // Text cells are filled with this colour while the background is opaque.
    bool OpaqueTextBackground() const { return opaqueText_; }
    int TextBackColor() const { return textBackColor_; }
    void SetTextBackground(int color, bool opaque) {
        textBackColor_ = color;
        opaqueText_ = opaque;
    }

    // Text calls, wrapping at blanks within Right - Left like a multi-line edit
    // control; a word wider than the line is broken between characters. An "&"
    // underlines the next character and "&&" shows one.
    // Measures: Right becomes Left + the widest line, Bottom Top + the lines' height.
    void MeasureText(TextRect& rect, const QString& text);
    // Draws the wrapped lines that fit wholly inside the rectangle.
    void DrawText(const TextRect& rect, const QString& text);
    // Draws the first wrapped line and returns the characters it consumed,
    // the blanks at the break included.
    int DrawTextLine(const TextRect& rect, const QString& text);
    // Width of the text on one line, as shown.
    int TextWidth(const QString& text) { return LineWidth(text); }
    // The characters the first wrapped line within width consumes, the blanks at the break included.
    int FirstLineLength(int width, const QString& text) { return Wrap(text, width).front().consumed; }

protected:
    // Width of a line as shown (prefix characters already taken out).
    virtual int ShownWidth(const QString& shown) = 0;
    // Draws one line with its top-left corner at x, y, clipped to clip.
    virtual void PaintText(int x, int y, const QString& line, const QRect& clip) = 0;
    virtual void PaintLine(QPoint from, QPoint to) = 0;
    virtual void PaintBox(const QRect& box) = 0;
    virtual void PaintCircle(QPoint centre, int radius) = 0;
    virtual void PaintClear() = 0;

private:
    struct WrappedLine {
        int start;
        int length;
        int consumed;
        int width;
    };
    std::vector<WrappedLine> Wrap(const QString& text, int maxWidth);
    int LineWidth(const QString& line);

    CanvasFont font_;
    int foreColor_ = 0;
    int backColor_ = 0xFFFFFF;
    int drawStyle_ = vbSolid;
    int drawWidth_ = 1;
    int textBackColor_ = 0xFFFFFF;
    bool opaqueText_ = false;
};

// The text as shown, and the index of the character an "&" underlines (-1 when none).
struct PrefixedText {
    QString shown;
    int underlined = -1;
};
PrefixedText StripPrefixes(const QString& text);
