// Layout arithmetic of the render pass on a surface with fixed metrics: at 8
// points a character is 8 pixels wide, a line 16 high with ascent 12; at 14
// points 14, 28 and 21.

#include "RenderFixture.h"
#include "support/DialogScript.h"
#include "ViewerFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLightBlue = 16744576;

struct LayoutCase {
    const char* markup;
    int width;
    const char* texts;
};

void ExpectLayouts(std::initializer_list<LayoutCase> cases) {
    for (const LayoutCase& c : cases) EXPECT_EQ(Render(c.markup, c.width)->Texts(), c.texts) << c.markup;
}

}  // namespace

TEST(RenderPass, RunsWrapAtBlanks) {
    ExpectLayouts({
        {"abc", 400, "0,0:abc"},
        {"aaa bbb ccc dd", 100, "0,0:aaa bbb ccc|0,16:dd"},
        // Ending exactly at the right limit is not fitting.
        {"aaaa bbbbbbb", 96, "0,0:aaaa|0,16:bbbbbbb"},
        {"[pl1.5]aaa bbb ccc", 64, "0,0:aaa bbb|0,24:ccc"},
        // A word that does not fit after text goes wholly to the next line.
        {"abc[u]defgh", 64, "0,0:abc|0,16:defgh"},
        // A word wider than the line is drawn line by line; the pen ends after its last piece.
        {"abcdefghijkl[u]x", 40, "0,0:abcde|0,16:fghij|0,32:kl|16,32:x"},
        // The hanging indent holds for the wrapped lines of one paragraph.
        {"[n15]1. aaa bbb ccc ddd[l]eee fff ggg hhh", 100, "0,0:1. aaa bbb|15,16:ccc ddd|0,32:eee fff ggg|0,48:hhh"},
        {"a[[b]]c", 400, "0,0:a[b]c"},
        {"a&&b&c[u]d", 400, "0,0:a&bc|32,0:d"},  // "&" underlines the next character, "&&" shows one
        {"[B]x[q]y", 400, "0,0:x|8,0:y"},        // no tag letters: the text is drawn as it is
    });
}

TEST(RenderPass, LineBreaksMarginsAndPenMoves) {
    ExpectLayouts({
        {"ab\r\ncd", 400, "0,0:ab|0,16:cd"},
        {"ab[l]cd[pa6][pb4][l]ef[l]gh", 400, "0,0:ab|0,16:cd|0,42:ef|0,68:gh"},
        {"a[pl][l]b", 400, "0,0:a|0,0:b"},
        {"[m20]ab", 400, "20,0:ab"},
        {"ab[m20]cd[l]ef", 400, "0,0:ab|16,0:cd|20,16:ef"},
        {"[m20]a[l][m+10]b[l]c", 400, "20,0:a|20,16:b|30,32:c"},
        {"[m20]a[l][m-5]b[l]c", 400, "20,0:a|20,16:b|15,32:c"},
        {"[y7]a[y-3]b", 400, "0,7:a|8,4:b"},
        {"[lgl]a[lg]b", 400, "0,0:a|8,0:b"},  // alignment tags are no line breaks
    });
}

TEST(RenderPass, TallerFontMovesTheDrawnPartOfTheLineToTheNewBaseline) {
    auto r = Render("ab[s14]CD");
    EXPECT_EQ(r->Texts(), "0,0:ab|16,0:CD");
    ASSERT_EQ(r->canvas.copies.size(), 1u);
    EXPECT_EQ(r->canvas.copies[0].first, QRect(0, 0, 44, 16));  // the line so far, 9 pixels down
    EXPECT_EQ(r->canvas.copies[0].second, QPoint(0, 9));
    ASSERT_EQ(r->canvas.boxes.size(), 1u);  // the uncovered band cleared
    EXPECT_EQ(r->canvas.boxes[0].area, QRect(QPoint(0, 1), QPoint(16, 8)));
    EXPECT_EQ(r->canvas.boxes[0].color, r->canvas.BackColor());

    // A smaller font keeps the baseline; the line break advances by its height.
    EXPECT_EQ(Render("[s14]AB[s8]cd[l]ef")->Texts(), "0,0:AB|28,9:cd|0,25:ef");
    // Raised and lowered again before any text: nothing to move.
    auto back = Render("ab[s14][s8]cd");
    EXPECT_EQ(back->Texts(), "0,0:ab|16,9:cd");
    EXPECT_TRUE(back->canvas.copies.empty());
}

TEST(RenderPass, StylesFacesAndColours) {
    RenderInputs inputs;
    inputs.fonts = {"Times New Roman", "Courier New"};
    auto r = Render("[b]a[/b]b[/b]c[b][b]d[f2]e[f]f[fCourier New]g[f9]h[c16744576]i[/c]j", 400, inputs);
    const auto& t = r->canvas.texts;
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ((std::vector<bool>{t[0].font.bold, t[1].font.bold, t[2].font.bold, t[3].font.bold}),
              (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(t[4].font.name, "Courier New");
    EXPECT_EQ(t[5].font.name, "Arial");
    EXPECT_EQ(t[6].font.name, "Arial");  // a face name is no number: the starting face
    EXPECT_EQ(t[7].font.name, "Arial");  // no ninth face: unchanged
    EXPECT_EQ(t[8].color, kLightBlue);
    EXPECT_EQ(t[9].color, 0);  // the closing tag sets black, not the colour before
    // The pass leaves the canvas's own font and colour behind.
    EXPECT_EQ(r->canvas.Font().name, "Arial");
    EXPECT_EQ(r->canvas.ForeColor(), 0);
}

TEST(RenderPass, DisabledViewerDrawsGreyWhateverTheColourTags) {
    RenderInputs inputs;
    inputs.enabled = false;
    inputs.grayTextColor = 0x808080;
    auto r = Render(kHelpBoxPrefix + "[c255]a[a50]b[a0]c", 400, inputs);
    EXPECT_EQ(r->canvas.texts[0].color, 0x808080);
    EXPECT_EQ(r->canvas.texts[1].color, 0x808080);
    EXPECT_EQ(r->canvas.boxes.front().color, kLightBlue);  // the frame keeps its own colour
    EXPECT_EQ(r->canvas.ForeColor(), 0);
}

TEST(RenderPass, RulesAndItemMarks) {
    auto rule = Render("[e]ab");
    ASSERT_EQ(rule->canvas.lines.size(), 1u);
    EXPECT_EQ(rule->canvas.lines[0].area, QRect(QPoint(0, 0), QPoint(399, 0)));
    EXPECT_EQ(rule->Texts(), "0,2:ab");

    auto bar = Render("[m30]x[l][e3x50]ab");  // ends one pixel before the middle, whatever the margin
    ASSERT_EQ(bar->canvas.boxes.size(), 1u);
    EXPECT_EQ(bar->canvas.boxes[0].area, QRect(QPoint(30, 16), QPoint(199, 18)));
    EXPECT_EQ(bar->Texts(), "30,0:x|30,20:ab");

    auto dot = Render("x[m20][l][t]item");
    ASSERT_EQ(dot->canvas.circles.size(), 1u);
    EXPECT_EQ(dot->canvas.circles[0], std::make_pair(QPoint(26, 24), 1));
    EXPECT_EQ(dot->Texts(), "0,0:x|33,16:item");

    auto square = Render("x[m20][l][t2]item");
    ASSERT_EQ(square->canvas.boxes.size(), 1u);
    EXPECT_EQ(square->canvas.boxes[0].area, QRect(QPoint(24, 21), QPoint(29, 27)));  // drawn with width 3
    EXPECT_EQ(square->Texts(), "0,0:x|35,16:item");
    EXPECT_EQ(square->canvas.DrawWidth(), 1);
}

TEST(RenderPass, ContentHeight) {
    EXPECT_EQ(Render("")->height, 16);
    EXPECT_EQ(Render("a[l]b")->height, 32);
    EXPECT_EQ(Render("[s14]b")->height, 28);
    EXPECT_EQ(Render("[y30][t][y-30]x")->height, 54);  // the drawing position (the mark's centre) + a line
}

TEST(RenderPass, ErrorsAreReportedAndThePassGoesOn) {
    Dialogs().ExpectMessage("Invalid property value");
    auto r = Render("[d9]x[d2]y");
    EXPECT_EQ(r->Texts(), "0,0:x|8,0:y");
    EXPECT_EQ(r->canvas.DrawStyle(), vbSolid);  // the starting style restored
}

TEST(RenderPass, HelpPaneRowIsAFramedBoxOfTwoColumns) {
    auto r = Render(kHelpBoxPrefix + "[a120f]<objectID> [a100]The Object ID for this node[a0]after");
    EXPECT_EQ(r->state.boxInsetX, 7);
    EXPECT_EQ(r->state.boxInsetY, 7);
    EXPECT_EQ(r->state.boxBorder, 3);
    EXPECT_EQ(r->state.boxShadow, 2);
    EXPECT_EQ(r->state.columnEdges, (std::vector<int>{0, 127, 395}));
    EXPECT_EQ(r->Texts(), "7,7:<objectID> |134,7:The Object ID for this node|0,30:after");

    std::vector<QRect> boxes;
    for (const auto& box : r->canvas.boxes) {
        EXPECT_EQ(box.color, kLightBlue);
        boxes.push_back(box.area);
    }
    auto rect = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    EXPECT_EQ(boxes, (std::vector<QRect>{rect(0, 0, 2, 25), rect(2, 0, 127, 2), rect(127, 0, 129, 25),
                                         rect(0, 25, 129, 27), rect(127, 0, 129, 25), rect(129, 0, 395, 2),
                                         rect(395, 0, 397, 25), rect(127, 25, 397, 27)}));
    std::vector<QRect> shadow;
    for (const auto& line : r->canvas.lines) shadow.push_back(line.area);
    EXPECT_EQ(shadow,
              (std::vector<QRect>{rect(4, 4, 4, 28), rect(4, 4, 130, 4), rect(131, 4, 131, 26), rect(4, 29, 131, 29),
                                  // the second column has no shadow left of it and ends on the last pixel column
                                  rect(131, 4, 398, 4), rect(399, 4, 399, 28), rect(131, 29, 399, 29)}));
}

TEST(RenderPass, ConsecutiveRowsShareTheirFrameLines) {
    auto r = Render(kHelpBoxPrefix + "[a120f]a[a100]b\r\n[a0][a120f]c[a100]d\r\n[a0]e");
    EXPECT_EQ(r->Texts(), "7,7:a|134,7:b|7,32:c|134,32:d|0,55:e");
    EXPECT_EQ(r->canvas.boxes[8].area.top(), 25);  // the second row's frame starts on the first's bottom line
}

TEST(RenderPass, ColumnEdges) {
    EXPECT_EQ(Render("[a50]x[a50]y[a0]")->state.columnEdges, (std::vector<int>{0, 198, 397}));
    EXPECT_EQ(Render("[a50]x[a50]y[a10]z")->state.columnEdges, (std::vector<int>{0, 198, 397, 395}));
    EXPECT_EQ(Render("[a100]x[a0]")->state.columnEdges, (std::vector<int>{0, 397}));  // 2 from the edge: not snapped
    EXPECT_EQ(Render("[m10][a30f]x[a0]")->state.columnEdges, (std::vector<int>{10, 42}));
    auto r = Render("[a50]x[a50]y[a0]z");
    EXPECT_EQ(r->Texts(), "2,2:x|200,2:y|0,20:z");
}

TEST(RenderPass, ColumnWithoutFrame) {
    auto r = Render(kHelpBoxPrefix + "[a120fn]x[a100]y[a0]z");
    EXPECT_EQ(r->canvas.boxes.size(), 4u);  // only the second column's outer frame
    EXPECT_EQ(r->canvas.lines.front().area, QRect(QPoint(131, 4), QPoint(131, 28)));  // with its own shadow left
}

TEST(RenderPass, CloseWithoutBoxAndColumnRightAfter) {
    auto r = Render("a[l][a0][a100]b");
    EXPECT_EQ(r->Texts(), "0,0:a|2,17:b");
    EXPECT_TRUE(r->canvas.boxes.empty() && r->canvas.lines.empty());
}

TEST(RenderPass, VerticalMarks) {
    ExpectLayouts({
        {"[y5][z]a[l]b[l]c[z]d", 400, "0,5:a|0,21:b|0,37:c|8,5:d"},
        {"a[z][l][l][z2]b[z]c", 400, "0,0:a|0,32:b|8,16:c"},
        {"a[z][l][l][z2]b[z.]c", 400, "0,0:a|0,32:b|8,32:c"},
        {"[z]a[l]b[z]c", 400, "0,0:a|0,16:b|8,16:c"},  // a mark at height 0 is none: the second tag records
    });
}

TEST(RenderPass, SlashMarkup) {
    RenderInputs inputs;
    inputs.formatMethod = 1;
    EXPECT_EQ(Render("ab/b cd/m20 \r\nef//g", 400, inputs)->Texts(), "0,0:ab|16,0:cd|20,16:ef/g");
}
