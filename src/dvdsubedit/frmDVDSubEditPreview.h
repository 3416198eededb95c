#pragma once
// The preview of a button set: each button an empty bordered rectangle, placed
// and sized in proportion to the captured picture on a fixed area. Shown modal
// over the import window; Enter or Escape close it.

#include "dvdsubedit/ButtonSetStore.h"

#include <cstdint>
#include <QDialog>
#include <QList>
#include <QRectF>

class QLabel;

class frmDVDSubEditPreview : public QDialog {
    Q_OBJECT

public:
    // The inside of the window in twips.
    static constexpr double InnerWidth = 9405;
    static constexpr double InnerHeight = 5385;

    explicit frmDVDSubEditPreview(QWidget* parent);

    // The rectangles of set s, one label each from element 1 on.
    void ShowSet(int32_t s);
    // Where frame n lies, in twips, fractions kept; the label is placed at it in whole pixels.
    QRectF PlaceOf(int32_t n) const { return places_.value(n - 1); }

    void Form_KeyDown(int KeyCode, int Shift);

    QList<QLabel*> Label1;  // element 0 the hidden pattern of the others

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QRectF> places_;
};

// Frame in the preview's inside, in twips: the whole captured picture on the
// whole area, each direction on its own.
QRectF PreviewPlace(const ButtonRect& header, const ButtonRect& frame);
