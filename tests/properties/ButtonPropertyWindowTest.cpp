// The button property window on the menu of three buttons (20, 30, 40): its
// lines written into the project, the rectangle lines moving the canvas button,
// link mode, and the action buttons.

#include "canvas/CanvasFixture.h"

#include "canvas/Undo.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/frmProp.h"
#include "support/TestInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Colours here are plain integers with red in the lowest byte: blue is 255 * 65536 = 16711680,
// while the red checked for selectAction is 255.
constexpr int32_t kBlue = 16711680;

// Each test starts with the first button (objectID 20) selected and its values in the window.
// Tests change a line through its widget or call a handler directly, then check the same change in
// the canvas label, the project tree, the undo stack and the FileChanged flag.
class ButtonWindowTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenMenu();
        Label1_Click(*form, 1);  // button 20
        ASSERT_EQ(Canvas().SelectedButtonIndex, 1);
        // Cleared last, so that a flag found set in a test comes from the step under test and not
        // from opening the menu or selecting the button.
        Shared().FileChanged = false;
    }

    frmProp& Window() const { return *form->frmProp; }
    Properties& Lines() const { return *Window().Properties1; }
    // The user picks an item of a list line.
    void Choose(int line, const QString& item) const {
        QComboBox& list = *Lines().Combo1(line);
        // An item the list lacks gives index -1, which clears the choice. Choosing the item
        // already current emits no change signal, so a test has to pick a different one.
        list.setCurrentIndex(list.findText(item));
    }
    // The user empties a text line and types into it.
    void TypeInto(int line, const QString& text) const {
        QLineEdit& box = *Lines().Text1(line);
        box.selectAll();
        PressKey(&box, Qt::Key_Delete);
        // Takes digits and minus only: '5' becomes Key_0 + 5, which is Key_5. Each character is a
        // key press of its own, so the line reports a change after every one.
        for (QChar c : text) PressKey(&box, c == '-' ? Qt::Key_Minus : Qt::Key_0 + (c.unicode() - '0'), QString(c));
    }
    void ClickName(int line) const { ::Click(Lines().Label1(line), {5, 5}); }
    QList<int32_t> NavigationColours() const {
        QList<int32_t> colours;
        for (int line = 3; line <= 6; ++line) colours << Lines().LabelForeColor(line);
        return colours;
    }
    // Tests compare two readings of this, so what the stack held before the step does not matter.
    static int Snapshots() { return UndoStack().UndoTop + 1; }
};

}  // namespace

TEST_F(ButtonWindowTest, ChoosingTheSelectActionSelectsItInTheTreeAndWritesIt) {
    // Another element is selected first, so that finding 24 selected must come from the choice.
    Project().Tree().SetSelectedItem(Element(10));
    Choose(2, "24");
    EXPECT_EQ(Value(20, "selectAction"), "24");
    EXPECT_TRUE(Element(24)->Selected());
    EXPECT_TRUE(Element(24)->Expanded());
    EXPECT_EQ(Lines().TextToolTip(2), "ButtonTransitionAction ") << "each element name followed by a blank";
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(ButtonWindowTest, ChoosingANeighbourWritesTheDirectionAddingAMissingAttribute) {
    struct Case {
        int line;
        const char* button;
        const char* attribute;
    };
    for (const Case& c : {Case{4, "40", "downAction"}, Case{6, "40", "rightAction"}, Case{3, "30", "upAction"}}) {
        // Reset for every case, since a flag left set by the case before would hide a write that
        // fails to set it.
        Shared().FileChanged = false;
        Choose(c.line, c.button);
        EXPECT_EQ(Value(20, c.attribute), c.button) << c.attribute;
        EXPECT_TRUE(Shared().FileChanged) << c.attribute;
    }
    // Making 30 the upAction of 20 does not write the opposite link into 30.
    EXPECT_EQ(Value(30, "downAction"), "") << "only the selected button";
}

TEST_F(ButtonWindowTest, TypingTheLeftMovesTheButtonAtEachKeyWithASnapshotEach) {
    const int before = Snapshots();
    TypeInto(7, "150");
    EXPECT_EQ(Label(1)->geometry(), QRect(150, 20, 100, 40));
    EXPECT_EQ(Rectangle(21), QRect(150, 20, 100, 40)) << "written into the MenuRectangle";
    // Typing 150 passes through the empty line, 1, 15 and 150, and each of these four states takes
    // a snapshot.
    EXPECT_EQ(Snapshots() - before, 4) << "the emptied line and three keys";
    EXPECT_EQ(ButtonLine(7), "150");
    EXPECT_EQ(Lines().Text1(7)->cursorPosition(), 3) << "typing goes on where it was";
    EXPECT_EQ(form->ResizeBorder1->ToControl(), Label(1));
    EXPECT_EQ(form->ResizeBorder1->geometry().center(), Label(1)->geometry().center()) << "the frame follows";
    EXPECT_TRUE(Shared().FileChanged);

    TypeInto(8, "5");
    EXPECT_EQ(Label(1)->pos(), QPoint(150, 5));
}

TEST_F(ButtonWindowTest, SizeLinesRefuseANegativeSizeAndTakeZeroForNoNumber) {
    Lines().Text1(9)->setText("-5");
    EXPECT_EQ(Label(1)->size(), QSize(100, 40)) << "the button keeps its size";
    EXPECT_EQ(Rectangle(21).width(), 100);
    EXPECT_EQ(ButtonLine(9), "-5") << "the line keeps the typed text";

    // Counted from after the refused -5, so the single snapshot belongs to the text that is not a
    // number.
    const int before = Snapshots();
    Lines().Text1(10)->setText("abc");  // not a number
    EXPECT_EQ(Label(1)->height(), 0);
    EXPECT_EQ(Rectangle(21).height(), 0);
    EXPECT_EQ(Snapshots() - before, 1);

    Lines().Text1(9)->setText("1 2 0");  // blanks anywhere are passed over
    EXPECT_EQ(Label(1)->width(), 120);
}

TEST_F(ButtonWindowTest, ThePasteSizeCommandsCallsAreTwoChangesWithTwoSnapshots) {
    const int before = Snapshots();
    Label(1)->resize(70, 30);  // what the command does first
    Lines().SetCaption(9, 2, "70");
    // Both lines hold their new values before either handler call, and filling them adds no
    // snapshot: the total of two is one for each call.
    Lines().SetCaption(10, 2, "30");
    QString old;
    bool restore = false;
    Window().Properties1_ValueChanged(9, old, restore);
    Window().Properties1_ValueChanged(10, old, restore);
    EXPECT_EQ(Label(1)->size(), QSize(70, 30));
    EXPECT_EQ(Rectangle(21), QRect(10, 20, 70, 30));
    EXPECT_EQ(Snapshots() - before, 2);
}

TEST_F(ButtonWindowTest, ClickingANavigationNameSwitchesLinkMode) {
    const QList<int32_t> none = {0, 0, 0, 0};
    ClickName(3);
    EXPECT_EQ(NavigationColours(), QList<int32_t>({kBlue, 0, 0, 0}));
    EXPECT_TRUE(Canvas().PickButtonMode);
    ClickName(5);
    EXPECT_EQ(NavigationColours(), QList<int32_t>({0, 0, kBlue, 0})) << "the mark moves";
    ClickName(5);
    EXPECT_EQ(NavigationColours(), none);
    EXPECT_FALSE(Canvas().PickButtonMode);
    // Neither the action line nor the left line is a navigation line, so a click on its name must
    // not start link mode.
    for (int line : {2, 7}) {
        ClickName(line);
        EXPECT_EQ(NavigationColours(), none) << line;
        EXPECT_FALSE(Canvas().PickButtonMode) << line;
    }
    EXPECT_EQ(Lines().LabelForeColor(2), 255) << "selectAction stays red";

    // Link mode as the canvas goes on with it: up takes 30, then down waits.
    ClickName(3);
    Label1_Click(*form, 2);
    EXPECT_EQ(Value(20, "upAction"), "30");
    EXPECT_EQ(NavigationColours(), QList<int32_t>({0, kBlue, 0, 0}));
}

TEST_F(ButtonWindowTest, DoubleClickingANameSelectsTheActionOfLineTwoOnly) {
    Project().Tree().SetSelectedItem(Element(10));
    DoubleClick(Lines().Label1(3), {5, 5});
    // A double click delivers a plain click first. Were link mode switched by both, it would be
    // off again here.
    EXPECT_TRUE(Canvas().PickButtonMode) << "switched once, by the click before";
    EXPECT_TRUE(Element(10)->Selected());

    Lines().SetCaption(2, 2, "24");
    DoubleClick(Lines().Label1(2), {5, 5});
    EXPECT_TRUE(Element(24)->Selected());
    EXPECT_TRUE(Element(24)->Expanded());

    Project().Tree().SetSelectedItem(Element(10));
    // The list must contain 99 before the line can show it.
    Lines().AddItemsInCombo(2, QStringList{"99"});
    Lines().SetCaption(2, 2, "99");  // names no element
    DoubleClick(Lines().Label1(2), {5, 5});
    EXPECT_TRUE(Element(10)->Selected()) << "the selection stays";
}

TEST_F(ButtonWindowTest, MinusRemovesTheActionAndEmptiesTheReference) {
    Project().UpdatePropertyInNode(Element(20), "selectAction", "24", false);
    // The attribute was written straight into the project, so the window is filled again to list
    // the action.
    AddPropertiesButton(*form, 1, true);
    ASSERT_EQ(Window().lstButtonActions->count(), 1);
    Window().cmdRemoveButtonAction->click();
    EXPECT_EQ(GetNodeByKey("k24"), nullptr);
    EXPECT_EQ(Project().GetPropertyInNode(Element(20), "selectAction"), "");
    // An empty value alone would not tell an emptied attribute from a removed one, hence the
    // count.
    EXPECT_EQ(Xml(20).count("selectAction"), 1) << "the attribute stays, empty";
    EXPECT_EQ(Window().lstButtonActions->count(), 0);
    EXPECT_TRUE(Shared().FileChanged);

    Shared().FileChanged = false;
    Window().cmdRemoveButtonAction->click();  // nothing left to remove
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(ButtonWindowTest, MinusWithTheActionGoneStillClearsTheReferenceAndTheList) {
    Project().UpdatePropertyInNode(Element(20), "selectAction", "24", false);
    AddPropertiesButton(*form, 1, true);
    // Removed after the window was filled, so the list still shows an action whose element no
    // longer exists.
    Project().Tree().Remove(Element(24));
    Window().cmdRemoveButtonAction_Click(*form);
    EXPECT_EQ(Project().GetPropertyInNode(Element(20), "selectAction"), "");
    EXPECT_EQ(Window().lstButtonActions->count(), 0);
}

TEST_F(ButtonWindowTest, WithTheButtonsElementGoneTheLinesWriteNothing) {
    Project().Tree().Remove(Element(20));
    const QString tree = TreeToXmlString(Project().Tree().Item(1));
    Choose(4, "40");
    // Gives the minus button a row to work on, so that the unchanged tree is not merely the result
    // of an empty list.
    Window().lstButtonActions->addItem("24");
    Window().cmdRemoveButtonAction_Click(*form);
    EXPECT_EQ(TreeToXmlString(Project().Tree().Item(1)), tree);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(ButtonWindowTest, PlusOpensTheActionEditorOnlyWithAButtonSelected) {
    Dialogs().ExpectWindow("Form2", [](QDialog& editor) { editor.reject(); });
    Window().cmdAddButtonAction->click();
    Dialogs().VerifyAllShown();

    // Indexes of buttons start at 1, so 0 means that none is selected.
    Canvas().SelectedButtonIndex = 0;
    Window().cmdAddButtonAction_Click(*form);  // no editor expected
}
