/*
 * Paints the program's icons and one warning bitmap in code with QPainter, so no picture files are
 * read here. Small helper functions draw shapes in a 16 by 16 coordinate square, and a table maps
 * lower-case names to drawings built from them. An icon lookup wraps the drawing in an icon engine
 * that runs it only when a picture, or its size, is first asked for, then keeps the result.
 * Drawings paint in call order and pass on the painter's pen and brush, so later shapes cover
 * earlier ones and must set what they need.
 */
#include "mainwindow/ResourceIcons.h"
#include "platform/vbcompat.h"

#include <functional>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

using Drawing = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);
const QColor kBlue(40, 90, 200);
const QColor kGreen(30, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kGold(220, 170, 30);
const QColor kPaper(250, 250, 245);

// Replaces the whole pen, not just its colour: the new one is solid, so this also ends a dashed or
// absent pen set before. The width is in the units of the 16 by 16 square.
void Pen(QPainter& p, const QColor& colour, qreal width = 1.2) { p.setPen(QPen(colour, width)); }

void Page(QPainter& p) {
    Pen(p, kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}}));
}

void Folder(QPainter& p) {
    Pen(p, kInk);
    p.setBrush(kGold);
    p.drawPolygon(QPolygonF({{1.5, 4}, {6, 4}, {7.5, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}}));
}

void Disk(QPainter& p) {
    Pen(p, kInk);
    p.setBrush(kBlue);
    p.drawRect(QRectF(2, 2, 12, 12));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 2, 7, 4.5));
    p.drawRect(QRectF(4.5, 9, 7, 5));
}

// Leaves the painter without a pen and with a paper brush, so a caller that draws strokes on top
// must set a pen first, as Plus does.
void Film(QPainter& p, const QColor& colour = kInk) {
    Pen(p, colour);
    p.setBrush(colour);
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    // Holes start at x = 3, 6, 9 and 12; the last ends at 13.5, inside the body's right edge at
    // 14.5.
    for (int x = 3; x <= 12; x += 3) {
        p.drawRect(QRectF(x, 4.5, 1.5, 1.5));
        p.drawRect(QRectF(x, 10, 1.5, 1.5));
    }
    p.drawRect(QRectF(3.5, 7, 9, 2));
}

void Grid(QPainter& p, const QColor& colour) {
    Pen(p, kInk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(colour);
    // Bars 2 high at y = 3, 7 and 11 leave gaps of 2 between them.
    for (int y : {3, 7, 11}) p.drawRect(QRectF(4, y, 8, 2));
}

void Flag(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.drawLine(QPointF(3, 1.5), QPointF(3, 15));
    p.setBrush(kRed);
    // Back to the thin pen, or the cloth would get the pole's thicker outline.
    Pen(p, kInk);
    p.drawPolygon(QPolygonF({{3, 2}, {14, 2}, {11.5, 5.5}, {14, 9}, {3, 9}}));
}

// Draws a rounded tile with centred text and leaves the pen in the text colour. The border is a
// darker shade of the tile's own colour.
void Letter(QPainter& p, const QString& text, const QColor& back, const QColor& fore = Qt::white) {
    Pen(p, back.darker(140));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font("Arial");
    // Longer text gets a smaller font to fit the tile: "T" is drawn at 11, "DX" at 8 and "A|B",
    // with three characters, at 6.
    font.setPixelSize(text.size() > 2 ? 6 : text.size() > 1 ? 8 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(fore);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

// A badge centred at (11.5, 11), in the lower right corner. It is called after the main shape so
// that it lies on top.
void Plus(QPainter& p, const QColor& colour) {
    Pen(p, colour, 2.2);
    p.drawLine(QPointF(11.5, 7), QPointF(11.5, 15));
    p.drawLine(QPointF(7.5, 11), QPointF(15.5, 11));
}

void Button(QPainter& p) {
    Pen(p, kInk);
    p.setBrush(QColor(190, 210, 240));
    p.drawRoundedRect(QRectF(1.5, 3.5, 11, 7), 2, 2);
}

void Arrow(QPainter& p, bool right) {
    Pen(p, kInk);
    p.setBrush(kBlue);
    if (right) p.drawPolygon(QPolygonF({{4, 2.5}, {12.5, 8}, {4, 13.5}}));
    else
        p.drawPolygon(QPolygonF({{12, 2.5}, {3.5, 8}, {12, 13.5}}));
}

// The white dash at the lower left is what tells a link tile from a plain Letter tile.
void Link(QPainter& p, const QString& letter, const QColor& colour) {
    Letter(p, letter, colour);
    Pen(p, Qt::white, 1.2);
    p.drawLine(QPointF(3, 13), QPointF(6, 13));
}

void Swatch(QPainter& p, const QColor& colour) {
    Pen(p, kInk);
    p.setBrush(colour);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
}

// Built on the first call and kept for the rest of the run. Keys must be lower case, because
// LoadResIcon lowers the name before it looks here; a key with a capital would not be found.
const QHash<QString, Drawing>& Drawings() {
    static const QHash<QString, Drawing> drawings = {
        // Command toolbar.
        {"newxml",
         [](QPainter& p) {
             Page(p);
             Plus(p, kGreen);
         }},
        {"openxml", [](QPainter& p) { Folder(p); }},
        {"save", [](QPainter& p) { Disk(p); }},
        {"saveas",
         [](QPainter& p) {
             Disk(p);
             Pen(p, kRed, 2);
             p.drawLine(QPointF(8, 14), QPointF(15, 7));
         }},
        {"addtitle",
         [](QPainter& p) {
             Film(p);
             Plus(p, kGreen);
         }},
        {"addlang", [](QPainter& p) { Flag(p); }},
        {"addmenu",
         [](QPainter& p) {
             Grid(p, kBlue);
             Plus(p, kGreen);
         }},
        {"divx", [](QPainter& p) { Letter(p, "DX", kBlue); }},
        {"nocreateoverlays",
         [](QPainter& p) {
             Swatch(p, kGold);
             Pen(p, kRed, 2);
             p.drawLine(QPointF(2, 2), QPointF(14, 14));
         }},
        {"options",
         [](QPainter& p) {
             Pen(p, kInk, 2.5);
             // Four strokes through the centre, at 0, 45, 90 and 135 degrees, give eight teeth,
             // since each stroke sticks out on both sides.
             for (int a = 0; a < 180; a += 45) {
                 // Saving and restoring keeps the shift and rotation of one stroke from adding to
                 // the next.
                 p.save();
                 p.translate(8, 8);
                 p.rotate(a);
                 p.drawLine(QPointF(-6.5, 0), QPointF(6.5, 0));
                 p.restore();
             }
             Pen(p, kInk);
             p.setBrush(QColor(160, 160, 160));
             // The disc covers the strokes' middle: of their 6.5 reach, only the part beyond
             // radius 4.5 shows as teeth.
             p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
         }},
        {"help", [](QPainter& p) { Letter(p, "?", kBlue); }},
        // Canvas toolbar.
        {"buttonadd",
         [](QPainter& p) {
             Button(p);
             Plus(p, kGreen);
         }},
        {"buttondel",
         [](QPainter& p) {
             Button(p);
             Pen(p, kRed, 2.2);
             p.drawLine(QPointF(7.5, 12), QPointF(15.5, 12));
         }},
        {"shapeselect",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             // A solid pen again, so that the pointer does not get the dashed outline.
             Pen(p, kInk);
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygonF({{5, 4}, {5, 14}, {7.5, 11.5}, {9.5, 15}, {11, 14}, {9, 10.5}, {12, 10.5}}));
         }},
        {"shapename",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kGold);
             p.drawEllipse(QRectF(1.5, 3.5, 9, 9));
             p.setBrush(kBlue);
             p.drawRect(QRectF(7.5, 6.5, 7, 7));
         }},
        {"shapelinewidth",
         [](QPainter& p) {
             for (int i = 0; i < 3; ++i) {
                 // The widths come to 1, 2.2 and 3.4, at heights 3.5, 8 and 12.5.
                 Pen(p, kInk, 1 + i * 1.2);
                 p.drawLine(QPointF(2, 3.5 + i * 4.5), QPointF(14, 3.5 + i * 4.5));
             }
         }},
        {"color1", [](QPainter& p) { Swatch(p, kRed); }},
        {"color2", [](QPainter& p) { Swatch(p, QColor(255, 255, 0)); }},
        {"color3", [](QPainter& p) { Swatch(p, Qt::white); }},
        {"lock",
         [](QPainter& p) {
             Pen(p, kInk, 1.8);
             p.setBrush(Qt::NoBrush);
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock,
             // so this is the upper half of the ellipse. It ends at y = 6, where the two straight
             // legs take over.
             p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
             p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
             p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
             Pen(p, kInk);
             p.setBrush(kGold);
             // Drawn last, from y = 7.5, so that the body covers the ends of the legs at y = 8.
             p.drawRect(QRectF(2.5, 7.5, 11, 7));
         }},
        {"previous", [](QPainter& p) { Arrow(p, false); }},
        {"next", [](QPainter& p) { Arrow(p, true); }},
        {"play",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({{4, 2}, {13.5, 8}, {4, 14}}));
         }},
        {"pause",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kGreen);
             p.drawRect(QRectF(3.5, 2.5, 3, 11));
             p.drawRect(QRectF(9.5, 2.5, 3, 11));
         }},
        {"stop",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kRed);
             p.drawRect(QRectF(3, 3, 10, 10));
         }},
        {"closemovie",
         [](QPainter& p) {
             Film(p);
             // Needed for the cross to appear at all, as Film leaves no pen set.
             Pen(p, kRed, 2.2);
             p.drawLine(QPointF(3, 3), QPointF(13, 13));
             p.drawLine(QPointF(13, 3), QPointF(3, 13));
         }},
        // Tree nodes.
        {"action",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kGold);
             p.drawPolygon(QPolygonF({{9, 1}, {3, 9}, {7.5, 9}, {6, 15}, {13, 6}, {8.5, 6}, {10.5, 1}}));
         }},
        {"menu", [](QPainter& p) { Grid(p, kBlue); }},
        {"prop",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kGreen);
             p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
         }},
        {"button", [](QPainter& p) { Button(p); }},
        {"media", [](QPainter& p) { Film(p, QColor(90, 60, 30)); }},
        {"movie", [](QPainter& p) { Film(p); }},
        {"movielink", [](QPainter& p) { Link(p, "V", kBlue); }},
        {"audiolink", [](QPainter& p) { Link(p, "A", kGreen); }},
        {"sublink", [](QPainter& p) { Link(p, "S", QColor(150, 60, 170)); }},
        {"transtable", [](QPainter& p) { Letter(p, "A|B", QColor(0, 120, 130)); }},
        {"translookup", [](QPainter& p) { Letter(p, "AB", QColor(0, 140, 150)); }},
        {"trans", [](QPainter& p) { Letter(p, "T", QColor(0, 160, 170)); }},
        {"menurect",
         [](QPainter& p) {
             p.setPen(QPen(kBlue, 1.5, Qt::DashLine));
             // No brush has been set on the fresh painter, so the inside of the frame stays
             // transparent.
             p.drawRect(QRectF(2, 3, 12, 10));
         }},
        {"menutracks", [](QPainter& p) { Grid(p, kGold); }},
        {"objectid", [](QPainter& p) { Letter(p, "#", QColor(120, 120, 120)); }},
        {"comment", [](QPainter& p) { Letter(p, "//", QColor(110, 150, 110)); }},
        {"chapter",
         [](QPainter& p) {
             Pen(p, kInk);
             p.setBrush(kRed);
             p.drawPolygon(QPolygonF({{4, 1.5}, {12, 1.5}, {12, 14.5}, {8, 11}, {4, 14.5}}));
         }},
        // Pictures the trees have from design.
        {"attribute", [](QPainter& p) { Letter(p, "=", QColor(120, 120, 120)); }},
        {"comment2", [](QPainter& p) { Letter(p, "!", QColor(110, 150, 110)); }},
        {"node", [](QPainter& p) { Letter(p, "<>", QColor(90, 90, 160)); }},
        {"text", [](QPainter& p) { Letter(p, "T", QColor(160, 160, 160)); }},
        {"procinstr", [](QPainter& p) { Letter(p, "<?", QColor(90, 90, 160)); }},
    };
    return drawings;
}

// Runs the drawing on a new pixmap without scaling it: a drawing meant for sizes other than 16
// must scale itself, as the one in ProgramIcon does.
QPixmap Draw(const Drawing& drawing, int width, int height) {
    QPixmap picture(width, height);
    // A new pixmap's content is undefined until it is filled, and the areas left unpainted must be
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    return picture;
}

// The warning triangle shown beside the credit of an outdated language file.
void OldLanguage(QPainter& p) {
    Pen(p, kInk);
    p.setBrush(kGold);
    p.drawPolygon(QPolygonF({{8, 1}, {15, 14.5}, {1, 14.5}}));
    Pen(p, kInk, 2);
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    // A point takes its size from the pen, so this dot is 2 units across.
    p.drawPoint(QPointF(8, 12.5));
}

// The program: a disc-blue page holding a menu of three buttons beside a play sign.
void Program(QPainter& p) {
    Pen(p, kBlue.darker(150));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    for (qreal y : {3.5, 7.0, 10.5}) p.drawRoundedRect(QRectF(2.5, y, 5.5, 2.2), 0.8, 0.8);
    p.setBrush(kGold);
    p.drawPolygon(QPolygonF({{9.5, 4}, {14, 8}, {9.5, 12}}));
}

// An icon drawn the first time a picture of it is asked for: start-up makes the
// icons of trees and toolbars that stay hidden until a project is open.
class DrawnIconEngine : public QIconEngine {
public:
    // Only stores the drawing and the side lengths; nothing is painted yet.
    DrawnIconEngine(Drawing drawing, QList<int> sizes) : drawing_(std::move(drawing)), sizes_(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Drawn().availableSizes(mode, state);
    }
    // Answered without calling Drawn, so testing the icon for null does not set off the drawing.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }
    // The copy takes along drawn_, so pictures already made are not drawn again; a copy made
    // earlier draws its own. The caller owns the returned engine.
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    // Every request for a picture or a size comes through here. The first one draws a square
    // picture for each entry of sizes_, and later ones find drawn_ filled. At least one size is
    // needed, or drawn_ stays null.
    const QIcon& Drawn() {
        if (drawn_.isNull())
            for (int size : sizes_) drawn_.addPixmap(Draw(drawing_, size, size));
        return drawn_;
    }

    Drawing drawing_;
    // Side lengths in pixels of the square pictures to draw.
    QList<int> sizes_;
    QIcon drawn_;
};

QIcon DrawnIcon(Drawing drawing, QList<int> sizes = {16}) {
    // The QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(std::move(drawing), std::move(sizes)));
}

}  // namespace

// Finds an icon by name in any letter case, so "SaveAs" and "saveas" share one entry. An unknown
// name gives a null icon, which is cached too. The copies handed out share one engine, so a
// picture drawn through one serves the others.
QIcon LoadResIcon(const QString& name) {
    static QHash<QString, QIcon> cache;
    const QString key = name.toLower();
    if (!cache.contains(key)) {
        const auto drawing = Drawings().find(key);
        cache.insert(key, drawing == Drawings().end() ? QIcon() : DrawnIcon(*drawing));
    }
    return cache.value(key);
}

QIcon ProgramIcon() {
    return DrawnIcon(
        [](QPainter& p) {
            // Stretches the 16-unit square over the whole picture: at 48 pixels the scale is 3.
            // Shapes are thus drawn afresh at each size instead of being enlarged from a small
            // picture.
            const qreal scale = p.device()->width() / 16.0;
            p.scale(scale, scale);
            Program(p);
        },
        {16, 32, 48});
}

// Knows a single name and draws its picture anew on each call; other names give a null pixmap.
QPixmap LoadResBitmap(const QString& name) {
    if (!TextEquals(name, QStringLiteral("oldlang"))) return {};
    return Draw(OldLanguage, 16, 16);
}
