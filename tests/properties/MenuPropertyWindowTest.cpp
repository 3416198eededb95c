// The menu property window on menu 10 ("Main", title; the comment " -> Menu Main
// (title)" before it; enter action 11, exit action 12; background track 5): its
// lines written into the menu, its comment and its track, and the action buttons.

#include "menus/ButtonsFixture.h"

#include "mainwindow/ProjectFile.h"
#include "project/ProjectTree.h"
#include "properties/frmPropMenu.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The helpers drive the window's own value widgets, so an edit takes the path a user's edit takes,
// while Comment and HasLeaf read the outcome from the tree nodes instead of from the window.
class MenuWindowTest : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        OpenMenu();
        // Lowered last, so that a raised flag later in a test comes from the edit under test and
        // not from opening the menu.
        Shared().FileChanged = false;
    }

    frmPropMenu& Window() const { return *form->frmPropMenu; }
    Properties& Lines() const { return *Window().Properties1; }
    // The item must be in the list: findText gives -1 for a missing one, and setCurrentIndex(-1)
    // would clear the selection instead of failing. Picking the item already shown does nothing,
    // as Qt signals only a change of index.
    void Choose(int line, const QString& item) const {
        QComboBox& list = *Lines().Combo1(line);
        list.setCurrentIndex(list.findText(item));
    }
    // The comment node before the menu: its text and its tag.
    static std::pair<QString, QString> Comment() {
        // The menu must have a sibling before it, since Previous() is used without a null check.
        const TreeNode* comment = Element(10)->Previous();
        return {comment->Text(), comment->Tag()};
    }
    // Builds the expected pair with one string in both places, so a single comparison proves that
    // the node's text and its tag were rewritten together.
    static std::pair<QString, QString> Comment(const QString& text) { return {text, text}; }
    static bool HasLeaf(int objectID, const QString& text) {
        // Looks at direct children only and compares the whole text, so blanks in a value count.
        for (const TreeNode* leaf = Element(objectID)->Child(); leaf; leaf = leaf->Next())
            if (leaf->Text() == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(MenuWindowTest, ChoosingATypeRewritesTheCommentAndTheAttribute) {
    Choose(6, "audio");
    EXPECT_EQ(Comment(), Comment(" -> Menu Main (audio)"));
    EXPECT_EQ(Value(10, "menuType"), "audio");
    EXPECT_TRUE(Shared().FileChanged);

    // The name is set to two blanks straight in the tree, and the next choice has to read it from
    // there. Trimmed it is empty, so the comment has one blank between "Menu" and the bracket, not
    // two.
    Project().UpdatePropertyInNode(Element(10), "menuName", "  ", false);
    Choose(6, "chapter");
    EXPECT_EQ(Comment(), Comment(" -> Menu (chapter)")) << "no blank for an empty name";
}

TEST_F(MenuWindowTest, TypingANameRewritesTheCommentAtEachKey) {
    QLineEdit& box = *Lines().Text1(7);
    // With everything selected, one Delete takes the name from "Main" to empty in a single change.
    box.selectAll();
    PressKey(&box, Qt::Key_Delete);
    EXPECT_EQ(Comment(), Comment(" -> Menu (title)"));
    Type(&box, "Ne");
    EXPECT_EQ(Comment(), Comment(" -> Menu Ne (title)"));
    EXPECT_EQ(Value(10, "menuName"), "Ne");
    // Three blanks count as no name for the comment, yet the leaf check below shows that the
    // attribute receives them untrimmed.
    box.setText("   ");
    EXPECT_EQ(Comment(), Comment(" -> Menu (title)"));
    EXPECT_TRUE(HasLeaf(10, "menuName =    ")) << "the attribute keeps the blanks";
}

TEST_F(MenuWindowTest, AMenuWithoutACommentBeforeItOnlyGetsItsAttribute) {
    Project().Tree().Remove(Element(10)->Previous());
    // Guards the test's premise: with another comment node in this place, the edits below would
    // not exercise the case of a menu without one.
    ASSERT_NE(Element(10)->Previous()->Image(), "comment") << "an attribute leaf of the language stands before it";
    Choose(6, "other");
    EXPECT_EQ(Value(10, "menuType"), "other");
    Lines().Text1(7)->setText("Start");
    EXPECT_EQ(Value(10, "menuName"), "Start");
}

TEST_F(MenuWindowTest, TheStartingButtonAndTheActionsAreWrittenAddingAMissingAttribute) {
    Project().UpdatePropertyInNode(Element(10), "startingMenuItemID", "<none>", false);
    ASSERT_EQ(Xml(10).count("startingMenuItemID"), 0);
    Choose(3, "30");
    EXPECT_EQ(Value(10, "startingMenuItemID"), "30");
    EXPECT_TRUE(Shared().FileChanged);
}

TEST_F(MenuWindowTest, FrameLinesWriteTheBackgroundVideoTrackAtEachKey) {
    Lines().Text1(8)->setText("1");
    // Each setText is a change of its own, so the track's startFrame goes to "1" and then to "12";
    // the last one must win.
    Lines().Text1(8)->setText("12");
    Lines().Text1(9)->setText("250");
    EXPECT_EQ(Value(5, "startFrame"), "12");
    EXPECT_EQ(Value(5, "endFrame"), "250");
    EXPECT_TRUE(Shared().FileChanged);

    Project().UpdatePropertyInNode(Element(10), "backgroundVideoID", "none", false);
    Shared().FileChanged = false;
    Lines().Text1(8)->setText("3");
    EXPECT_EQ(Value(5, "startFrame"), "12") << "no background track: nothing written";
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MenuWindowTest, MinusRemovesTheEnterActionWholeAndKeepsAnEmptyExitAction) {
    Window().cmdRemoveMenuAction->click();
    EXPECT_EQ(GetNodeByKey("k11"), nullptr);
    EXPECT_EQ(Xml(10).count("enterAction"), 0);
    EXPECT_EQ(Window().lstEnter->count(), 0);
    EXPECT_EQ(Lines().Combo1(4)->count(), 0);
    EXPECT_TRUE(Shared().FileChanged);

    Window().Command2->click();
    EXPECT_EQ(GetNodeByKey("k12"), nullptr);
    // Unlike enterAction, which disappears from the element, exitAction stays behind with an empty
    // value although its action node k12 is gone.
    EXPECT_EQ(Xml(10).count("exitAction=\"\""), 1) << "every menu carries an exit action";
    EXPECT_EQ(Window().lstExit->count(), 0);
    EXPECT_EQ(MenuLine(5), "");

    Shared().FileChanged = false;
    Window().Command2->click();  // an empty list
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MenuWindowTest, WithTheMenusElementGoneNothingIsWritten) {
    // Menu 10 stays in the tree, but the current menu's number now names no element, so every edit
    // below has to end without a write.
    Canvas().CurrentMenuID = 99;
    const QString tree = TreeToXmlString(Project().Tree().Item(1));
    Choose(6, "audio");
    Lines().Text1(7)->setText("x");
    // Called as a method, not through click(), so it runs even if the button is disabled. The
    // enter list must still hold its one entry afterwards.
    Window().cmdRemoveMenuAction_Click();
    EXPECT_EQ(TreeToXmlString(Project().Tree().Item(1)), tree);
    EXPECT_EQ(Window().lstEnter->count(), 1);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MenuWindowTest, DoubleClickingATrackLineSelectsTheTrack) {
    // Selecting the menu first makes sure that the track's selection comes from the double click.
    Project().Tree().SetSelectedItem(Element(10));
    DoubleClick(Lines().Label1(1), {5, 5});
    EXPECT_TRUE(Element(5)->Selected());
    EXPECT_TRUE(Element(5)->Expanded());

    // The selection has moved to the track, so it is put back; otherwise the check that menu 10
    // stays selected could not hold.
    Project().Tree().SetSelectedItem(Element(10));
    DoubleClick(Lines().Label1(3), {5, 5});
    EXPECT_TRUE(Element(10)->Selected()) << "line 3 names no track";
}

TEST_F(MenuWindowTest, PlusOpensTheEditorOnTheEnterOrTheExitAction) {
    QStringList captions;
    for (QPushButton* plus : {Window().cmdAddMenuAction, Window().Command1}) {
        // The expectation is registered before the click because the editor opens during it. The
        // handler notes the title and rejects the editor, so no action list is edited.
        Dialogs().ExpectWindow("Form2", [&captions](QDialog& editor) {
            captions << editor.windowTitle();
            editor.reject();
        });
        plus->click();
    }
    EXPECT_EQ(captions, QStringList({"Edit Enter Action list for menu 10", "Edit Exit Action list for menu 10"}));
}

TEST_F(MenuWindowTest, NamesWithMarkupCharactersAreSavedAndReopenedUnchanged) {
    // The name mixes both kinds of quotes, angle brackets, an ampersand and a double hyphen. XML
    // forbids "--" inside a comment, so the attribute must come back exactly while the comment is
    // compared by its beginning only.
    const QString name = R"(Tom's "best" <menu> & a--b)";
    Lines().Text1(7)->setText(name);
    ASSERT_TRUE(SaveFile(*form, false, false, {}));
    // Opens the menu again from the file just saved, so the values below have been through writing
    // and parsing.
    OpenMenu(ReadTestFile(Shared().ProjectPath));
    EXPECT_EQ(Value(10, "menuName"), name);
    EXPECT_EQ(MenuLine(7), name);
    EXPECT_TRUE(Element(10)->Previous()->Text().startsWith(" -> Menu Tom's")) << "the comment is read back";
}

TEST_F(MenuWindowTest, TheActionButtonsCoverNoLabel) {
    frmPropMenu& window = Window();
    const QList<std::pair<QLabel*, QList<QPushButton*>>> rows = {
        {window.Label1, {window.cmdAddMenuAction, window.cmdRemoveMenuAction}},
        {window.Label2, {window.Command1, window.Command2}}};
    for (const auto& [label, buttons] : rows) {
        // Measures the drawn text, not the label's full width, starting at the label's left edge.
        // A button may therefore lie over the empty rest of a label but not over its words.
        const QRect text(label->pos(), QSize(label->fontMetrics().horizontalAdvance(label->text()), label->height()));
        EXPECT_TRUE(label->geometry().contains(text)) << label->text().toStdString();
        for (const QPushButton* button : buttons)
            EXPECT_FALSE(button->geometry().intersects(text))
                << label->text().toStdString() << " under its " << button->text().toStdString();
    }
    for (const QListWidget* list : {window.lstEnter, window.lstExit})
        EXPECT_GE(list->x(), window.Picture3->geometry().right()) << "a list beside the buttons, not under them";
    // Standing beside the buttons must not squeeze the list away to nothing.
    EXPECT_GE(window.lstEnter->width(), 10);
    window.SetPinned(true);
    window.resize(window.width(), window.ActiveHeight);
    SaveWindowPicture(window, "MenuPropertyWindow_actions");
}
