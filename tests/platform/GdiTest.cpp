#include "overlays/cDIB.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/picturefile.h"
#include "support/AddressSpace.h"
#include "support/DamagedPictures.h"
#include "support/FileFaults.h"
#include "support/JpegScanEdits.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>
#include <latch>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QSet>

namespace {

constexpr int32_t kRed = 0x0000FF;  // program colour values
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlue = 0xFF0000;

DibImage OverlayDib(int width, int height) {
    DibImage dib = *NewDib(width, height, 4);
    dib.colors = OverlayBaseTable();
    return dib;
}

int IndexAt(const DibImage& dib, int x, int y) {
    const uint8_t byte = dib.TopRow(y)[x / 2];
    return x % 2 ? byte & 0xF : byte >> 4;
}

// The indices as rows of hexadecimal digits, "." for index 0.
QString IndexMap(const DibImage& dib) {
    QStringList rows;
    for (int y = 0; y < dib.height; ++y) {
        QString row;
        for (int x = 0; x < dib.width; ++x) {
            const int index = IndexAt(dib, x, y);
            row += index == 0 ? QChar('.') : QString::number(index, 16).at(0);
        }
        rows << row;
    }
    return rows.join('\n');
}

QSet<int> IndexSet(const DibImage& dib) {
    QSet<int> indices;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) indices.insert(IndexAt(dib, x, y));
    return indices;
}

// The smallest rectangle holding every pixel whose index is not 0.
QRect InkBox(const DibImage& dib) {
    QRect box;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            if (IndexAt(dib, x, y) != 0) box |= QRect(x, y, 1, 1);
    return box;
}

QString Rows(std::initializer_list<const char*> rows) {
    QStringList list;
    for (const char* row : rows) list << row;
    return list.join('\n');
}

}  // namespace

TEST(Gdi, LinesRectanglesAndFramesArePixelExact) {
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"line without its end point", [](DeviceContext& dc) { DrawLine(dc, 1, 1, 6, 1, 1, kRed); },
         Rows({"........", ".11111..", "........"})},
        {"diagonal line", [](DeviceContext& dc) { DrawLine(dc, 0, 0, 3, 3, 0, kRed); },
         Rows({"1.......", ".1......", "..1.....", "........"})},
        {"line of a 3-pixel pen", [](DeviceContext& dc) { DrawLine(dc, 2, 2, 5, 2, 3, kYellow); },
         Rows({"........", ".22222..", ".22222..", ".22222..", "........"})},
        {"line of a 2-pixel pen", [](DeviceContext& dc) { DrawLine(dc, 2, 2, 5, 2, 2, kYellow); },
         Rows({"........", ".2222...", ".2222...", "........"})},
        {"rectangle of a 1-pixel pen", [](DeviceContext& dc) { DrawRectangle(dc, 1, 1, 6, 5, 1, kWhite); },
         Rows({"........", ".33333..", ".3...3..", ".3...3..", ".33333..", "........"})},
        {"rectangle of a 2-pixel pen", [](DeviceContext& dc) { DrawRectangle(dc, 2, 2, 8, 7, 2, kRed); },
         Rows({"........", ".1111111", ".1111111", ".11...11", ".11...11", ".1111111", ".1111111", "........"})},
        {"rectangle of a 3-pixel pen", [](DeviceContext& dc) { DrawRectangle(dc, 2, 2, 7, 8, 3, kRed); },
         Rows({"........", ".1111111", ".1111111", ".1111111", ".111.111", ".111.111", ".1111111", ".1111111",
               ".1111111", "........"})},
        {"frame inside its rectangle", [](DeviceContext& dc) { FrameRect(dc, QRect(1, 1, 4, 3), kWhite); },
         Rows({"......", ".3333.", ".3..3.", ".3333.", "......"})},
        {"fill clipped to the bitmap", [](DeviceContext& dc) { FillRect(dc, QRect(-2, 1, 4, 9), kYellow); },
         Rows({"....", "22..", "22.."})},
    };
    for (const Case& c : cases) {
        const QStringList rows = c.expected.split('\n');
        DibImage dib = OverlayDib(int(rows[0].size()), int(rows.size()));
        DibContext dc(dib);
        c.draw(dc);
        EXPECT_EQ(IndexMap(dib), c.expected) << c.name;
    }
}

TEST(Gdi, EllipsesStayInTheirOutlineInTheDrawingIndex) {
    for (const int pen : {1, 2, 3, 4}) {
        DibImage dib = OverlayDib(60, 40);
        DibContext dc(dib);
        DrawEllipse(dc, 10, 8, 50, 30, pen, kRed);
        // The one-pixel outline covers columns 10 to 49 and rows 8 to 29; the pen is centred on it.
        EXPECT_EQ(InkBox(dib), QRect(QPoint(10 - pen / 2, 8 - pen / 2), QPoint(49 + (pen - 1) / 2, 29 + (pen - 1) / 2)))
            << pen;
        EXPECT_EQ(IndexSet(dib), QSet<int>({0, 1})) << pen;
        EXPECT_EQ(IndexAt(dib, 30, 19), 0) << "hollow inside";
    }
}

TEST(Gdi, TextIsDrawnInTheTextColourOnlyAndMeasured) {
    DibImage dib = OverlayDib(200, 60);
    DibContext dc(dib);
    LogFont font;
    font.faceName = "Arial";
    font.height = -16;
    font.weight = 400;
    dc.SelectFont(font);
    dc.SetTextColor(kWhite);

    TextRect measured{10, 10, 190, 50};
    const int height = DrawText(dc, "Menu one", measured, DT_CALCRECT | DT_CENTER);
    EXPECT_EQ(measured.Left, 10);
    EXPECT_EQ(measured.Top, 10);
    EXPECT_EQ(measured.Bottom - measured.Top, height);
    EXPECT_GT(measured.Right - measured.Left, 40);
    EXPECT_EQ(IndexSet(dib), QSet<int>({0})) << "measuring draws nothing";

    TextRect box{10, 10, 190, 50};
    DrawText(dc, "Menu one", box, DT_CENTER);
    const QRect ink = InkBox(dib);
    EXPECT_EQ(IndexSet(dib), QSet<int>({0, 3}));
    EXPECT_TRUE(QRect(10, 10, 180, height).contains(ink));
    EXPECT_LE(std::abs((ink.left() - 10) - (189 - ink.right())), 3) << "centred";

    const int lineWidth = measured.Right - measured.Left;
    TextRect narrow{0, 0, lineWidth + 2, 200};
    const int wrapped = DrawText(dc, "Menu one two", narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped, 2 * height);
    EXPECT_EQ(narrow.Right, lineWidth);
    TextRect lines{0, 0, 500, 200};
    EXPECT_EQ(DrawText(dc, "Menu\r\none", lines, DT_CALCRECT), 2 * height);

    DibImage clipped = OverlayDib(200, 60);
    DibContext clippedDc(clipped);
    clippedDc.SelectFont(font);
    clippedDc.SetTextColor(kRed);
    TextRect small{20, 20, 40, 26};
    DrawText(clippedDc, "Wide text", small, 0);
    EXPECT_TRUE(QRect(20, 20, 20, 6).contains(InkBox(clipped)));
}

// A text far longer than its rectangle shows is laid out only as far as it
// shows: measured, its extent is that of the lines down to the first past the
// bottom, none wider than a small part of the text; drawn, it gives what a
// text of only the part it shows gives.
TEST(Gdi, ALongTextIsLaidOutOnlyAsFarAsItsRectangleShowsIt) {
    LogFont font;
    font.faceName = "Arial";
    font.height = -16;
    font.weight = 400;
    const auto Drawn = [&](const QString& text, int flags) {
        DibImage dib = OverlayDib(200, 60);
        DibContext dc(dib);
        dc.SelectFont(font);
        dc.SetTextColor(kWhite);
        TextRect box{0, 0, 200, 60};
        DrawText(dc, text, box, flags);
        return IndexMap(dib);
    };
    DibImage measuring = OverlayDib(1, 1);
    DibContext dc(measuring);
    dc.SelectFont(font);
    TextRect one{0, 0, 200, 60};
    const int lineHeight = DrawText(dc, "M", one, DT_CALCRECT);
    const struct {
        const char* what;
        QString text;
        QString shown;  // its beginning, which fills the rectangle
        int flags;
    } cases[] = {
        {"a million words", QString("Menu one ").repeated(125000), QString("Menu one ").repeated(40),
         DT_WORDBREAK | DT_CENTER},
        {"a word of a million characters", QString(1 << 20, 'w'), QString(100, 'w'), DT_WORDBREAK},
        {"a line of a million characters", QString(1 << 20, 'w'), QString(100, 'w'), 0},
        {"a million lines", QString("Menu\r\n").repeated(1 << 18), QString("Menu\r\n").repeated(8), DT_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextRect measured{0, 0, 200, 60};
        const int height = DrawText(dc, c.text, measured, DT_CALCRECT | c.flags);
        EXPECT_EQ(measured.Bottom, height);
        EXPECT_LE(height, 60 + lineHeight);
        EXPECT_LT(measured.Right, c.text.size());
        EXPECT_EQ(Drawn(c.text, c.flags), Drawn(c.shown, c.flags));
    }
}

// Each measure depends on the text, the font, the width and the word breaks
// alone, whatever was measured before it.
TEST(Gdi, TextIsMeasuredAfreshWhenAnythingOfItChanges) {
    LogFont small;
    small.faceName = "Arial";
    small.weight = 400;
    LogFont large = small;
    large.height = -30;
    struct Measure {
        const char* text;
        LogFont font;
        int width;
        int flags;
        int height = 400;  // of the rectangle, which the lines laid out fill
    };
    // Each differs from the one before in one thing.
    const std::vector<Measure> measures = {
        {"Menu one", small, 40, DT_WORDBREAK},
        {"Menu one", large, 40, DT_WORDBREAK},
        {"Menu one", large, 40, 0},
        {"Menu one", large, 40, DT_WORDBREAK},
        {"Menu one", large, 500, DT_WORDBREAK},
        {"Menu one two", large, 500, DT_WORDBREAK},
        {"Menu one two", large, 40, DT_WORDBREAK},
        {"Menu one two", large, 40, DT_WORDBREAK, 10},
    };
    DibImage dib = OverlayDib(10, 10);
    DibContext dc(dib);
    const auto measure = [&](const Measure& m) {
        dc.SelectFont(m.font);
        TextRect rect{0, 0, m.width, m.height};
        const int height = DrawText(dc, m.text, rect, DT_CALCRECT | m.flags);
        return QSize(rect.Right, height);
    };
    std::vector<QSize> forward;
    for (const Measure& m : measures) forward.push_back(measure(m));
    for (size_t i = measures.size(); i-- > 0;) EXPECT_EQ(measure(measures[i]), forward[i]) << i;
    for (size_t i = 1; i < forward.size(); ++i) EXPECT_NE(forward[i], forward[i - 1]) << i;
}

// Texts drawn in one pass over the pixels, each over the ones before, give what
// drawing them in turn gives, on an overlay bitmap and on a 32-bit picture,
// also where the rectangles run off the target.
TEST(Gdi, TextsDrawnInOnePassEqualTheSameDrawsInTurn) {
    LogFont font;
    font.faceName = "Arial";
    font.height = -14;
    font.weight = 700;
    struct Case {
        const char* text;
        TextRect box;
        int flags;
        int outline;
    };
    const std::vector<Case> cases = {
        {"Chapter 1", {4, 4, 76, 30}, DT_CENTER | DT_WORDBREAK, 2},
        {"Two words", {-6, -5, 30, 20}, DT_WORDBREAK, 1},
        {"Right", {40, 18, 90, 40}, DT_RIGHT, 3},
        {"Lone", {10, 10, 50, 26}, 0, 0},
    };
    const auto drawsOf = [](const Case& c) {
        std::vector<TextDraw> draws;
        for (int dx = -c.outline; dx <= c.outline; ++dx)
            for (int dy = -c.outline; dy <= c.outline; ++dy)
                draws.push_back({{c.box.Left + dx, c.box.Top + dy, c.box.Right + dx, c.box.Bottom + dy},
                                 dx == dy ? kYellow : kWhite});
        draws.push_back({c.box, kRed});
        return draws;
    };
    const auto drawBoth = [&](DeviceContext& inTurn, DeviceContext& inOnePass, const Case& c) {
        for (DeviceContext* dc : {&inTurn, &inOnePass}) {
            dc->SelectFont(font);
            dc->SetTextColor(kYellow);
            TextRect under{0, 0, 80, 40};
            DrawText(*dc, "under", under, DT_CENTER);  // what lay there before
        }
        for (TextDraw draw : drawsOf(c)) {
            inTurn.SetTextColor(draw.color);
            DrawText(inTurn, c.text, draw.rect, c.flags);
        }
        DrawTexts(inOnePass, c.text, drawsOf(c), c.flags);
    };
    for (const Case& c : cases) {
        DibImage inTurn = OverlayDib(80, 40), inOnePass = OverlayDib(80, 40);
        DibContext turnDc(inTurn), passDc(inOnePass);
        drawBoth(turnDc, passDc, c);
        EXPECT_EQ(IndexMap(inOnePass), IndexMap(inTurn)) << c.text;
        EXPECT_TRUE(IndexSet(inOnePass).contains(1)) << c.text << ": the text is drawn";

        QImage turnImage(80, 40, QImage::Format_RGB32), passImage(80, 40, QImage::Format_RGB32);
        turnImage.fill(Qt::blue);
        passImage.fill(Qt::blue);
        ImageContext turnImageDc(turnImage), passImageDc(passImage);
        drawBoth(turnImageDc, passImageDc, c);
        EXPECT_EQ(passImage, turnImage) << c.text;
    }
}

TEST(Gdi, StretchDropsOrRepeatsRowsAndColumnsWithoutBlending) {
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 255));
    ImageContext from(source);

    QImage larger(5, 5, QImage::Format_RGB32);
    larger.fill(Qt::black);
    ImageContext to(larger);
    EXPECT_NE(StretchBlt(to, 0, 0, 4, 4, from, 0, 0, 2, 2, SRCCOPY), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(larger.pixel(x, y), source.pixel(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(larger.pixel(4, 4), qRgb(0, 0, 0));

    QImage odd(7, 3, QImage::Format_RGB32);
    ImageContext oddDc(odd);
    StretchBlt(oddDc, 0, 0, 7, 3, from, 0, 0, 2, 2, SRCCOPY);
    QSet<QRgb> colours;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) colours.insert(odd.pixel(x, y));
    EXPECT_TRUE(
        colours.subtract({source.pixel(0, 0), source.pixel(1, 0), source.pixel(0, 1), source.pixel(1, 1)}).isEmpty());

    QImage smaller(1, 1, QImage::Format_RGB32);
    ImageContext smallerDc(smaller);
    StretchBlt(smallerDc, 0, 0, 1, 1, from, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(smaller.pixel(0, 0), source.pixel(0, 0));

    // Source pixels outside the source leave the destination as it was.
    larger.fill(Qt::black);
    BitBlt(to, 0, 0, 3, 3, from, 1, 1, SRCCOPY);
    EXPECT_EQ(larger.pixel(0, 0), source.pixel(1, 1));
    EXPECT_EQ(larger.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(StretchBlt(to, 0, 0, 2, 2, from, 0, 0, 2, 2, 0x00EE0086), 0);
    EXPECT_EQ(StretchBlt(to, 0, 0, 0, 2, from, 0, 0, 2, 2, SRCCOPY), 0);
}

TEST(Gdi, CopiesBetweenBitmapsOfOneTableKeepIndices) {
    DibImage source = OverlayDib(16, 1);
    for (int x = 0; x < 16; ++x) {
        uint8_t& byte = source.TopRow(0)[x / 2];
        byte = uint8_t(x % 2 ? (byte & 0xF0) | x : (byte & 0x0F) | x << 4);
    }
    DibContext from(source);
    DibImage same = OverlayDib(16, 1);
    DibContext sameDc(same);
    BitBlt(sameDc, 0, 0, 16, 1, from, 0, 0, SRCCOPY);
    EXPECT_EQ(IndexMap(same), ".123456789abcdef") << "the twelve black entries stay apart";

    // Another table: each colour takes the first entry of exactly its colour.
    DibImage other = *NewDib(16, 1, 4);
    other.colors = OverlayBaseTable();
    other.colors[0] = 0x000000;
    other.colors[15] = 0x0000FF;
    DibContext otherDc(other);
    FillRect(otherDc, QRect(0, 0, 16, 1), kWhite);
    BitBlt(otherDc, 0, 0, 16, 1, from, 0, 0, SRCCOPY);
    EXPECT_EQ(IndexMap(other), "f123............");

    // A colour not in the table takes the nearest entry.
    DibImage nearest = OverlayDib(2, 1);
    DibContext nearestDc(nearest);
    FillRect(nearestDc, QRect(0, 0, 1, 1), 0x1010F0);
    FillRect(nearestDc, QRect(1, 0, 1, 1), 0x202020);
    EXPECT_EQ(IndexMap(nearest), "14");
}

TEST(Gdi, DirectColourBitmapsTakeTheColoursDrawn) {
    for (const int depth : {16, 24, 32}) {
        DibImage dib = *NewDib(3, 2, depth);
        DibContext dc(dib);
        FillRect(dc, QRect(1, 0, 2, 2), 0x008888);  // a colour that 5 bits per channel hold
        const QImage pixels = dc.Pixels(QRect(0, 0, 3, 2));
        EXPECT_EQ(pixels.pixel(0, 0), qRgb(0, 0, 0)) << depth;
        EXPECT_EQ(pixels.pixel(2, 1), qRgb(0x88, 0x88, 0)) << depth;
    }
}

// 24-bit rows are read four bytes at a time: every pixel keeps its own three
// bytes, at a row's end (padded or not) and in an area that ends at the right edge.
TEST(Gdi, TwentyFourBitPixelsAreReadWhateverTheRowsPadding) {
    for (const int width : {1, 2, 4, 5}) {
        DibImage dib = *NewDib(width, 3, 24);
        for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = uint8_t(37 * i + 11);
        const auto expected = [&](int x, int y) {
            const uint8_t* row = dib.TopRow(y);
            return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        };
        const QImage whole = DibToImage(dib);
        DibContext dc(dib);
        const QRect edge(width - 1, 1, 1, 2);
        const QImage area = dc.Pixels(edge);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(whole.pixel(x, y), expected(x, y)) << width << ' ' << x << ' ' << y;
        for (int y = 0; y < edge.height(); ++y)
            EXPECT_EQ(area.pixel(0, y), expected(edge.left(), edge.top() + y)) << width << ' ' << y;
    }
}

TEST(Gdi, UnscaledCopiesTakeEachPixelWhereverSourceAndTargetEnd) {
    DibImage deep = *NewDib(5, 4, 24);
    for (size_t i = 0; i < deep.bits.size(); ++i) deep.bits[i] = uint8_t(37 * i + 11);
    DibImage paletted = *NewDib(5, 4, 8);
    paletted.colors.assign(256, 0);
    for (int i = 0; i < 256; ++i) paletted.colors[size_t(i)] = uint32_t(i * 0x010203);
    for (size_t i = 0; i < paletted.bits.size(); ++i) paletted.bits[i] = uint8_t(53 * i + 7);
    QImage image = DibToImage(deep).mirrored(true, false).convertToFormat(QImage::Format_RGB32);
    DibContext deepDc(deep), palettedDc(paletted);
    ImageContext imageDc(image);
    const std::vector<std::pair<const char*, DeviceContext*>> sources = {
        {"24-bit", &deepDc}, {"8-bit", &palettedDc}, {"image", &imageDc}};
    struct Copy {
        int x, y, xSrc, ySrc;
    };
    // Whole, running off the target's right and bottom and the source's, off its left and top.
    for (const Copy copy : {Copy{0, 0, 0, 0}, Copy{3, 4, 1, 1}, Copy{-2, -1, 0, 0}}) {
        for (const auto& [name, source] : sources) {
            const QImage from = source->Pixels(QRect(QPoint(0, 0), source->Size()));
            const auto expected = [&](const QImage& before, int tx, int ty) {
                const QPoint at(tx - copy.x + copy.xSrc, ty - copy.y + copy.ySrc);
                const bool copied = tx >= copy.x && ty >= copy.y && tx < copy.x + 5 && ty < copy.y + 4;
                return copied && from.rect().contains(at) ? from.pixel(at) : before.pixel(tx, ty);
            };
            QImage target(7, 6, QImage::Format_RGB32);
            target.fill(qRgb(1, 2, 3));
            const QImage kept = target;  // shares the pixels until the copy writes
            ImageContext targetDc(target);
            EXPECT_EQ(BitBlt(targetDc, copy.x, copy.y, 5, 4, *source, copy.xSrc, copy.ySrc, SRCCOPY), 1);
            DibImage bitmap = *NewDib(7, 6, 24);
            DibContext bitmapDc(bitmap);
            FillRect(bitmapDc, QRect(0, 0, 7, 6), 0x030201);
            const QImage bitmapBefore = DibToImage(bitmap);
            BitBlt(bitmapDc, copy.x, copy.y, 5, 4, *source, copy.xSrc, copy.ySrc, SRCCOPY);
            const QImage bitmapAfter = DibToImage(bitmap);
            for (int ty = 0; ty < 6; ++ty)
                for (int tx = 0; tx < 7; ++tx) {
                    EXPECT_EQ(target.pixel(tx, ty), expected(kept, tx, ty))
                        << name << ' ' << copy.x << ' ' << tx << ',' << ty;
                    EXPECT_EQ(bitmapAfter.pixel(tx, ty), expected(bitmapBefore, tx, ty))
                        << name << " onto a bitmap " << copy.x << ' ' << tx << ',' << ty;
                }
            EXPECT_EQ(kept.pixel(0, 0), qRgb(1, 2, 3)) << "a copy of the target's picture held elsewhere stays";
        }
    }
}

TEST(Gdi, BitmapHandlesStayUntilReleased) {
    const int first = RegisterBitmapHandle(QImage(3, 2, QImage::Format_RGB32));
    QImage* picture = BitmapOfHandle(first);
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 100; ++i) RegisterBitmapHandle(QImage(1, 1, QImage::Format_RGB32));
    EXPECT_EQ(BitmapOfHandle(first), picture) << "the address survives other registrations";
    EXPECT_NE(first, 0);
    ReleaseBitmapHandle(first);
    EXPECT_EQ(BitmapOfHandle(first), nullptr);
    ReleaseBitmapHandle(first);

    MemoryContext dc;
    const int selected = RegisterBitmapHandle(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(dc.SelectBitmap(selected), 0);
    EXPECT_EQ(dc.Size(), QSize(4, 4));
    ReleaseBitmapHandle(selected);
    EXPECT_EQ(dc.Size(), QSize(1, 1)) << "a released bitmap is never drawn on";
    FillRect(dc, QRect(0, 0, 4, 4), kBlue);
}

// A picture is read into a buffer of its file's size: held to 64 MB more
// address space than it has, the process still loads small pictures of each kind.
TEST(Gdi, PicturesAreReadInTheRoomTheirFilesTake) {
    const QString bmp = TestProgramFolder() + "/overlay.bmp", jpg = TestProgramFolder() + "/picture.jpg";
    ASSERT_TRUE(WriteBmpFile(bmp, OverlayDib(3, 2)));
    QImage colours(5, 4, QImage::Format_RGB32);
    colours.fill(Qt::green);
    WriteTestPicture(jpg, colours);
    const AddressSpaceCap cap(qint64(64) << 20);
    for (const QString& path : {bmp, jpg}) EXPECT_FALSE(LoadPicture(path).isNull()) << path.toStdString();
}

// A bitmap cut short, in its rows, its colour table or its headers, is no
// picture: none is made up from rows the file does not hold. Whole, it is one.
TEST(Gdi, ABitmapCutShortIsNoPicture) {
    std::optional<DibImage> colours = NewDib(7, 5, 24);
    ASSERT_TRUE(colours);
    std::fill(colours->bits.begin(), colours->bits.end(), uint8_t(0x80));
    const qsizetype headers = 14 + 40;
    const struct {
        DibImage dib;
        qsizetype kept;  // bytes of the file left
    } cases[] = {
        {*colours, headers + 5 * DibBytesPerLine(24, 7) - 1},  // the last byte of the top row
        {*colours, headers + 2 * DibBytesPerLine(24, 7)},      // three rows
        {OverlayDib(16, 4), headers + 16 * 4 - 10},            // in the colour table
        {OverlayDib(16, 4), 30},                               // in the information header
    };
    for (const auto& c : cases) {
        const QByteArray bytes = BmpFileBytes(c.dib);
        SCOPED_TRACE(testing::Message() << c.dib.bitCount << " bits, " << c.kept << " of " << bytes.size() << " bytes");
        const QString path = TestProgramFolder() + "/cut.bmp";
        WriteTestFile(path, bytes.left(c.kept));
        EXPECT_TRUE(LoadPicture(path).isNull());
        WriteTestFile(path, bytes);
        EXPECT_EQ(LoadPicture(path).size(), QSize(c.dib.width, c.dib.height));
    }
}

// A JPEG (baseline or progressive), PNG or GIF cut short anywhere in its
// picture is no picture, told as such, where their readers would draw what it
// lacks; whole, and with bytes of no picture after its end, it is one. A JPEG
// that lacks only its end marker is taken as its decoder reads it, pixel for
// pixel: a progressive one too, whose decoder tells that its scans refined
// every coefficient to its last bit. A GIF's reader takes its first picture:
// one without the trailer after it is whole.
TEST(Gdi, AJpegPngOrGifCutShortIsNoPicture) {
    const QImage shades = ShadesPicture(64, 48);
    const auto Encoded = [&](const char* format, bool progressive) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setProgressiveScanWrite(progressive);
        EXPECT_TRUE(writer.write(shades)) << format;
        return bytes;
    };
    QFile gif(ORVELLINE_SOURCE_DATA_DIR "/frames/DVD_Button_2.gif");
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    const struct {
        const char* kind;
        QByteArray bytes;
        qsizetype afterPicture;  // bytes at the end a cut may take while the picture stays whole
    } cases[] = {
        {"JPEG", Encoded("JPEG", false), 2},
        {"JPEG", Encoded("JPEG", true), 2},
        {"PNG", Encoded("PNG", false), 0},
        {"GIF", gif.readAll(), 1},
    };
    const QString path = TestProgramFolder() + "/picture";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteTestFile(path, c.bytes);
        const QImage picture = LoadPicture(path);
        for (const QByteArray& whole : {c.bytes + "no picture", c.bytes.chopped(c.afterPicture)}) {
            WriteTestFile(path, whole);
            EXPECT_EQ(LoadPicture(path), picture) << whole.size() << " of " << c.bytes.size() << " bytes";
        }
        const QString told = QString("The %1 file ends before its picture does").arg(c.kind);
        const qsizetype end = c.bytes.size() - c.afterPicture;
        for (qsizetype kept = 8; kept < end; kept += std::max<qsizetype>(1, std::min(kept, end - kept) / 8)) {
            WriteTestFile(path, c.bytes.left(kept));
            QString why;
            EXPECT_TRUE(LoadPicture(path, &why).isNull()) << kept << " of " << c.bytes.size() << " bytes";
            EXPECT_EQ(why, told) << kept << " of " << c.bytes.size() << " bytes";
        }
    }
}

// A JPEG or GIF damaged inside but ending as its kind should is no picture,
// told with what is wrong, where their readers would fill grey or repeated
// rows: also where the environment's logging rules mute the JPEG reader, whose
// words tell it.
TEST(Gdi, AJpegOrGifDamagedInsideIsNoPicture) {
    const QString path = TestProgramFolder() + "/damaged";
    for (const char* rules : {"", "qt.gui.imageio.jpeg.warning=false\n*.warning=false"}) {
        QLoggingCategory::setFilterRules(rules);
        for (const DamagedPicture& damaged : DamagedPictures()) {
            SCOPED_TRACE(testing::Message() << damaged.what << (*rules ? ", the reader muted" : ""));
            WriteTestFile(path, damaged.bytes);
            QString why;
            EXPECT_TRUE(LoadPicture(path, &why).isNull());
            EXPECT_EQ(why, damaged.why);
        }
    }
    QLoggingCategory::setFilterRules(QString());
}

TEST(Gdi, PicturesKeepTheDepthOfTheirBitmap) {
    DibImage dib = OverlayDib(3, 2);
    const QString bmp = TestProgramFolder() + "/overlay.bmp";
    ASSERT_TRUE(WriteBmpFile(bmp, dib));
    const QImage picture = LoadPicture(bmp);
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(PictureBitCount(picture), 4);
    EXPECT_EQ(picture.colorCount(), 16);

    const QString png = TestProgramFolder() + "/picture.png";
    QImage colours(5, 4, QImage::Format_RGB32);
    colours.fill(Qt::green);
    WriteTestPicture(png, colours);
    const QImage loaded = LoadPicture(png);
    EXPECT_EQ(loaded.size(), QSize(5, 4));
    EXPECT_EQ(PictureBitCount(loaded), 32);
    EXPECT_TRUE(LoadPicture(TestProgramFolder() + "/missing.png").isNull());

    const std::optional<DibImage> back = ImageToDib(picture, 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->colors, dib.colors);
    EXPECT_EQ(back->bits, dib.bits);
}

TEST(Gdi, PictureBoxKeepsItsImageWhileHidden) {
    PictureBox box;
    box.SetBackColor(kBlue);
    box.SetSize(30, 20);
    EXPECT_EQ(box.Image().size(), QSize(30, 20));
    EXPECT_EQ(box.Width(), 30);
    box.Cls();
    DrawLine(box.hdc(), 0, 0, 10, 0, 1, kRed);
    EXPECT_EQ(box.Image().pixel(3, 0), qRgb(255, 0, 0));
    EXPECT_EQ(box.Image().pixel(3, 5), qRgb(0, 0, 255));

    box.SetBackColor(kWhite);
    box.SetWidth(40);
    EXPECT_EQ(box.Image().size(), QSize(40, 20));
    EXPECT_EQ(box.Image().pixel(3, 0), qRgb(255, 0, 0)) << "what was drawn stays";
    EXPECT_EQ(box.Image().pixel(35, 5), qRgb(255, 255, 255)) << "new pixels take the back colour";
    box.SetHeight(0);
    box.Cls();
    EXPECT_TRUE(box.Image().isNull());
}

// A JPEG is judged as its own decoder judges it, every word of the decoder
// heard: refused where rows are missing or made up (the rest of a file filled
// out with zeros, read as coded data, a harmless first word before damage, a
// progressive picture lacking a scan), taken pixel for pixel where the
// decoder's words say only that something harmless was odd.
TEST(Gdi, AJpegIsJudgedAsItsDecoderJudgesIt) {
    const QByteArray baseline = ShadesJpeg(160, 120, false), progressive = ShadesJpeg(160, 120, true);
    const QString endsEarly = "The JPEG file ends before its picture does";
    const QString madeUp = "The JPEG file is damaged: Corrupt JPEG data: premature end of data segment";
    const auto Inserted = [](QByteArray jpeg, const char* before, const QByteArray& bytes) {
        return jpeg.insert(jpeg.lastIndexOf(before), bytes);
    };
    const auto LastScanLeftOut = [](const QByteArray& jpeg) {
        return jpeg.left(jpeg.lastIndexOf(QByteArray("\xFF\xC4", 2))) + QByteArray("\xFF\xD9", 2);
    };
    // Progressive JPEGs whole as files, their scans as an encoder may choose to
    // stop them: the first five coefficients alone, or every bit but the last.
    const QImage shades = ShadesPicture(160, 120);
    const QByteArray firstCoefficients =
        JpegOfScans(shades, 3, {{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 5, 0, 0}, {{1}, 1, 5, 0, 0}, {{2}, 1, 5, 0, 0}});
    const QByteArray lastBitsLeft =
        JpegOfScans(shades, 3, {{{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 63, 0, 1}, {{1}, 1, 63, 0, 1}, {{2}, 1, 63, 0, 1}});
    const QString scansStop = "The scans of the JPEG file stop before its picture is whole";
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray whole;  // the picture it is taken as; none where it is refused
        QString why;
    } cases[] = {
        {"of JFIF revision 2.01", JfifRevision201(baseline), baseline, {}},
        {"progressive, of JFIF revision 2.01, without its end marker",
         JfifRevision201(progressive).chopped(2),
         progressive,
         {}},
        {"with two padding bytes before a marker", Inserted(baseline, "\xFF\xDB", QByteArray(2, '\0')), baseline, {}},
        {"progressive, with two bytes after a scan's coded data",
         Inserted(progressive, "\xFF\xC4", "\x12\x34"),
         progressive,
         {}},
        {"with sixteen zero bytes before its end marker",
         Inserted(baseline, "\xFF\xD9", QByteArray(16, '\0')),
         baseline,
         {}},
        {"filled out with zeros after 60 %",
         FilledOutWithZeros(baseline, baseline.size() * 6 / 10, 5000, false),
         {},
         endsEarly},
        {"filled out with zeros after 60 %, its end marker put back",
         FilledOutWithZeros(baseline, baseline.size() * 6 / 10, 5000, true),
         {},
         madeUp},
        {"progressive, filled out with zeros after 30 %, its end marker put back",
         FilledOutWithZeros(progressive, progressive.size() * 3 / 10, 0, true),
         {},
         madeUp},
        {"progressive, filled out with zeros after 90 %, its end marker put back",
         FilledOutWithZeros(progressive, progressive.size() * 9 / 10, 5000, true),
         {},
         madeUp},
        {"grey, a restart marker after every block, each behind the block's data of zero bytes and eight more",
         JpegOfZeroPaddedRestarts(64, 64, 8),
         {},
         madeUp},
        {"grey, a restart marker after every block, each behind the block's data ending in a coded 0xFF and eight "
         "zero bytes",
         JpegOfRestartsPaddedAfterACodedFF(64, 64, 8),
         JpegOfRestartsPaddedAfterACodedFF(64, 64, 0),
         {}},
        {"progressive, its last scan left out, its end marker put back", LastScanLeftOut(progressive), {}, scansStop},
        {"progressive, its scans giving the first five coefficients alone", firstCoefficients, {}, scansStop},
        {"progressive, its scans leaving every coefficient's last bit out", lastBitsLeft, {}, scansStop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer file;
        file.setData(c.bytes);
        file.open(QIODevice::ReadOnly);
        QString why;
        const QImage picture = LoadPicture(file, &why);
        EXPECT_EQ(why, c.why);
        if (c.whole.isEmpty()) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        QBuffer whole;
        whole.setData(c.whole);
        whole.open(QIODevice::ReadOnly);
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture, LoadPicture(whole));
    }
    for (const QByteArray& stopped : {firstCoefficients, lastBitsLeft})
        EXPECT_FALSE(QImage::fromData(stopped, "JPEG").isNull()) << "Qt's reader draws it";
}

namespace {

// A file whose reading waits until it is let go, as a slow disk would hold up
// the reading of its picture.
class HeldUpFile : public QBuffer {
public:
    explicit HeldUpFile(const QByteArray& bytes) {
        setData(bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    QSemaphore heldUp, letGo;

protected:
    qint64 readData(char* data, qint64 most) override {
        if (pos() == 0 && ++readsFromStart_ == 1) {
            heldUp.release();
            letGo.acquire();
        }
        return QBuffer::readData(data, most);
    }

private:
    int readsFromStart_ = 0;
};

}  // namespace

// JPEGs read on two threads at once are each judged by their own decoder's
// words, and a reading held up holds up no other.
TEST(Gdi, TwoThreadsReadJpegsAtOnce) {
    const DamagedPicture damaged = DamagedPictures().front();
    HeldUpFile first(JfifRevision201(ShadesJpeg(64, 48, false)));
    auto firstRead = std::async(std::launch::async, [&] {
        QString why;
        return std::make_pair(!ReadWholePicture(first, &why).isNull(), why);
    });
    EXPECT_TRUE(first.heldUp.tryAcquire(1, 30000)) << "the first reading reaches its picture";
    auto secondRead = std::async(std::launch::async, [&] {
        QBuffer file;
        file.setData(damaged.bytes);
        file.open(QIODevice::ReadOnly);
        QString why;
        ReadWholePicture(file, &why);
        return why;
    });
    const bool secondEnded = secondRead.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    first.letGo.release();
    EXPECT_TRUE(secondEnded) << "the second reading waited for the first";
    EXPECT_EQ(secondRead.get(), damaged.why);
    EXPECT_EQ(firstRead.get(), std::make_pair(true, QString()));
}

namespace {

// The JPEGs two threads judge at once: whole and damaged in turn, the first
// damaged where damagedFirst, each of bytes of its own, so that every one is judged.
std::vector<DamagedPicture> JpegsOfTheirOwn(int count, const char* whose, bool damagedFirst) {
    const QByteArray whole = ShadesJpeg(320, 240, false);
    const DamagedPicture damaged{"filled out with zeros", FilledOutWithZeros(whole, whole.size() * 9 / 10, 200, true),
                                 "The JPEG file is damaged: Corrupt JPEG data: premature end of data segment"};
    std::vector<DamagedPicture> jpegs;
    for (int i = 0; i < count; ++i) {
        const QByteArray comment = QByteArray(whose) + QByteArray::number(i);
        const QByteArray segment = QByteArray("\xFF\xFE", 2) + char(0) + char(comment.size() + 2) + comment;
        const bool isDamaged = (i % 2 == 0) == damagedFirst;
        const QByteArray& bytes = isDamaged ? damaged.bytes : whole;
        jpegs.push_back({whose, bytes.left(2) + segment + bytes.mid(2), isDamaged ? damaged.why : QString()});
    }
    return jpegs;
}

}  // namespace

// Two threads judging JPEGs at the same time each hear their own decoder's
// words.
TEST(Gdi, TwoThreadsJudgingJpegsAtOnceHearTheirOwnDecoders) {
    std::latch bothReady(2);
    const auto Judge = [&bothReady](const std::vector<DamagedPicture>& jpegs) {
        bothReady.arrive_and_wait();
        int wrong = 0;
        for (const DamagedPicture& jpeg : jpegs) {
            QBuffer file;
            file.setData(jpeg.bytes);
            file.open(QIODevice::ReadOnly);
            QString why;
            const bool read = !ReadWholePicture(file, &why).isNull();
            wrong += read != jpeg.why.isEmpty() || why != jpeg.why;
        }
        return wrong;
    };
    // One whole where the other is damaged, so that words heard by the wrong one tell.
    const std::vector<DamagedPicture> first = JpegsOfTheirOwn(300, "first", false),
                                      second = JpegsOfTheirOwn(300, "second", true);
    auto firstJudged = std::async(std::launch::async, Judge, std::cref(first));
    auto secondJudged = std::async(std::launch::async, Judge, std::cref(second));
    EXPECT_EQ(firstJudged.get(), 0) << "of 300 judged wrong";
    EXPECT_EQ(secondJudged.get(), 0) << "of 300 judged wrong";
}

// A JPEG whose header declares a picture past the ceiling is refused from its
// header, its size told, before anything of that size is taken; at the ceiling
// (Qt's readers' allocation limit, four bytes a pixel, of grey too, as Qt's
// reader counts them) a picture is read, a row more is not, a whole bitmap's
// too. A JPEG of more components than a picture has takes no more than twice
// the ceiling while it is judged; one of a side longer than its decoder takes
// is refused in the ceiling's words.
TEST(Gdi, AJpegPastTheCeilingIsRefusedFromItsHeader) {
    const AllocationLimitSet limit(128);
    if (!limit.Holds()) GTEST_SKIP() << "the environment fixes Qt's readers' allocation limit (QT_IMAGEIO_MAXALLOC)";
    const QString path = TestProgramFolder() + "/large.jpg";
    std::vector<DamagedPicture> pictures = PicturesPastTheCeiling();
    std::vector<JpegScan> oneByOne;
    for (int component = 0; component < 10; ++component) oneByOne.push_back({{component}});
    pictures.push_back({"a JPEG of ten components declaring 4000 x 4000 pixels",
                        JpegDeclaring(JpegOfScans(ShadesPicture(16, 16), 10, oneByOne), 4000, 4000),
                        "Picture too large: 4000 x 4000 pixels in 10 components take more than "
                        "272.0\u00A0MiB (285212672 bytes) to decode"});
    pictures.push_back(
        {"a JPEG declaring 65535 x 65535 pixels", JpegDeclaring(ShadesJpeg(16, 16, false), 65535, 65535),
         "Picture too large: 65535 x 65535 pixels take 16.0\u00A0GiB (17179344900 bytes); " + AtMostTheCeilingText()});
    pictures.push_back({"a JPEG declaring 65501 x 16 pixels", JpegDeclaring(ShadesJpeg(16, 16, false), 65501, 16),
                        "Picture too large: 65501 x 16 pixels; at most 65500 pixels a side is read"});
    pictures.push_back({"a progressive JPEG declaring 16 x 65535 pixels",
                        JpegDeclaring(ShadesJpeg(16, 16, true), 16, 65535),
                        "Picture too large: 16 x 65535 pixels; at most 65500 pixels a side is read"});
    for (const DamagedPicture& picture : pictures) {
        SCOPED_TRACE(picture.what);
        WriteTestFile(path, picture.bytes);
        QString why;
        const AddressSpaceCap cap(qint64(64) << 20);
        EXPECT_TRUE(LoadPicture(path, &why).isNull());
        EXPECT_EQ(why, picture.why);
    }

    QImageReader::setAllocationLimit(1);
    const QString rowPast =
        "Picture too large: 512 x 513 pixels take 1.0\u00A0MiB (1050624 bytes); at most 1.0\u00A0MiB (1048576 bytes) "
        "is read";
    const struct {
        const char* what;
        QImage picture;
        const char* format;
        QString why;  // empty where it is read
    } cases[] = {
        {"colour at the ceiling", ShadesPicture(512, 512), "JPEG", {}},
        {"colour a row past it", ShadesPicture(512, 513), "JPEG", rowPast},
        {"grey at the ceiling", ShadesPicture(512, 512).convertToFormat(QImage::Format_Grayscale8), "JPEG", {}},
        {"grey a row past it", ShadesPicture(512, 513).convertToFormat(QImage::Format_Grayscale8), "JPEG", rowPast},
        {"a whole bitmap of 24 bits a pixel at the ceiling", ShadesPicture(512, 512), "BMP", {}},
        {"a whole bitmap of 24 bits a pixel a row past it", ShadesPicture(512, 513), "BMP", rowPast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestPicture(path, c.picture, c.format);
        QString why;
        const QImage read = LoadPicture(path, &why);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(read.isNull() ? QSize() : read.size(), c.why.isEmpty() ? c.picture.size() : QSize());
    }
}

// A picture whose every read fails, as on a disk that can no longer give its
// blocks, is told with the system's words.
TEST(Gdi, APictureWhoseReadsFailIsToldTheSystemsWords) {
    const QString jpeg = TestProgramFolder() + "/picture.jpg", png = TestProgramFolder() + "/picture.png";
    WriteTestPicture(jpeg, ShadesPicture(64, 48), "JPEG");
    WriteTestPicture(png, ShadesPicture(64, 48), "PNG");
    for (const QString& path : {jpeg, png}) {
        SCOPED_TRACE(path.toStdString());
        enum Code { kTold = 0, kOtherWords = 1, kNoFilter = 2 };
        const int status = StatusOfChild([&] {
            if (!FailFileReads(EIO)) return kNoFilter;
            QString why;
            const bool read = !LoadPicture(path, &why).isNull();
            if (!read && why == SystemErrorText(EIO)) return kTold;
            std::fprintf(stderr, "read: %d, told: %s\n", read, qPrintable(why));
            return kOtherWords;
        });
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFilter) GTEST_SKIP() << "this system lets no read be failed";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kTold) << status;
    }
}
