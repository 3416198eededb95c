/*
 * Writes label captions into a copy of a canvas's picture and stores that copy back in one go,
 * then scales a finished page into another box. The copy is taken when the writer is constructed,
 * and no text reaches the canvas before Finish. Font and colour are set on the canvas itself, so
 * one text's settings carry over to the next.
 */
#include "wizard/PreviewCanvas.h"

#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageLabel.h"
#include "platform/colors.h"
#include "platform/picturebox.h"

#include <QFontMetricsF>
#include <QPainter>

CaptionWriter::CaptionWriter(PictureBox& canvas)
    : canvas_(canvas), keptFont_(canvas.font()), image_(canvas.hdc().Pixels(canvas.Image().rect())) {}

CaptionWriter::~CaptionWriter() { Finish(); }

void CaptionWriter::UseColourOf(const PageLabel& label) { canvas_.SetForeColor(label.ForeColor()); }

// With Colour::Unchanged the text takes the colour last set. Centring works from the measured
// width: a label at 100, 80 wide, with a text of 50 starts it at 115, and a text wider than its
// label starts left of it.
void CaptionWriter::Write(const PageLabel& label, Colour colour, Place place, bool mustBeShown) {
    const QString caption = label.Caption();
    if (caption.isEmpty() || (mustBeShown && label.isHidden())) return;
    if (colour == Colour::Own) UseColourOf(label);
    canvas_.setFont(label.font());
    double x = label.x();
    if (place == Place::Centred) {
        const auto width = float(QFontMetricsF(canvas_.font()).horizontalAdvance(caption));
        x = label.x() + (float(label.width()) - width) / 2.0f;
    }
    WriteAt(caption, x, label.y());
}

void CaptionWriter::WriteFreeTexts(const QList<PageLabel*>& lNew) {
    if (lNew.isEmpty()) return;
    canvas_.setFont(lNew[0]->font());
    UseColourOf(*lNew[0]);
    for (const PageLabel* text : lNew.mid(1))
        if (!text->Caption().isEmpty()) WriteAt(text->Caption(), text->x(), text->y());
}

void CaptionWriter::WriteAt(const QString& text, double x, int y) {
    if (image_.isNull()) return;
    QPainter painter(&image_);
    painter.setFont(ShadowFont(canvas_.font()));
    painter.setPen(ControlColor(canvas_.ForeColor()));
    DrawShadowText(painter, QPointF(x, y), text);
}

// An explicit call is followed by the destructor's, so the flag makes the second one do nothing.
// The font is given back even when there was no picture to write on.
void CaptionWriter::Finish() {
    if (finished_) return;
    finished_ = true;
    if (!image_.isNull()) {
        canvas_.hdc().StorePixels(image_.rect(), image_, canvas_.hdc().Pixels(image_.rect()));
        canvas_.update();
    }
    canvas_.setFont(keptFont_);
}

void StretchInto(const PictureBox& canvas, PictureBox& box) {
    const QImage& page = canvas.Image();
    if (page.isNull() || box.Image().isNull()) return;
    const QRect whole = box.Image().rect();
    const QImage scaled =
        page.scaled(whole.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    box.hdc().StorePixels(whole, scaled, box.hdc().Pixels(whole));
    box.update();
}
