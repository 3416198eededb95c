// The action-list editor opened on a canvas button's or the canvas menu's action
// list, as the property windows' "+" open it, and what its Ok writes back.

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "menus/ActionEditorFixture.h"
#include "menus/ActionListLauncher.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/Properties.h"

#include <functional>
#include <QApplication>
#include <QKeyEvent>

namespace {

// What the editor showed when it opened.
struct Opened {
    bool shown = false;
    QString caption;
    QStringList rows;
    int type = -1;
    QString selectedButton;
    // The editor's ActionFor is 1 for a button's list and 0 for a menu's; -1 remains if the editor
    // did not open.
    int actionFor = -1;
};

class LauncherTest : public ActionEditorTest {
protected:
    // Opens the editor on list; act works in it as the user would.
    Opened Launch(QListWidget& list, bool isButton, const QString& word, const std::function<void(Form2&)>& act) {
        Opened opened;
        // The window has to be scripted before ShowActionListEditor, which runs this code while
        // the editor is open. The snapshot is taken before act changes anything, so it holds what
        // the user sees first. Capturing by reference works because the script runs before Launch
        // returns.
        Dialogs().ExpectWindow("Form2", [&](QDialog& window) {
            auto& editor = static_cast<Form2&>(window);
            opened = {true,
                      editor.windowTitle(),
                      RowTexts(*editor.lstActions),
                      editor.List1->currentRow(),
                      editor.lstButtons->SelectedItem() ? editor.lstButtons->SelectedItem()->text(0) : QString(),
                      editor.ActionFor};
            act(editor);
        });
        ShowActionListEditor(*form, list, isButton, word);
        return opened;
    }

    // Canvas indexes count from 1 in the menu's button order: 1 is button 20 and 2 is button 30.
    void SelectButton(int index) { Label1_Click(*form, static_cast<int16_t>(index)); }
    QListWidget& ButtonList() const { return *form->frmProp->lstButtonActions; }
    QListWidget& EnterList() const { return *form->frmPropMenu->lstEnter; }
    QListWidget& ExitList() const { return *form->frmPropMenu->lstExit; }
    enum class Which { Button, Enter, Exit };
    QListWidget& List(Which which) const {
        return which == Which::Button ? ButtonList() : which == Which::Enter ? EnterList() : ExitList();
    }

    static QStringList Items(const QListWidget& list) {
        QStringList items;
        for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
        return items;
    }
    // An attribute's leaf text, or "<missing>".
    static QString Reference(int objectID, const char* name) {
        // Leaves read "name = value" and are found by how they start. An attribute that is present
        // but empty gives "selectAction = ", which the cases below tell apart from "<missing>".
        // The element itself must exist.
        for (TreeNode* child = Element(objectID)->Child(); child; child = child->Next())
            if (child->Text().startsWith(name)) return child->Text();
        return "<missing>";
    }
    // The element's XML, or "<gone>".
    QString XmlOrGone(int objectID) const { return Element(objectID) ? Xml(objectID) : "<gone>"; }
};

// Button 20's action list as the project holds it.
const QString kAction24 = R"(<Action objectID="24"><ButtonTransitionAction objectID="25" buttonMenuID="30"/></Action>)";

void Ok(Form2& editor) { editor.Command3->click(); }

// Ok while a listed button still counts as picked: the question, answered No.
void OkAddingNothing(Form2& editor) {
    // Scripted ahead of the click, because the question comes up during it. No keeps the picked
    // button out of the list.
    Dialogs().ExpectMessage("Add changes to list ofActions?", vbNo);
    Ok(editor);
}

void DeleteAllRows(Form2& editor) {
    // Row 1 is deleted again and again, since the rows below it move up. The loop ends because a
    // click on Command2 removes the selected row.
    while (editor.lstActions->ItemCount() > 0) {
        editor.lstActions->setCurrentItem(editor.lstActions->Item(1));
        editor.Command2->click();
    }
}

}  // namespace

TEST_F(LauncherTest, ANewButtonListBecomesTheButtonsActionAndSelectAction) {
    SelectButton(2);  // button 30, without actions
    ASSERT_TRUE(Items(ButtonList()).isEmpty());
    const Opened opened = Launch(ButtonList(), true, "", [&](Form2& editor) {
        // The menus are listed as 10, 50 and 60, so row 3 is menu 60. PickTitle must come before
        // the chapter is added, because it fills lstChapters.
        AddAction(4, editor.lstMenus, 3);  // to menu 60
        PickTitle(1);
        AddAction(2, editor.lstChapters, 4);  // chapter 73
        Ok(editor);
    });
    EXPECT_EQ(opened.caption, "Add Action List") << "a new list keeps the editor's caption";
    EXPECT_TRUE(opened.rows.isEmpty());
    EXPECT_EQ(opened.actionFor, 1);
    // New elements are numbered from the project's NextObjectID, 95: first the Action, then its
    // actions in row order.
    EXPECT_EQ(Xml(95), R"(<Action objectID="95"><MenuTransitionAction objectID="96" menuID="60"/>)"
                       R"(<PlayAction objectID="97" titleID="4" mediaObjectID="73"/></Action>)");
    EXPECT_EQ(Element(95)->Parent(), Element(30));
    EXPECT_EQ(Reference(30, "selectAction"), "selectAction = 95");
    EXPECT_EQ(Items(ButtonList()), QStringList({"95"}));
    EXPECT_EQ(form->frmProp->Properties1->Caption(2, 2), "95");
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_TRUE(Editor().lstActions->ItemCount() == 0) << "the editor was unloaded; a fresh one is empty";
}

TEST_F(LauncherTest, OkWritesTheListBackTheWayItWasLeft) {
    // Which list is opened, what the editor shows, and where the list is referenced from.
    struct Opening {
        int button;  // canvas index to select; 0 for a menu list
        const char* word;
        // Kept as a Which and turned into a list widget once the case has opened its project and
        // selected the owner.
        Which list;
        const char* caption;
        QStringList rows;  // when the editor opened
        int owner;
        const char* attribute;
        int action;
    };
    const Opening button20{
        1, "", Which::Button, "Edit Action list for button 20", {"ButtonTransitionAction|30|"}, 20, "selectAction", 24};
    // Action 15 holds three elements but shows two rows, because the element "Jump" gets none.
    const Opening menuEnter{0,
                            "Enter",
                            Which::Enter,
                            "Edit Enter Action list for menu 10",
                            {"ButtonTransitionAction|30|", "PlayAction|4|70"},
                            10,
                            "enterAction",
                            15};
    const Opening menuExit{
        0,  "Exit",       Which::Exit, "Edit Exit Action list for menu 10", {"MenuTransitionAction|10|"},
        10, "exitAction", 16};
    struct Case {
        const char* what;
        const Opening& opening;
        std::function<void(Form2&)> act;
        QString reference;  // the attribute's leaf afterwards
        QString actionXml;  // the action list afterwards
        QStringList items;  // the property window's list afterwards
        bool changed;
    };
    // Ok reuses the objectIDs in place: in the enter list the play action moves up to 18, which
    // "Jump" had, and 19 goes. That counts as a change although no row was touched. Emptying a
    // list removes its Action; selectAction and exitAction then stay as empty attributes, while
    // enterAction disappears.
    const Case cases[] = {
        {"a button's list rewritten",
         button20,
         [this](Form2& e) {
             PickTitle(1);
             // Row 2 of the title's tracks is the audio track 01wb, so kind 1 is written as an
             // AudioSelectAction with the first free number, 95.
             AddAction(1, e.lstTracks, 2);
             Ok(e);
         },
         "selectAction = 24",
         R"(<Action objectID="24"><ButtonTransitionAction objectID="25" buttonMenuID="30"/>)"
         R"(<AudioSelectAction objectID="95" titleID="4" trackID="01wb"/></Action>)",
         {"24"},
         true},
        {"a button's list left as it was", button20, OkAddingNothing, "selectAction = 24", kAction24, {"24"}, false},
        {"a button's list emptied",
         button20,
         [](Form2& e) {
             DeleteAllRows(e);
             OkAddingNothing(e);
         },
         "selectAction = ",
         "<gone>",
         {},
         true},
        {"the enter list with an element of another name",
         menuEnter,
         OkAddingNothing,
         "enterAction = 15",
         R"(<Action objectID="15"><ButtonTransitionAction objectID="17" buttonMenuID="30"/>)"
         R"(<PlayAction objectID="18" titleID="4" mediaObjectID="70"/></Action>)",
         {"15"},
         true},
        {"the enter list emptied",
         menuEnter,
         [](Form2& e) {
             DeleteAllRows(e);
             OkAddingNothing(e);
         },
         "<missing>",
         "<gone>",
         {},
         true},
        {"the exit list emptied",
         menuExit,
         [](Form2& e) {
             DeleteAllRows(e);
             // A plain Ok is enough here: the list held a transition to a menu, so no listed
             // button counts as picked and no question comes.
             Ok(e);
         },
         "exitAction = ",
         "<gone>",
         {},
         true},
        {"Cancel after changing rows",
         button20,
         [](Form2& e) {
             e.Command2->click();
             e.Command4->click();
         },
         "selectAction = 24",
         kAction24,
         {"24"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Opening& o = c.opening;
        Shared().FileChanged = false;  // the last case's project goes without a question
        // Opening the project afresh brings back its action lists and NextObjectID 95, and menu 10
        // has to be put on the canvas again.
        OpenProject(ActionEditorProject());
        Click(Element(10));
        if (o.button) SelectButton(o.button);
        QListWidget& list = List(o.list);
        const Opened opened = Launch(list, o.button > 0, o.word, c.act);
        EXPECT_EQ(opened.caption, o.caption);
        EXPECT_EQ(opened.rows, o.rows);
        EXPECT_EQ(Reference(o.owner, o.attribute), c.reference);
        EXPECT_EQ(XmlOrGone(o.action), c.actionXml);
        EXPECT_EQ(Items(list), c.items);
        EXPECT_EQ(Shared().FileChanged, c.changed);
        // A 95 in the expected XML means that one new element was made, so the next number is 96.
        // The other cases get by with the numbers already in use.
        EXPECT_EQ(Project().NextObjectID, c.actionXml.contains("95") ? 96 : 95);
        Dialogs().VerifyAllShown();
    }
}

TEST_F(LauncherTest, TheFirstRowIsLoadedIntoTheEditorWhenItOpens) {
    SelectButton(1);
    const Opened opened = Launch(ButtonList(), true, "", OkAddingNothing);
    // Kind 5 is the button transition, and its target is selected in lstButtons. That selection is
    // why a plain Ok brings up the question.
    EXPECT_EQ(opened.type, 5);
    EXPECT_EQ(opened.selectedButton, "30");
    EXPECT_EQ(ButtonList().currentRow(), 0) << "the list's item is selected";
}

TEST_F(LauncherTest, ANewEnterListOfAMenuWithoutOne) {
    // Menu 50 has no enterAction at all, so Ok has to create both the Action and the attribute.
    // The word "Enter" tells which of the menu's two lists is meant.
    Click(Element(50));
    ASSERT_EQ(EnterList().count(), 0);
    const Opened opened = Launch(EnterList(), false, "Enter", [&](Form2& editor) {
        AddAction(4, editor.lstMenus, 1);
        Ok(editor);
    });
    EXPECT_EQ(opened.caption, "Add Action List");
    EXPECT_EQ(opened.actionFor, 0);
    EXPECT_EQ(Xml(95), R"(<Action objectID="95"><MenuTransitionAction objectID="96" menuID="10"/></Action>)");
    EXPECT_EQ(Element(95)->Parent(), Element(50));
    EXPECT_EQ(Reference(50, "enterAction"), "enterAction = 95");
    EXPECT_EQ(Items(EnterList()), QStringList({"95"}));
    EXPECT_EQ(form->frmPropMenu->Properties1->Caption(4, 2), "95");
}

TEST_F(LauncherTest, EscClosesTheEditorAndWritesNothing) {
    SelectButton(1);
    const QString before = Xml(10);
    Launch(ButtonList(), true, "", [](Form2& editor) {
        editor.Command2->click();
        // The key goes to the list inside the editor, not to the window, as it would with the
        // focus in the list. sendEvent delivers it at once, before the script ends.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor.lstActions, &escape);
    });
    EXPECT_EQ(Xml(10), before);
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(LauncherTest, WithoutAnOwnerOrWithAStaleItemTheEditorDoesNotOpen) {
    Canvas().SelectedButtonIndex = 0;
    ShowActionListEditor(*form, ButtonList(), true, "");  // no selected canvas button

    // Selecting the button fills its list with the item "24", which the next line needs in order
    // to overwrite it.
    SelectButton(1);
    ButtonList().item(0)->setText("777");  // names no element
    ShowActionListEditor(*form, ButtonList(), true, "");

    Canvas().CurrentMenuID = 999;  // a canvas menu that is gone
    ShowActionListEditor(*form, EnterList(), false, "Enter");
    EXPECT_FALSE(Shared().FileChanged);
    // No window is scripted in this test, so the empty Shown() is what tells that none of the
    // three calls opened the editor or showed a message.
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
}
