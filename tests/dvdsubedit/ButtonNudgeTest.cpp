#include "canvas/Undo.h"
#include "DVDSubEditFixture.h"

namespace {

struct Arrow {
    QPushButton* frmButtonsFromDVDSubEdit::*command;
    QRect change;  // added to left, top, width, height
};

const Arrow kArrows[] = {
    {&frmButtonsFromDVDSubEdit::Command10, {-1, 0, 0, 0}}, {&frmButtonsFromDVDSubEdit::Command11, {1, 0, 0, 0}},
    {&frmButtonsFromDVDSubEdit::Command12, {0, -1, 0, 0}}, {&frmButtonsFromDVDSubEdit::Command13, {0, 1, 0, 0}},
    {&frmButtonsFromDVDSubEdit::Command6, {0, 0, -1, 0}},  {&frmButtonsFromDVDSubEdit::Command7, {0, 0, 1, 0}},
    {&frmButtonsFromDVDSubEdit::Command8, {0, 0, 0, -1}},  {&frmButtonsFromDVDSubEdit::Command9, {0, 0, 0, 1}},
};

QRect Plus(const QRect& r, const QRect& change) {
    return {r.x() + change.x(), r.y() + change.y(), r.width() + change.width(), r.height() + change.height()};
}

}  // namespace

class NudgeTest : public DVDSubEditTest {
protected:
    // Buttons 1 to 5 (4 and 5 added), 2, 4 and 5 marked, 3 the single selected button.
    frmButtonsFromDVDSubEdit& OpenWithMarks() {
        OpenMenu();
        AddButton(20, 100, 60, 30);
        AddButton(0, 150, 60, 30);
        for (int i : {2, 4, 5}) Label(i)->SetAppearance(1);
        Canvas().SelectedCount = 3;
        Canvas().SelectedButtonIndex = 3;
        EmptyUndoStack(*form);
        return OpenWindow();
    }
    QRect MenuRectangle(int index) const { return Rectangle(ControlTag(*Label(index)).toInt() + 1); }
};

TEST_F(NudgeTest, EachArrowChangesTheMarkedButtonsByOnePixelAsOneUndoStep) {
    frmButtonsFromDVDSubEdit& window = OpenWithMarks();
    for (const Arrow& arrow : kArrows) {
        SCOPED_TRACE((window.*arrow.command)->objectName().toStdString());
        QList<QRect> labels, overlays;
        for (int i = 1; i <= 5; ++i) labels << Label(i)->geometry(), overlays << Overlay(i)->geometry();
        const bool move = arrow.change.width() == 0 && arrow.change.height() == 0;
        Shared().FileChanged = false;
        const int undoTop = UndoStack().UndoTop;

        (window.*arrow.command)->click();
        for (int i = 1; i <= 5; ++i) {
            const bool marked = i != 1 && i != 3;
            const QRect expected = marked ? Plus(labels[i - 1], arrow.change) : labels[i - 1];
            EXPECT_EQ(Label(i)->geometry(), expected) << i;
            EXPECT_EQ(MenuRectangle(i), expected) << i;
            // A move takes the overlay along at its size; a resize keeps its distances to the edges.
            const QRect overlay = !marked ? overlays[i - 1]
                                  : move  ? overlays[i - 1].translated(arrow.change.topLeft())
                                          : Plus(overlays[i - 1], arrow.change);
            EXPECT_EQ(Overlay(i)->geometry(), overlay) << i;
        }
        EXPECT_EQ(UndoStack().UndoTop, std::min(undoTop + 1, UndoState::Slots - 1));
        EXPECT_FALSE(UndoStack().SuppressUndo);
        EXPECT_TRUE(Shared().FileChanged);
        EXPECT_EQ(Canvas().SelectedButtonIndex, 5);
        EXPECT_FALSE(Frame().isVisible());
        EXPECT_EQ(Canvas().SelectedCount, 3);
    }
}

TEST_F(NudgeTest, OneUndoTakesAWholeClickBack) {
    frmButtonsFromDVDSubEdit& window = OpenWithMarks();
    const QString before = TreeText();
    window.Command11->click();
    EXPECT_NE(TreeText(), before);
    UndoDo(*form);
    EXPECT_EQ(TreeText(), before);
}

TEST_F(NudgeTest, WithoutMarkedButtonsNothingChanges) {
    OpenMenu();
    Click(Element(10));
    Label1_Click(*form, 2);
    EmptyUndoStack(*form);
    Shared().FileChanged = false;
    const QString before = TreeText();
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    const bool frameShown = Frame().isVisibleTo(form.get());
    for (const Arrow& arrow : kArrows) (window.*arrow.command)->click();
    EXPECT_EQ(TreeText(), before);
    EXPECT_EQ(UndoStack().UndoTop, -1);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 2);
    EXPECT_EQ(Frame().isVisibleTo(form.get()), frameShown);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(NudgeTest, LeftAndTopGoBelowZeroButNoButtonGetsNarrowerThanOnePixel) {
    frmButtonsFromDVDSubEdit& window = OpenWithMarks();  // button 5 at left 0
    window.Command10->click();
    EXPECT_EQ(MenuRectangle(5).left(), -1);
    EXPECT_EQ(Value(ControlTag(*Label(5)).toInt() + 1, "left"), "-1");

    Label(5)->resize(1, 1);
    const QRect two = Label(2)->geometry();
    window.Command6->click();
    window.Command8->click();
    EXPECT_EQ(Label(5)->size(), QSize(1, 1));
    EXPECT_EQ(Label(2)->size(), two.size() - QSize(1, 1));
}
