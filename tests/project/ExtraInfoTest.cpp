/*
 * Checks how a record, one XML element kept as text in a tree node's tag, is read, changed in
 * place and created. Setting an attribute goes through the whole cycle: the tag is parsed, changed
 * and written back to the node.
 */
#include "platform/treeview.h"
#include "project/ExtraInfo.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ExtraInfo, ReadsAttributesInEitherQuoteStyle) {
    EXPECT_EQ(ExtraInfoAttr("<Orvelline Shape='frames\\Gold' rectID=\"12\"/>", "Shape"), "frames\\Gold");
    EXPECT_EQ(ExtraInfoAttr("<Orvelline Shape='a' rectID=\"12\"/>", "rectID"), "12");
    EXPECT_EQ(ExtraInfoAttr("<Orvelline Shape='a'/>", "menuID"), "");
    // Text that is no single complete element gives an unparsed record that answers each query
    // with an empty string.
    for (const char* broken : {"", "   ", "<Orvelline", "plain words", "<Orvelline a='1'/><b/>"}) {
        ExtraInfo record(broken);
        EXPECT_FALSE(record.Parsed()) << broken;
        EXPECT_EQ(record.Attr("a"), "") << broken;
        EXPECT_EQ(record.Text(), "") << broken;
    }
}

TEST(ExtraInfo, SettingKeepsTheOtherAttributesAndEscapes) {
    TreeView tree;
    TreeNode* node = tree.Add(nullptr, tvwChild, "k1", "ButtonMenu");
    node->SetTag("<Orvelline Shape='rect' Position='6 6 -12 -12'/>");
    // The value holds a quote and markup characters, so it survives only if it is escaped on
    // writing and unescaped on reading.
    EXPECT_TRUE(SetExtraInfoAttr(*node, "Shape", "it's <&>"));
    EXPECT_TRUE(SetExtraInfoAttr(*node, "width", "3"));
    ExtraInfo back(node->Tag());
    EXPECT_EQ(back.Attr("Shape"), "it's <&>");
    EXPECT_EQ(back.Attr("Position"), "6 6 -12 -12");
    EXPECT_EQ(back.Attr("width"), "3");
    EXPECT_EQ(QString(back.Root().first_attribute().name()), "Shape");  // order kept

    node->SetTag("<broken");
    // A tag that does not parse is refused and left untouched.
    EXPECT_FALSE(SetExtraInfoAttr(*node, "Shape", "x"));
    EXPECT_EQ(node->Tag(), "<broken");
}

TEST(ExtraInfo, ANewRecordIsTheProgramsElement) {
    ExtraInfo record = ExtraInfo::New();
    record.SetAttr("Buttons", "0");
    record.SetAttr("menuID", "5");
    EXPECT_EQ(record.Text(), "<Orvelline Buttons=\"0\" menuID=\"5\"/>");
}
