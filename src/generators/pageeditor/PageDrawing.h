#pragma once
// Drawing helpers of the generator pages' renderers: the page background (the
// picture stretched over the page, or the corner gradient in its place when
// there is none or it does not load) and the text shadows, drawn without
// smoothing in the exact shadow colour.

#include "generators/pageeditor/PageState.h"

#include <functional>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

class PageEditor;
class PictureBox;
class QFontMetrics;
class QPainter;
class QRect;
class QWidget;

// A gradient drawn once and kept while its colours and size stay.
struct PageGradient {
    QImage image;
    PageBackground colors;
};

// What a window's renderer keeps between passes: the page it draws on, and the gradient.
struct PageSurface {
    QImage page;
    PageGradient gradient;
};

// Fits editor's canvas to its window, keeps helpButton at the canvas's right
// edge and the canvas size in box's tool tip; gives the canvas size. The
// renderers start here without letting pending events run first: a resize
// repaints the page before it returns, so none is left waiting, and other
// events run here could start a command or a creation inside the one that
// asked for the repaint.
QSize FitPageCanvas(PageEditor& editor, PictureBox& box, QWidget& helpButton);

// Paints the background of editor's page over the whole of page: the picture
// stretched over pictureSize from the top-left corner (cut where page is
// smaller), or the gradient over exactly page.
void DrawPageBackground(PageEditor& editor, PictureBox& box, QImage& page, PageGradient& gradient,
                        const QSize& pictureSize);

// Draws editor's page of the given size on surface: the background, then the
// window's own layer, then the free items; then copies it into box at once.
// Nothing is drawn for an empty size.
void PaintPage(PageEditor& editor, PictureBox& box, PageSurface& surface, const QSize& size,
               const std::function<void(QPainter&)>& drawLayer);

// The size of a menu picture made from a canvas: each side lowered to a
// multiple of 4, which the encoders want.
QSize MenuPictureSize(const QSize& canvas);

QFont ShadowFont(const QFont& font);
// Text with its top-left corner at topLeft, in the painter's font and pen.
void DrawShadowText(QPainter& painter, const QPointF& topLeft, const QString& text);
// A button's caption centred 5 px below it, in the painter's font and pen.
void DrawCaptionUnder(QPainter& painter, const QFontMetrics& metrics, const QRect& button, const QString& caption);

class PageLabel;
// Where a caption's shadow lies along its label: from its left edge, or centred in it.
enum class ShadowPlace { Left, Centred };
// The shadows of shown captions in the heading group's shadow colour and
// depth (no shadow at depth 0).
void DrawHeadingShadows(QPainter& painter, const PageState& page, const QFont& font,
                        std::initializer_list<const PageLabel*> captions, ShadowPlace place);
// The pictures of the shown picture items among items, in their order.
void DrawShownPictures(PageEditor& editor, QPainter& painter, const QList<PageLabel*>& items);
// The free items: pictures, and the shadows of the texts at their labels' left.
void DrawFreeItems(PageEditor& editor, QPainter& painter);

// The frame picture stretched to size without smoothing, kept by size in kept
// while the picture stays; null when there is no picture.
QImage StretchedFrame(QHash<quint64, QImage>& kept, const QImage& picture, const QSize& size);
