// Draws the program's own overlay bitmaps (data/overlays) and the border picture
// of the picture buttons (data/frames/DVD_Button_2.gif). A developer's tool, not
// shipped: run it after changing a shape, then commit what it wrote.
//
//   build/devtools/OverlayArt data
//
// Every overlay is 4 bits with the overlay base table (blue, red, yellow, white,
// twelve black) and holds only indices 0 to 3: 0 see-through, 1 the shape, 2 its
// edge, 3 a light line. The character before ".bmp" picks how the program scales
// it: "_" keeps 15-pixel corners and stretches the edges, "}" keeps two 15 x 15
// marks at the middle of the sides, anything else stretches the whole picture.

#include "overlays/cDIB.h"
#include "platform/bmpfile.h"
#include "platform/ffmpeg.h"
#include "platform/files.h"
#include "platform/gdi.h"

#include <cstdio>
#include <functional>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// These four match the first four entries of the overlay base table, so a pixel painted in one of
// them turns into index 0, 1, 2 or 3 when WriteOverlay reduces the picture. Any other colour would
// land on whichever table entry is nearest.
const QColor kSeeThrough(0, 0, 255);
const QColor kShape(255, 0, 0);
const QColor kEdge(255, 255, 0);
const QColor kLight(255, 255, 255);

using Drawing = std::function<void(QPainter&, const QSize&)>;

// Mitred joins keep the corners of rectangles and polygons square, and flat caps stop a line at
// its end points instead of half a pen width past them.
QPen Pen(const QColor& colour, int width) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A closed shape filled with the shape colour inside a one-pixel edge.
void FillWithEdge(QPainter& painter, const QPolygon& shape) {
    painter.setPen(Pen(kEdge, 1));
    painter.setBrush(kShape);
    painter.drawPolygon(shape);
    // Leaves the painter without a fill, so that an outline drawn next does not paint over what
    // lies inside it.
    painter.setBrush(Qt::NoBrush);
}

// A rectangle of bands drawn from its outside in: edge, shape of the given width, light line.
void Bands(QPainter& painter, const QRect& outer, int width, int radius = 0) {
    // Draws one band whose outermost pixels lie inset pixels inside outer. It relies on the
    // painter having no brush, as a new painter has none; a fill would cover the middle.
    auto ring = [&](const QColor& colour, int inset, int pen) {
        painter.setPen(Pen(colour, pen));
        const int half = pen / 2;
        // The pen straddles the line it follows, so the line moves in by half the pen, and by the
        // rest at the right and bottom, where drawRect reaches one pixel past the rectangle's
        // size. For 64 pixels and a width of 3, the edge takes pixel 0, the shape's line runs at 2
        // and covers 1 to 3, and the light line is at 4.
        const QRect r = outer.adjusted(inset + half, inset + half, -inset - (pen - half), -inset - (pen - half));
        // The radius shrinks with the inset to keep the curves concentric: 12 with a width of 3
        // gives 12, 11 and 8. A radius given here must therefore be larger than 1 + width.
        if (radius > 0) painter.drawRoundedRect(r, radius - inset, radius - inset);
        else
            painter.drawRect(r);
    };
    ring(kEdge, 0, 1);
    ring(kShape, 1, width);
    ring(kLight, 1 + width, 1);
}

// The five points of a star in a square.
QPolygon Star(const QRect& square) {
    // The centre is taken in floating point because QRect's own is rounded to a whole pixel: a
    // square of 36 at 2 has its centre at 20, not 19.
    const QPointF centre = QRectF(square).center();
    const double outer = square.width() / 2.0;
    const double inner = outer * 0.42;
    QPolygon star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The
        // first points straight up, as y grows downwards: for the square of 36 at (2, 2) it is
        // (20, 2), and the next, on the inner radius of 7.56, rounds to (24, 14).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? inner : outer;
        star << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)).toPoint();
    }
    return star;
}

// An arrow pointing right, its tip at tip, in a box of the given length and height.
QPolygon ArrowRight(const QPoint& tip, int length, int height) {
    // The shaft is a third of the height and the head half of the length, in whole pixels. Tip
    // (30, 20), length 28 and height 26 give a shaft from y 16 to 24 starting at x 2, and a head
    // from x 16 that spans y 7 to 33.
    const int shaft = height / 3;
    const int head = length / 2;
    const int y = tip.y();
    return QPolygon({QPoint(tip.x() - length, y - shaft / 2), QPoint(tip.x() - head, y - shaft / 2),
                     QPoint(tip.x() - head, y - height / 2), tip, QPoint(tip.x() - head, y + height / 2),
                     QPoint(tip.x() - head, y + shaft / 2), QPoint(tip.x() - length, y + shaft / 2)});
}

// Flips a shape within a picture of the given width. Pixel columns run from 0 to width - 1, so x 1
// in a picture of 120 becomes 118 and both sides keep the same margin.
QPolygon Mirrored(const QPolygon& shape, int width) {
    QPolygon mirrored;
    for (const QPoint& p : shape) mirrored << QPoint(width - 1 - p.x(), p.y());
    return mirrored;
}

// The frame of a picture button: a rounded band around a thumbnail. The same
// shape makes the highlight overlay and the border picture.
void ButtonFrame(QPainter& painter, const QSize& size, const QColor& edge, const QColor& band, const QColor& light) {
    // Filled shapes are laid over each other from the outside in, each leaving a ring of the one
    // before: one pixel of edge, then six of band. The light colour fills all the rest, so the
    // caller must paint the thumbnail's place over it, 8 pixels in, to leave a light line of one
    // pixel.
    const QRect outer(QPoint(0, 0), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(edge);
    painter.drawRoundedRect(outer, 14, 14);
    painter.setBrush(band);
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 13, 13);
    painter.setBrush(light);
    painter.drawRoundedRect(outer.adjusted(7, 7, -7, -7), 8, 8);
    painter.setBrush(Qt::NoBrush);
}

// One bitmap to write: its path below data/overlays, its size, and the drawing, which gets a
// painter on a picture already filled with the see-through colour.
struct Overlay {
    const char* path;
    QSize size;
    Drawing draw;
};

// An entry added here is written by main without further changes. Its drawing should use just the
// four colours above, and its file name must end in the character for the scaling it is drawn for.
const Overlay kOverlays[] = {
    {"rectangle_.bmp", {64, 64}, [](QPainter& p, const QSize& s) { Bands(p, QRect(QPoint(), s), 3); }},
    {"rounded_.bmp", {64, 64}, [](QPainter& p, const QSize& s) { Bands(p, QRect(QPoint(), s), 3, 12); }},
    {"corners_.bmp",
     {64, 64},
     [](QPainter& p, const QSize& s) {
         const int w = s.width(), h = s.height();
         for (const QPoint& corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
             // dx and dy point from the corner into the picture, so one bracket serves all four.
             // At the top right of 64 pixels, x is 63 and dx is -1, and the arm ends at 50; 14
             // pixels in all, within the 15 that are not stretched.
             const int dx = corner.x() ? -1 : 1, dy = corner.y() ? -1 : 1;
             const int x = corner.x() ? w - 1 : 0, y = corner.y() ? h - 1 : 0;
             FillWithEdge(p, QPolygon({QPoint(x, y), QPoint(x + dx * 13, y), QPoint(x + dx * 13, y + dy * 4),
                                       QPoint(x + dx * 4, y + dy * 4), QPoint(x + dx * 4, y + dy * 13),
                                       QPoint(x, y + dy * 13)}));
         }
     }},
    {"pointers}.bmp",
     {64, 32},
     [](QPainter& p, const QSize& s) {
         // Centres the 15 rows of the mark: with a height of 32, top is 8 and the triangle runs
         // from row 9 to 21, inside the square that keeps its size.
         const int top = (s.height() - 15) / 2;
         const QPolygon left({QPoint(1, top + 1), QPoint(13, top + 7), QPoint(1, top + 13)});
         FillWithEdge(p, left);
         FillWithEdge(p, Mirrored(left, s.width()));
     }},
    {"Star.bmp", {120, 40}, [](QPainter& p, const QSize&) { FillWithEdge(p, Star(QRect(2, 2, 36, 36))); }},
    {"Arrow.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) { FillWithEdge(p, ArrowRight(QPoint(30, s.height() / 2), 28, 26)); }},
    {"Underline.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         // The light line lies directly under the bar, on row 37 below rows 33 to 36. It starts
         // two pixels later but ends in the same column, 115.
         p.fillRect(QRect(4, s.height() - 7, s.width() - 8, 4), kShape);
         p.fillRect(QRect(6, s.height() - 3, s.width() - 10, 1), kLight);
     }},
    {"Brackets.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         const QPolygon left({QPoint(10, 1), QPoint(1, 1), QPoint(1, s.height() - 2), QPoint(10, s.height() - 2),
                              QPoint(10, s.height() - 5), QPoint(4, s.height() - 5), QPoint(4, 4), QPoint(10, 4)});
         FillWithEdge(p, left);
         FillWithEdge(p, Mirrored(left, s.width()));
     }},
    {"Ring.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         p.setPen(Pen(kEdge, 1));
         p.drawEllipse(QRect(QPoint(0, 0), s).adjusted(0, 0, -1, -1));
         p.setPen(Pen(kShape, 3));
         p.drawEllipse(QRect(QPoint(0, 0), s).adjusted(2, 2, -3, -3));
     }},

    {"frames/DVD_Button_2.bmp",
     {160, 120},
     [](QPainter& p, const QSize& s) {
         ButtonFrame(p, s, kEdge, kShape, kLight);
         // Painting the background colour over the light middle makes the thumbnail's place
         // see-through again. The inset and radius must stay equal to those in BorderPicture for
         // highlight and border to fit each other.
         p.setBrush(kSeeThrough);
         p.setPen(Qt::NoPen);
         p.drawRoundedRect(QRect(QPoint(0, 0), s).adjusted(8, 8, -8, -8), 7, 7);
     }},
    {"frames/Gold.bmp",
     {160, 120},
     [](QPainter& p, const QSize& s) {
         // The thick line covers pixels 0 to 2 and the thin one pixel 6, with three see-through
         // pixels between. Both use the edge colour, so index 1 does not occur in this frame.
         p.setPen(Pen(kEdge, 3));
         p.drawRect(QRect(QPoint(0, 0), s).adjusted(1, 1, -2, -2));
         p.setPen(Pen(kEdge, 1));
         p.drawRect(QRect(QPoint(0, 0), s).adjusted(6, 6, -7, -7));
     }},
    {"frames/Double.bmp",
     {160, 120},
     [](QPainter& p, const QSize& s) {
         Bands(p, QRect(QPoint(), s), 2);
         // Each frame is 1 + 2 + 1 = 4 pixels wide, so starting the inner one at 8 leaves a
         // see-through gap of 4.
         Bands(p, QRect(QPoint(), s).adjusted(8, 8, -8, -8), 2);
     }},
    {"frames/Rounded.bmp", {160, 120}, [](QPainter& p, const QSize& s) { Bands(p, QRect(QPoint(), s), 4, 20); }},
    {"frames/Corners.bmp",
     {160, 120},
     [](QPainter& p, const QSize& s) {
         const int w = s.width() - 1, h = s.height() - 1;
         p.setPen(Pen(kShape, 5));
         // The lines run 2 pixels inside the border because a pen of 5 reaches 2 pixels to either
         // side: at 2 it covers 0 to 4, at 157 it covers 155 to 159.
         for (const QPoint& c : {QPoint(2, 2), QPoint(w - 2, 2), QPoint(2, h - 2), QPoint(w - 2, h - 2)}) {
             const int dx = c.x() < w / 2 ? 1 : -1, dy = c.y() < h / 2 ? 1 : -1;
             p.drawLine(c, c + QPoint(dx * 30, 0));
             p.drawLine(c, c + QPoint(0, dy * 24));
         }
     }},

    {"arrows/Left.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) { FillWithEdge(p, ArrowRight(QPoint(26, s.height() / 2), 24, 24)); }},
    {"arrows/Right.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         // The file is named for the side the arrow stands on, not its direction: mirrored, the
         // tip moves from x 26 to 93 and points left, towards the middle.
         FillWithEdge(p, Mirrored(ArrowRight(QPoint(26, s.height() / 2), 24, 24), s.width()));
     }},
    {"arrows/Both.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         const QPolygon arrow = ArrowRight(QPoint(22, s.height() / 2), 20, 20);
         FillWithEdge(p, arrow);
         FillWithEdge(p, Mirrored(arrow, s.width()));
     }},
    {"arrows/Chevrons.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         const int y = s.height() / 2;
         // The second chevron is the first moved by 10. Each is 5 pixels thick along a row, which
         // leaves a gap of 5 between them.
         for (int x : {2, 12})
             FillWithEdge(p, QPolygon({QPoint(x, y - 12), QPoint(x + 5, y - 12), QPoint(x + 15, y),
                                       QPoint(x + 5, y + 12), QPoint(x, y + 12), QPoint(x + 10, y)}));
     }},

    {"underlines/Thin.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) { p.fillRect(QRect(2, s.height() - 3, s.width() - 4, 2), kShape); }},
    {"underlines/Thick.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         p.fillRect(QRect(2, s.height() - 8, s.width() - 4, 7), kEdge);
         p.fillRect(QRect(3, s.height() - 7, s.width() - 6, 5), kShape);
     }},
    {"underlines/Double.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         p.fillRect(QRect(2, s.height() - 7, s.width() - 4, 2), kShape);
         p.fillRect(QRect(2, s.height() - 3, s.width() - 4, 2), kLight);
     }},
    {"underlines/Dashed.bmp",
     {120, 40},
     [](QPainter& p, const QSize& s) {
         // Dashes of 8 with gaps of 4, and a dash is drawn just when it fits whole before the
         // right margin. With a width of 120 the last starts at 110 and ends at 117, so both
         // margins are 2 pixels.
         for (int x = 2; x + 8 <= s.width() - 2; x += 12) p.fillRect(QRect(x, s.height() - 5, 8, 3), kShape);
     }},
};

bool WriteOverlay(const QString& path, const Overlay& overlay) {
    QImage picture(overlay.size, QImage::Format_RGB32);
    picture.fill(kSeeThrough);
    QPainter painter(&picture);
    // Smoothed edges would hold mixed colours, which the reduction to the table would turn into
    // stray indices.
    painter.setRenderHint(QPainter::Antialiasing, false);
    overlay.draw(painter, overlay.size);
    // The painter must let go of the picture before its pixels are read below.
    painter.end();
    QList<QRgb> table;
    // Qt's colours carry their alpha in the top byte; setting it makes the table entries opaque,
    // like the pixels they are compared with.
    for (const uint32_t entry : OverlayBaseTable()) table << (0xFF000000u | entry);
    const QImage indexed =
        picture.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
    const std::optional<DibImage> dib = ImageToDib(indexed, 4);
    // Creates the folder first, since entries such as "arrows/Left.bmp" lie in subfolders; a
    // folder that already exists counts as success.
    return dib && QDir().mkpath(QFileInfo(path).path()) && WriteBmpFile(path, *dib);
}

// One picture as a GIF file, through FFmpeg's GIF encoder and muxer.
bool WriteGif(const QString& path, const QImage& picture) {
    // Without a given table Qt builds one from the picture's own colours. Dithering is avoided so
    // that flat areas stay flat and the key colours stay unmixed.
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    AVFormatContext* raw = nullptr;
    if (!codec || avformat_alloc_output_context2(&raw, nullptr, "gif", path.toUtf8().constData()) < 0) return false;
    OutputContext output(raw);
    CodecContext encoder(avcodec_alloc_context3(codec));
    encoder->width = indexed.width();
    encoder->height = indexed.height();
    encoder->pix_fmt = AV_PIX_FMT_PAL8;
    encoder->time_base = {1, 25};
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    // The encoder is opened before its parameters are copied, so that the stream also gets what
    // opening it filled in.
    if (!stream || avcodec_open2(encoder.get(), codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
        return false;
    stream->time_base = encoder->time_base;
    FramePointer frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_PAL8;
    frame->width = indexed.width();
    frame->height = indexed.height();
    // Format and size must be set by now, as they decide the buffers: for PAL8, data[0] takes the
    // indices and data[1] a palette of 256 colours.
    if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
    // Copied row by row, because the picture and the frame may pad their rows to different
    // lengths.
    for (int y = 0; y < indexed.height(); ++y)
        std::copy_n(indexed.constScanLine(y), indexed.width(), frame->data[0] + y * frame->linesize[0]);
    auto* palette = reinterpret_cast<uint32_t*>(frame->data[1]);
    // The colour table may be shorter than 256, so the remaining entries get a defined value. Both
    // sides hold a colour as one 32-bit ARGB number, so entries are copied as they are.
    std::fill_n(palette, 256, 0xFF000000u);
    for (qsizetype i = 0; i < indexed.colorTable().size(); ++i) palette[i] = indexed.colorTable()[i];
    frame->pts = 0;
    if (avio_open(&output->pb, path.toUtf8().constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0)
        return false;
    PacketPointer packet(av_packet_alloc());
    // The null frame after the picture tells the encoder that no more comes, which makes it hand
    // over whatever it still holds.
    for (AVFrame* sent : {frame.get(), static_cast<AVFrame*>(nullptr)}) {
        if (avcodec_send_frame(encoder.get(), sent) < 0) return false;
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            // Writing the header may have replaced the stream's time base, so times are converted
            // from the encoder's.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(output.get(), packet.get()) < 0) return false;
        }
    }
    return av_write_trailer(output.get()) == 0;
}

// The border of the picture buttons: the frame's band in gold, the thumbnail's
// place pure green, the outside pure red (the generators key out both).
QImage BorderPicture(const QSize& size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The size and shape are those of the overlay "frames/DVD_Button_2.bmp", in other colours. Red
    // stays visible just at the corners outside the rounding.
    ButtonFrame(painter, size, QColor(120, 80, 10), QColor(218, 165, 32), QColor(255, 236, 160));
    painter.setBrush(QColor(0, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size).adjusted(8, 8, -8, -8), 7, 7);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    FailWritesPastFileSizeLimit();
    if (argc != 2) {
        std::fprintf(stderr, "usage: OverlayArt <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    // A failed file does not stop the run: each failure is named and the rest is still written.
    // The exit code is then 1, while 2 means wrong arguments.
    int failures = 0;
    for (const Overlay& overlay : kOverlays) {
        const QString path = data + "/overlays/" + overlay.path;
        if (!WriteOverlay(path, overlay)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    const QString border = data + "/frames/DVD_Button_2.gif";
    // WriteGif does not create folders, unlike WriteOverlay, so it is done here.
    if (!QDir().mkpath(data + "/frames") || !WriteGif(border, BorderPicture(QSize(160, 120)))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(border));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
