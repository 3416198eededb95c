#pragma once
// A drawing surface with fixed font metrics that records what is drawn, so that
// tests check the layout arithmetic exactly. At size s points a character is s
// pixels wide, a line 2s pixels high and the ascent 1.5s pixels (rounded).

#include "helpviewer/MarkupSurface.h"
#include "platform/vbcompat.h"

#include <QStringList>
#include <vector>

class FixedMetricsSurface : public MarkupSurface {
public:
    struct Text {
        QPoint at;
        QString text;
        CanvasFont font;
        int color;
        bool opaque = false;  // drawn in a cell of the text background colour
    };
    struct Shape {
        QRect area;  // box: its pixels; line: from top-left to bottom-right, both painted
        int color;
        int style;
    };

    explicit FixedMetricsSurface(int width) : width_(width) { SetFont({QStringLiteral("Arial"), 8.0f}); }

    int Width() const override { return width_; }
    int TextHeight() override { return static_cast<int>(RoundHalfEven(2 * Font().size)); }
    int TextAscent() override { return static_cast<int>(RoundHalfEven(1.5 * Font().size)); }
    void CopyBand(const QRect& source, QPoint target) override { copies.push_back({source, target}); }
    // The texts that start inside the band come along and replace those under it.
    void CopyBandFrom(MarkupSurface& source, const QRect& band, QPoint target) override {
        bands.push_back({band, target});
        const QRect covered(target, band.size());
        std::erase_if(texts, [&](const Text& text) { return covered.contains(text.at); });
        for (const Text& text : static_cast<FixedMetricsSurface&>(source).texts) {
            if (!band.contains(text.at)) continue;
            texts.push_back(text);
            texts.back().at += target - band.topLeft();
        }
    }
    void DrawPicture(const QImage& picture, const QRect& target) override {
        pictures.push_back({picture.size(), target});
    }

    // The drawn texts as "x,y:text" joined by "|".
    QString TextPositions() const {
        QStringList parts;
        for (const Text& text : texts)
            parts << QStringLiteral("%1,%2:%3").arg(text.at.x()).arg(text.at.y()).arg(text.text);
        return parts.join('|');
    }

    std::vector<Text> texts;
    std::vector<Shape> boxes;
    std::vector<Shape> lines;
    std::vector<std::pair<QPoint, int>> circles;  // centre, radius
    std::vector<std::pair<QRect, QPoint>> copies;
    std::vector<std::pair<QRect, QPoint>> bands;    // copied from another surface
    std::vector<std::pair<QSize, QRect>> pictures;  // natural size, where drawn

protected:
    int ShownWidth(const QString& shown) override {
        return static_cast<int>(RoundHalfEven(Font().size)) * static_cast<int>(shown.size());
    }
    void PaintText(int x, int y, const QString& line, const QRect&) override {
        texts.push_back({{x, y}, StripPrefixes(line).shown, Font(), ForeColor(), OpaqueTextBackground()});
    }
    void PaintLine(QPoint from, QPoint to) override {
        lines.push_back({QRect(from, to).normalized(), ForeColor(), DrawStyle()});
    }
    void PaintBox(const QRect& box) override { boxes.push_back({box, ForeColor(), DrawStyle()}); }
    void PaintCircle(QPoint centre, int radius) override { circles.push_back({centre, radius}); }
    void PaintClear() override {
        texts.clear();
        boxes.clear();
        lines.clear();
        circles.clear();
        copies.clear();
        bands.clear();
        pictures.clear();
    }

private:
    int width_;
};
