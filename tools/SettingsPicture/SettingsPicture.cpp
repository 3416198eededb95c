// Draws the picture the button import shows behind its ">>" command
// (data/DVDSubEditSettings.jpg): how DVDSubEdit is set up so that its menu
// picture can be captured, in words and a sketch. A developer's tool, not
// shipped: run it after changing the picture, then commit what it wrote.
//
//   build/devtools/SettingsPicture data

#include "platform/files.h"

#include <cstdio>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Pixels, not points. The steps start at y 262 and flow downwards, and whatever passes the lower
// edge is lost, so longer texts may need a taller canvas.
const QSize kSize(600, 470);
const QColor kPaper(250, 250, 246);
const QColor kInk(35, 35, 40);
const QColor kFrameGreen(0, 255, 0);  // the exact colour the import looks for
const QColor kTitleBar(60, 90, 150);

// Adjacent literals join into one string, so only the comma ends a step; leave one out and two
// steps run together as one paragraph.
const char* const kSteps[] = {
    "1. Open the menu picture and show it at 100 % (720 x 576 for PAL), with "
    "nothing but the picture inside its window.",
    "2. Show every button as a one-pixel rectangle outline in pure green "
    "(red 0, green 255, blue 0). Use that green nowhere else in the picture.",
    "3. Keep the outlines at least one pixel away from the picture's left and "
    "top edges, and at least 7 x 7 pixels large. Up to 20 buttons are read.",
    "4. Drag the pen icon of \"Buttons from DVDSubEdit\" and drop it on the "
    "picture. The window comes to the front and its buttons are read.",
    "5. When the window shows more than the picture below it, tick \"Force "
    "width/height\" and give the picture's ratio (1.8 for 720 x 400).",
};

QFont Font(int points, bool bold = false) {
    QFont font("Arial", points);
    font.setBold(bold);
    return font;
}

// The editor's window with the menu picture and its green button outlines.
void EditorWindow(QPainter& p, const QRect& outer) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(215, 215, 220));
    p.drawRect(outer);
    // A rectangle outline drawn with a one-pixel pen reaches one pixel beyond the QRect's own
    // right and bottom. For the window at x 16, 300 wide, the outline's right side is at 316 and
    // the bar fills 17 to 315, just inside it.
    const QRect bar(outer.left() + 1, outer.top() + 1, outer.width() - 1, 18);
    p.fillRect(bar, kTitleBar);
    p.setPen(Qt::white);
    p.setFont(Font(8, true));
    p.drawText(bar.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, "DVDSubEdit - menu picture at 100 %");
    // QRect::bottom() is top + height - 1. With the window at (16,46), 300 x 200, the bar ends at
    // y 64, so the picture starts at (20,68) and is 292 x 173.
    const QRect picture(outer.left() + 4, bar.bottom() + 4, outer.width() - 8, outer.bottom() - bar.bottom() - 8);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(30, 40, 80));
    sky.setColorAt(1, QColor(90, 60, 110));
    p.fillRect(picture, sky);
    p.setPen(QColor(240, 230, 200));
    p.setFont(Font(12, true));
    p.drawText(picture.adjusted(0, 10, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "MAIN MENU");
    p.setFont(Font(8));
    const char* const captions[] = {"Play", "Chapters", "Audio", "Subtitles"};
    for (int i = 0; i < 4; ++i) {
        // Two columns and two rows: i % 2 picks the column, i / 2 the row. "Subtitles" (i = 3)
        // lands 150 right of and 95 below the picture's corner.
        const QRect button(picture.left() + 30 + (i % 2) * 120, picture.top() + 50 + (i / 2) * 45, 90, 28);
        p.setPen(QColor(240, 230, 200));
        p.drawText(button, Qt::AlignCenter, captions[i]);
        p.setPen(QPen(kFrameGreen, 1));
        // Without this the grey brush of the window frame would still be set and drawRect would
        // paint over the caption just written.
        p.setBrush(Qt::NoBrush);
        p.drawRect(button);
    }
}

// The import window's drag icon, a pen, and the way it is dragged.
void DragOnto(QPainter& p, const QPoint& from, const QPoint& to) {
    QPen dashed(kInk, 1.5, Qt::DashLine);
    p.setPen(dashed);
    QPainterPath path(from);
    // The control point lies halfway across and 40 above the start, which bends the line: from
    // (400,200) to (215,160) it is (307.5,160).
    path.quadTo(QPointF((from.x() + to.x()) / 2.0, from.y() - 40), to);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The shift and turn below hold for the pen only; restore() undoes them, or the texts drawn
    // later would be moved and slanted too.
    p.save();
    p.translate(to);
    // Positive angles turn clockwise on screen, so the upright pen leans to the upper right with
    // its nib near the drop point.
    p.rotate(45);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(40, 90, 200));
    p.drawRect(QRectF(-4, -22, 8, 16));
    QPainterPath nib;
    nib.moveTo(-4, -6);
    nib.lineTo(4, -6);
    nib.lineTo(0, 2);
    nib.closeSubpath();
    p.setBrush(QColor(245, 235, 210));
    p.drawPath(nib);
    p.restore();
}

QImage Picture() {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kInk);
    p.setFont(Font(13, true));
    p.drawText(QRect(16, 10, kSize.width() - 32, 26), Qt::AlignLeft | Qt::AlignVCenter,
               "Setting up DVDSubEdit for the button import");
    p.setRenderHint(QPainter::Antialiasing, false);  // the outlines stay one exact pixel
    EditorWindow(p, QRect(16, 46, 300, 200));
    p.setRenderHint(QPainter::Antialiasing);
    // The drop point must lie in the picture area EditorWindow works out, here x 20 to 311 and y
    // 68 to 240; move it along with the window.
    DragOnto(p, QPoint(400, 200), QPoint(215, 160));
    p.setPen(kInk);
    p.setFont(Font(8));
    p.drawText(QRect(330, 205, 260, 30), Qt::AlignLeft | Qt::TextWordWrap, "the pen icon of the import window");
    p.setFont(Font(9));
    int top = 262;
    for (const char* step : kSteps) {
        const QRect place(16, top, kSize.width() - 32, 40);
        // Measured with the same font, rectangle and flags as the drawing, so the next step starts
        // 6 pixels below the wrapped text. A step 30 high moves top from 262 to 298.
        const QRect used = p.boundingRect(place, Qt::AlignLeft | Qt::TextWordWrap, step);
        p.drawText(place, Qt::AlignLeft | Qt::TextWordWrap, step);
        top += used.height() + 6;
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    FailWritesPastFileSizeLimit();
    if (argc != 2) {
        std::fprintf(stderr, "usage: SettingsPicture <data folder>\n");
        return 2;
    }
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come
    // first. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]) + "/DVDSubEditSettings.jpg";
    if (!Picture().save(path, "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
