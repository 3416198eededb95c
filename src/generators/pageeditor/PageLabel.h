#pragma once
// A page element of a generator window: a see-through label on the page canvas
// whose left, top, width and height are its place on the page. It is a text
// item while its caption is not empty, else a picture item whose picture is the
// file its tag names (the page's renderer draws that picture under it). It
// reports the mouse in its own pixels. Members of a control array share the
// array's object name and carry an "Index" property.

#include <cstdint>
#include <QLabel>

class PageLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption NOTIFY Change)

public:
    explicit PageLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    // The full path of its picture, "" for none.
    QString Tag() const;
    void SetTag(const QString& tag);
    // Blue*65536 + green*256 + red.
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t color);
    // 1 a single line around it, 0 none.
    int32_t BorderStyle() const { return frameShape() == QFrame::Box ? 1 : 0; }
    void SetBorderStyle(int32_t style);
    // Sizes it once to fit its caption in its font; later changes keep the size.
    void AutoSizeOnce();
    // The place in an array, 0 for the hidden template; -1 outside an array.
    int Index() const;
    // The font of from, with its character set.
    void TakeFont(const PageLabel& from);

    // A new member index of an array: a hidden copy of the template (font,
    // colour, place, size, alignment, tag), in the template's container.
    static PageLabel* LoadCopy(const PageLabel& templ, int index);
    // A caption element of the title and chapter pages in the title set's
    // design font (Arial 18 bold) before its settings are read.
    static PageLabel* Heading(QWidget* canvas, const char* name, const QString& caption, const QRect& place,
                              bool centred);

signals:
    void Change(const QString& caption);
    // Button 1 left, 2 right, 4 middle (for a move the buttons held); X, Y in pixels.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int32_t foreColor_ = 0;
};
