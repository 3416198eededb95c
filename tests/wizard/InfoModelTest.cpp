// The information list's geometry and state, without a window: texts 13 pixels
// a line, a control of 320 x 240 (so 223 pixels of rows are visible), rows 33
// pixels high, as the wizard sets them.

#include "support/DialogScript.h"
#include "wizard/InfoModel.h"

#include <gtest/gtest.h>

namespace {

// Stands in for real font metrics, so the expected places do not depend on installed fonts. Only
// '\n' counts: "one\r\ntwo" has one, which gives 26 pixels.
int ThirteenALine(const QString& text, const QFont&) { return 13 * int(text.count('\n') + 1); }

class InfoModelTest : public ::testing::Test {
protected:
    // The height is set before any row is added, so each test's first row already takes 33 pixels.
    InfoModelTest() : info(ThirteenALine) { info.SetLineHeight(33); }

    void AddRows(int count) {
        // The 0 is the horizontal and the 2 the vertical alignment, given to both cells; vertical
        // 2 centres the text.
        for (int i = 0; i < count; ++i) info.AddLine({"kind", "details"}, 0, 2);
    }
    // Takes row and column from 1, as the model's own calls do, while Rows() and cells count from
    // 0. Nothing is checked here, so the row must exist.
    QRect Place(int row, int col) const { return info.Rows()[row - 1].cells[col - 1].place; }

    InfoModel info;
};

TEST_F(InfoModelTest, ANewControlReadsItsDesign) {
    InfoModel fresh(ThirteenALine);
    EXPECT_EQ(fresh.LineCount(), 0);
    EXPECT_EQ(fresh.LineHeight(), 15);
    EXPECT_EQ(fresh.ColumnForCombo, 0);
    EXPECT_EQ(fresh.Title1, "Type");
    EXPECT_EQ(fresh.Title2, "Info");
    // The first title is 2 pixels wider than the middle width, 89 + 2 = 91, and the second takes
    // the remaining 229 of the 320.
    EXPECT_EQ(fresh.MiddleWidth(), 89);
    EXPECT_EQ(fresh.Title1Width(), 91);
    EXPECT_FALSE(fresh.ScrollBar().visible);
    EXPECT_EQ(fresh.Title2Place(), QRect(91, 0, 320 - 91, 17));
}

TEST_F(InfoModelTest, AddLinePlacesTheCellsOfTheNewRow) {
    info.AddLine({"Audio", "48000"}, 0, 2);
    // One line of 13 pixels in a row of 33 leaves 20: 11 above the text and 9 below.
    EXPECT_EQ(Place(1, 1), QRect(0, 11, 91, 13));
    EXPECT_EQ(Place(1, 2), QRect(91, 11, 320 - 91, 13));
    EXPECT_EQ(info.Rows()[0].separatorEnd, 320);
    EXPECT_EQ(info.ListHeight(), 33);
    EXPECT_EQ(info.ColumnLineBottom(), 33);
    EXPECT_EQ(info.VerticalAlingment(1, 2), 2);
    EXPECT_EQ(info.Alingment(1, 1), 0);
    EXPECT_EQ(info.Caption(1, 2), "48000");
}

TEST_F(InfoModelTest, CellsArePlacedByTheirVerticalAlignment) {
    struct Case {
        int row;
        int32_t alignment;
        QString text;
        int top;
        int height;
    };
    const Case cases[] = {
        {1, 2, "one\ntwo", 4, 26},     // two lines centred
        {3, 2, "a\nb\nc\nd", 67, 33},  // 52 pixels: held to the row
        {3, 0, "one", 66, 33},         // top: the whole row
        {2, 1, "one", 53, 13},         // bottom
        {2, 5, "one", 53, 13},         // any other value: bottom
        {1, 2, "one", 11, 13},
    };
    AddRows(3);
    // The cases share the three rows and run in order, so a row used twice also shows that the
    // earlier text and alignment leave nothing behind. Row 1 goes from two lines at top 4 back to
    // one line at top 11. Row 2 ends at 66, so bottom alignment puts 13 pixels at 66 - 13 = 53.
    for (const Case& c : cases) {
        info.SetCaption(c.row, 1, c.text);
        info.SetVerticalAlingment(c.row, 1, c.alignment);
        EXPECT_EQ(Place(c.row, 1).top(), c.top) << c.text.toStdString() << " v" << c.alignment;
        EXPECT_EQ(Place(c.row, 1).height(), c.height) << c.text.toStdString() << " v" << c.alignment;
        EXPECT_EQ(info.VerticalAlingment(c.row, 1), c.alignment);
    }
}

TEST_F(InfoModelTest, ACaptionIsPlacedAgainWithItsKeptAlignment) {
    info.AddLine({"one", "x"}, 0, 2);
    EXPECT_EQ(Place(1, 1).top(), 11);
    // No alignment is passed here. The top moves from 11 to 4 because the new height of 26 is
    // centred again with the 2 given to AddLine.
    info.SetCaption(1, 1, "one\r\ntwo");
    EXPECT_EQ(Place(1, 1).top(), 4);
}

TEST_F(InfoModelTest, AddLineDefaultsAndMissingTexts) {
    info.AddLine({"only"});
    // Without alignments the cell fills the whole row from its top, just as an explicit vertical 0
    // does.
    EXPECT_EQ(Place(1, 1), QRect(0, 0, 91, 33));
    EXPECT_EQ(info.Caption(1, 1), "only");
    EXPECT_EQ(info.Caption(1, 2), "");
    // An empty list of texts still makes a row, and a missing text is no error, so no message may
    // appear.
    info.AddLine({});
    EXPECT_EQ(info.LineCount(), 2);
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
}

TEST_F(InfoModelTest, TheScrollBarShowsWhenTheRowsOverflow) {
    struct Case {
        int rows;
        bool visible;
        int maximum;
    };
    // Six rows take 198 of the 223 visible pixels. Seven take 231, so the bar appears with a
    // maximum of 231 - 223 = 8 and takes 19 pixels of the list's width.
    for (const Case& c : {Case{6, false, 0}, Case{7, true, 8}}) {
        info.Clear();
        AddRows(c.rows);
        EXPECT_EQ(info.ScrollBar().visible, c.visible) << c.rows;
        if (c.visible) {
            EXPECT_EQ(info.ScrollBar().maximum, c.maximum);
            EXPECT_EQ(info.ScrollBar().pageStep, 223);
            EXPECT_EQ(info.ListWidth(), 320 - 19);
        }
    }
    // Rows exactly as high as the visible part need none.
    InfoModel exact(ThirteenALine);
    // This model keeps its default row height of 15, so four rows fill exactly the 60 pixels left
    // under the title of 17.
    exact.Resize(320, 17 + 4 * 15);
    for (int i = 0; i < 4; ++i) exact.AddLine({"a", "b"});
    EXPECT_FALSE(exact.ScrollBar().visible);
}

TEST_F(InfoModelTest, SelectingScrollsTheRowIntoView) {
    AddRows(7);
    info.SelectLine(7);
    // Row 7 ends at 231, so the list scrolls by just the 8 pixels that bring its bottom to the
    // visible edge. ListTop is then the title's 17 less the scroll position.
    EXPECT_EQ(info.ScrollPosition(), 8);
    EXPECT_EQ(info.ListTop(), 17 - 8);
    EXPECT_EQ(info.SelectedLine(), 7);
    info.SelectLine(1);
    EXPECT_EQ(info.ScrollPosition(), 0);
}

TEST_F(InfoModelTest, TheHighlightFollowsTheSelection) {
    AddRows(3);
    info.SelectLine(2);
    ASSERT_EQ(info.HighlightBoxes().size(), 2);
    // A QRect made from two points includes both corners: rows 33 to 63 are 31 pixels, two fewer
    // than the row's height.
    EXPECT_EQ(info.HighlightBoxes()[0], QRect(QPoint(0, 33), QPoint(87, 63)));
    // The second box starts at 90, one pixel left of its column, and ends at the control's last
    // pixel, 319.
    EXPECT_EQ(info.HighlightBoxes()[1], QRect(QPoint(90, 33), QPoint(91 + 229 - 1, 63)));
    EXPECT_TRUE(info.Rows()[1].cells[0].highlighted);
    info.SelectLine(3);
    EXPECT_EQ(info.HighlightBoxes().size(), 2);
    EXPECT_EQ(info.HighlightBoxes()[0].top(), 66);
    EXPECT_FALSE(info.Rows()[1].cells[1].highlighted);
    EXPECT_TRUE(info.Rows()[2].cells[1].highlighted);
    info.Clear();
    EXPECT_TRUE(info.HighlightBoxes().isEmpty());
    EXPECT_EQ(info.SelectedLine(), 0);
    EXPECT_EQ(info.LineCount(), 0);
    // An emptied list does not report a height of 0, so the height can not be used to tell whether
    // there are rows.
    EXPECT_EQ(info.ListHeight(), 213);
}

TEST_F(InfoModelTest, UpAndDownMoveTheSelection) {
    struct Case {
        int rows;
        int selected;
        bool down;
        int after;
    };
    const Case cases[] = {
        {0, 0, true, 0},   // no rows
        {1, 1, true, 1},   // the last row
        {3, 1, false, 1},  // the first row
        {3, 0, false, 0},  // nothing selected: Up does nothing
        {3, 0, true, 1},   // Down selects the first
        {3, 2, true, 3},  {3, 2, false, 1},
    };
    for (const Case& c : cases) {
        InfoModel model(ThirteenALine);
        for (int i = 0; i < c.rows; ++i) model.AddLine({"a", "b"});
        // 0 means that no row is selected, the state of a new model, so SelectLine is left out for
        // it.
        if (c.selected) model.SelectLine(c.selected);
        c.down ? model.KeyDown() : model.KeyUp();
        EXPECT_EQ(model.SelectedLine(), c.after)
            << c.rows << " rows, from " << c.selected << (c.down ? " Down" : " Up");
    }
}

TEST_F(InfoModelTest, ABadIndexOrColumnIsReportedAndChangesNothing) {
    AddRows(2);
    // One message for each of the five calls below, in their order. The reading calls still
    // return, with an empty text or no font, after their message is shown.
    Dialogs()
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Error in column")
        .ExpectMessage("Index out of bounds")
        .ExpectMessage("Error in column");
    info.RemoveLine(0);
    info.RemoveLine(3);
    EXPECT_EQ(info.Caption(1, 3), "");
    info.SetCaption(0, 3, "x");  // the index is checked first, and only once
    EXPECT_FALSE(info.Font(2, 0).has_value());
    EXPECT_EQ(info.LineCount(), 2);
    ASSERT_EQ(Dialogs().Shown().size(), 5);
    // The fourth message belongs to SetCaption(0, 3), where both arguments are wrong; the row's
    // message is the one shown.
    EXPECT_EQ(Dialogs().Shown()[3].text, "Index out of bounds");
}

TEST_F(InfoModelTest, RemoveLineMovesTheRowsBelowUp) {
    info.AddLine({"A", "a"}, 0, 2);
    info.AddLine({"B", "b"}, 1, 0);
    info.AddLine({"C", "c"}, 2, 1);
    QFont bold;
    bold.setBold(true);
    info.SetFont(3, 2, bold);
    info.SelectLine(3);
    // Captions, both alignments and fonts must all move up with their row. Each row has its own
    // values, so one left behind would show.
    info.RemoveLine(1);
    EXPECT_EQ(info.LineCount(), 2);
    EXPECT_EQ(info.Caption(1, 1), "B");
    EXPECT_EQ(info.Alingment(1, 1), 1);
    EXPECT_EQ(info.VerticalAlingment(1, 1), 0);
    EXPECT_EQ(Place(1, 1), QRect(0, 0, 91, 33));
    EXPECT_EQ(info.Caption(2, 2), "c");
    EXPECT_EQ(info.VerticalAlingment(2, 2), 1);
    // The former row 3 is now row 2 and ends at 66. Its cell is aligned to the bottom, so the top
    // is 66 - 13 = 53.
    EXPECT_EQ(Place(2, 2).top(), 66 - 13);
    EXPECT_TRUE(info.Font(2, 2)->bold());
    // The selection stays with the same row, C, whose number falls from 3 to 2.
    EXPECT_EQ(info.SelectedLine(), 2);
    EXPECT_EQ(info.ListHeight(), 66);
}

TEST_F(InfoModelTest, TheMiddleWidthLaysTheColumnsOut) {
    AddRows(2);
    // Rows that exist already must be placed again: 120 + 2 = 122 becomes the first column's width
    // and the second column's left edge.
    info.SetMiddleWidth(120);
    EXPECT_EQ(info.MiddleWidth(), 120);
    EXPECT_EQ(info.Title1Width(), 122);
    EXPECT_EQ(info.Title2Place().left(), 122);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(Place(row, 1).width(), 122);
        EXPECT_EQ(Place(row, 2).left(), 122);
        EXPECT_EQ(Place(row, 2).width(), 320 - 122);
    }
}

TEST_F(InfoModelTest, AReleaseOnTheListActsOnTheCellUnderIt) {
    AddRows(2);
    using Cell = std::optional<std::pair<int32_t, int32_t>>;
    // The y counts from the top of the list, not of the control: 32 is the last pixel of row 1 and
    // 33 the first of row 2. Above the list or from 66 on, past the two rows, there is no cell.
    EXPECT_EQ(info.CellAt(10, 32), (Cell{{1, 1}}));
    EXPECT_EQ(info.CellAt(10, 33), (Cell{{2, 1}}));
    EXPECT_EQ(info.CellAt(91, 40), (Cell{{2, 2}}));  // the first column ends before C1
    EXPECT_EQ(info.CellAt(10, 66), Cell());
    EXPECT_EQ(info.CellAt(10, -1), Cell());
}

TEST_F(InfoModelTest, TheDropDownEditsTheCellsOfItsColumn) {
    AddRows(2);
    // Equal items are both kept, at 1 and 2, so that the search below has a duplicate to choose
    // from.
    for (const char* item : {"audio", "Video", "Video"}) info.ComboAddItem(item);
    EXPECT_EQ(info.SetComboText("Video"), 1);  // the first equal one, letter case included
    EXPECT_EQ(info.SetComboText("video"), -1);
    EXPECT_EQ(info.SetComboText("none"), -1);
    info.ColumnForCombo = 2;
    info.SetCaption(2, 2, "Video");
    const InfoComboPlace place = info.ComboPlace(2, 2);
    EXPECT_EQ(place.place, QRect(91, 33, 229 - 2, 26));
    // The drop-down opens on the item equal to the cell's caption, again the first of the two.
    EXPECT_EQ(place.selected, 1);
    // ComboChosen is given only an item; the row it writes to is the selected one and the column
    // is ColumnForCombo.
    info.SelectLine(2);
    info.ComboChosen(0);
    EXPECT_EQ(info.Caption(2, 2), "audio");
    info.ComboChosen(-1);  // nothing chosen
    EXPECT_EQ(info.Caption(2, 2), "audio");
    // The list has two columns, so with 3 a valid item changes no cell.
    info.ColumnForCombo = 3;
    info.ComboChosen(1);
    EXPECT_EQ(info.Caption(2, 2), "audio");
    info.ComboClear();
    EXPECT_TRUE(info.ComboItems().isEmpty());
}

TEST(InfoMax, GivesTheLargerOrTheFirst) {
    EXPECT_EQ(InfoModel::Max(4, 4), 4);
    EXPECT_EQ(InfoModel::Max(-1, 3), 3);
    EXPECT_EQ(InfoModel::Max(7, 2), 7);
}

}  // namespace
