/*
 * Checks how the text in an overlay's record is read and written. Shape values are turned into
 * generator names or bitmap paths, and Position, font size and shadow into numbers that tolerate
 * missing or malformed parts. The writing test puts records on a tree node and compares the
 * resulting tag, including when the project counts as changed.
 */
#include "overlays/OverlayRecord.h"
#include "platform/app.h"
#include "platform/treeview.h"
#include "project/ExtraInfo.h"
#include "services/SharedState.h"

#include <gtest/gtest.h>

TEST(OverlayRecord, GeneratorNamesOfShapeValues) {
    // One leading * and a trailing .bmp are optional, and what remains must match exactly. So
    // **Oval fails on its second star, and *Oval.BMP on the case of its extension.
    const std::pair<const char*, const char*> cases[] = {{"*Oval", "CreateOval"},
                                                         {"Oval", "CreateOval"},
                                                         {"Oval.bmp", "CreateOval"},
                                                         {"*Oval.bmp", "CreateOval"},
                                                         {"*Rect", "CreateRect"},
                                                         {"*Shape1", "CreateShape1"},
                                                         {"*Text.bmp", "CreateText"},
                                                         {"Text", "CreateText"},
                                                         {"*oval", ""},
                                                         {"**Oval", ""},
                                                         {"*Oval.BMP", ""},
                                                         {"Star", ""},
                                                         {"frames\\Gold", ""},
                                                         {"", ""},
                                                         {"*", ""},
                                                         {".bmp", ""}};
    for (const auto& [shape, generator] : cases) {
        const QString value = shape;
        EXPECT_EQ(GetFuncToCallFromSpecialOverlay(value), generator) << shape;
        EXPECT_EQ(value, shape) << "the value is left as it was";
    }
}

TEST(OverlayRecord, PositionPlacesTheOverlayBesideItsButton) {
    const QRect button(100, 50, 80, 40);
    // The first two numbers move the corner out and the last two are taken off the size: 6 6 -12
    // -12 gives left 100 - 6 = 94, top 44, width 80 + 12 = 92 and height 52. Sizes stop at 0,
    // halves go to the even number (97.5 to 98, 46.5 to 46), and missing or unreadable parts count
    // as 0.
    const std::pair<const char*, QRect> cases[] = {{"6 6 -12 -12", QRect(94, 44, 92, 52)},
                                                   {"0 0 0 0", button},
                                                   {"0 0 200 0", QRect(100, 50, 0, 40)},
                                                   {"0 0 0 41", QRect(100, 50, 80, 0)},
                                                   {"2.5 3.5 0 0", QRect(98, 46, 80, 40)},
                                                   {"4 4", QRect(96, 46, 80, 40)},
                                                   {"", button},
                                                   {"x y -2 z", QRect(100, 50, 82, 40)}};
    for (const auto& [position, overlay] : cases)
        EXPECT_EQ(PlaceOverlay(button, ParseOverlayPosition(position)), overlay) << position;
}

TEST(OverlayRecord, NumbersFontSizesAndShadows) {
    EXPECT_FLOAT_EQ(RecordFontSize("10.5"), 10.5f);
    EXPECT_FLOAT_EQ(RecordFontSize("10,5"), 10.0f) << "a decimal comma ends the number";
    EXPECT_FLOAT_EQ(RecordFontSize(""), 0.0f);
    // The depth is the whole number at the start, so 2.5RB gives 2, and one too large stops at the
    // highest 32-bit value. The corner must be in capitals; anything else falls back to LB.
    const std::tuple<const char*, int, const char*> shadows[] = {
        {"4RB", 4, "RB"}, {"12RT", 12, "RT"}, {"3LT", 3, "LT"},  {"7", 7, "LB"},     {"5rb", 5, "LB"},
        {"2XY", 2, "LB"}, {"", 0, "LB"},      {" 6LB", 6, "LB"}, {"2.5RB", 2, "RB"}, {"99999999999", 2147483647, "LB"}};
    for (const auto& [shadow, depth, corner] : shadows) {
        EXPECT_EQ(RecordWhole(shadow), depth) << shadow;
        EXPECT_EQ(ShadowCorner(shadow), corner) << shadow;
    }
}

TEST(OverlayRecord, WritersReplaceOrAppendAndStartRecordsThatDoNotParse) {
    TreeView tree;
    TreeNode* button = tree.Add(nullptr, tvwChild, QStringLiteral("k7"), "ButtonMenu");
    // The first two records parse, so only Shape is replaced or appended and Position is not
    // touched or added. The empty and the broken one are started afresh with both attributes.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Orvelline Shape="*Rect" width="3" Position="0 0 0 0"/>)",
         R"(<Orvelline Shape="it's &amp; &lt;b>" width="3" Position="0 0 0 0"/>)"},
        {R"(<Orvelline width='5'/>)", R"(<Orvelline width="5" Shape="it's &amp; &lt;b>"/>)"},
        {"", R"(<Orvelline Shape="it's &amp; &lt;b>" Position="6 6 -12 -12"/>)"},
        {"<Orvelline Shape='x'", R"(<Orvelline Shape="it's &amp; &lt;b>" Position="6 6 -12 -12"/>)"}};
    for (const auto& [before, after] : cases) {
        button->SetTag(before);
        Shared().FileChanged = false;
        // The first list is for a record that has to be started, the second for one that parses.
        WriteOverlayRecord(*button, {{"Shape", "it's & <b>"}, {"Position", "6 6 -12 -12"}}, {{"Shape", "it's & <b>"}});
        EXPECT_EQ(button->Tag(), after) << before;
        EXPECT_TRUE(Shared().FileChanged);
        EXPECT_EQ(ExtraInfoAttr(button->Tag(), "Shape"), "it's & <b>");
    }
    Shared().FileChanged = false;
    // The node still holds the last record, which now parses, so the empty first list is not used
    // and the same Shape is written again.
    WriteOverlayRecord(*button, {}, {{"Shape", "it's & <b>"}});
    EXPECT_FALSE(Shared().FileChanged) << "the same record again changes nothing";
}

TEST(OverlayRecord, BitmapPathsGoThroughThePathPolicy) {
    // The backslash of the Shape value becomes a slash, and .bmp is added.
    EXPECT_EQ(OverlayBitmapPath("frames\\Gold"), AppPath() + "/overlays/frames/Gold.bmp");
    EXPECT_EQ(OverlayBitmapPath("Star"), AppPath() + "/overlays/Star.bmp");
}
