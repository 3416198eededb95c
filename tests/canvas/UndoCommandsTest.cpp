// Every command that takes an undo snapshot, each undone in one step: the saved
// project after the command and one Undo is the saved project before it, byte
// for byte, and the main window shows what the tree selects as a click on it would.

#include "canvas/AlignSize.h"
#include "canvas/CopyPaste.h"
#include "CanvasFixture.h"
#include "divxbuild/frmNewMenu.h"
#include "mainwindow/ProjectChecks.h"
#include "menus/MenuTemplates.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/GeneratedOverlays.h"
#include "overlays/OverlayWidthAndPosition.h"
#include "support/MainWindowPanes.h"

#include <functional>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class UndoCommandsTest : public CanvasTest {
protected:
    static QString Saved(const QString& name) {
        const QString path = TestProgramFolder() + "/" + name;
        SaveTreeToXmlFile(Project().Tree(), path, true);
        return QString::fromUtf8(ReadTestFile(path));
    }

    // TwoMenusProject with a menu of a second language, every action the project
    // check asks for, and its background in the program folder: a project the
    // check finds nothing in.
    static QByteArray CheckedProject() {
        MakeVideo("menus/menu1.avi");
        QByteArray xml = TwoMenusProject();
        xml.replace(R"(selectAction="")", R"(selectAction="24")")
            .replace(R"(objectID="51" overlayID="none")", R"(objectID="51" overlayID="none" selectAction="24")")
            .replace(R"(menuName="Second")", R"(menuName="Second" exitAction="12")")
            .replace("</LanguageMenus>",
                     R"(</LanguageMenus><LanguageMenus objectID="60" languageCode="de" startingMenuID="61")"
                     R"( rootMenuID="none"><DivXMediaMenu objectID="61" backgroundVideoID="5")"
                     R"( backgroundAudioID="none" menuType="title" menuName="Dritte" exitAction="12"/>)"
                     R"(</LanguageMenus>)");
        return xml;
    }

    // The Insert command of the Tools menu with a template of two linked buttons,
    // a menu of its own on a video of the program folder when makesMenu.
    void InsertTemplate(bool makesMenu) {
        const QString menu = makesMenu ? R"( menuType="other" startFrame="0" endFrame="5" backgroundVideoID=")" +
                                             MakeVideo("menus/template.avi") + '"'
                                       : QString();
        const QString path = WriteProgramFile(
            "template.xml",
            (R"(<!-- a note --><DivXMediaMenu menuName="T")" + menu + ">" +
             R"(<ButtonMenu objectID="1" rightAction="2"><MenuRectangle left="5" top="5" width="40" height="20"/>)"
             R"(</ButtonMenu><ButtonMenu objectID="2" leftAction="1">)"
             R"(<MenuRectangle left="60" top="5" width="40" height="20"/></ButtonMenu></DivXMediaMenu>)")
                .toUtf8());
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        Dialogs().Expect(DialogKind::OpenFile, "", answer);
        form->Item("mnuInsertTemplate")->trigger();
    }

    // A drag of button i to a point of the page, released there.
    void DragTo(int i, QPointF page) {
        StartDrag(i, {5, 5});
        MoveTo(page);
        Release();
    }

    // Opens project on its menu 10 with one undo step of it, a drag; the project
    // as saved before the drag.
    QString OpenWithADrag(const QByteArray& project) {
        ResetUndo();
        Shared().FileChanged = false;
        OpenMenu(project);
        const QString before = Saved("before.xml");
        DragTo(1, {60, 80});
        return before;
    }

    // The Add Menu command with a video of the program folder as the background,
    // into the language of that entry of the dialog's list.
    void AddMenuByHand(const QString& name, int language = 0) {
        const QString video = MakeVideo("menus/" + name + ".avi");
        Dialogs().ExpectWindow("frmNewMenu", [&](QDialog& window) {
            auto& dialog = static_cast<frmNewMenu&>(window);
            dialog.Combo2->setCurrentIndex(language);
            dialog.LoadMovieForMenu(video);
            dialog.Text1->setText(name);
            dialog.cmdOK->click();
        });
        form->Item("mnuAddMenu")->trigger();
    }
};

}  // namespace

TEST_F(UndoCommandsTest, EveryCommandIsUndoneToTheSameSavedProject) {
    struct Case {
        const char* name;
        std::function<void()> command;
        bool onlyMenu = false;  // the project without menu 50
    };
    const Case cases[] = {
        {"remove button", [&] { Label1_Click(*form, 2), form->DeleteButton(); }},
        {"remove multi-selection",
         [&] {
             MultiSelect({1, 3}, 2), form->DeleteButton();
         }},
        {"remove menu", [&] { form->mnuRemoveMenu_Click(); }},
        {"remove the only menu", [&] { form->mnuRemoveMenu_Click(); }, true},
        {"add button", [&] { AddButton(200, 100, 50, 30); }},
        {"paste buttons",
         [&] {
             MultiSelect({1, 3}, 2);
             mnuCopyButtons_Click(*form);
             mnuPasteButtons_Click(*form);
         }},
        {"paste a button into another menu",
         [&] {
             Label1_Click(*form, 3);
             mnuCopyButtons_Click(*form);
             Click(Element(50));
             mnuPasteButtons_Click(*form);
         }},
        {"drag",
         [&] {
             StartDrag(1, {5, 5});
             MoveTo({60, 80});
             Release();
         }},
        {"drag a multi-selection",
         [&] {
             MultiSelect({1, 3}, 2);
             StartDrag(2, {5, 5});
             MoveTo({140, 90});
             Release();
         }},
        {"arrow key", [&] { Label1_Click(*form, 1), Frame().HandleKeyDown(40, 0); }},
        {"grip", [&] { Label1_Click(*form, 1), DragGrip(4, 10, 5); }},
        {"align",
         [&] {
             MultiSelect({1, 3}, 2), DoAlign(*form, 1);
         }},
        {"same size", [&] { MultiSelect({3}, 1), DoSameSize(*form, 3); }},
        {"paste size",
         [&] {
             Label1_Click(*form, 1);
             mnuCopySize_Click(*form);
             Label1_Click(*form, 3);
             mnuPasteSize_Click(*form);
         }},
        {"position line",
         [&] {
             Label1_Click(*form, 1);
             form->frmProp->Properties1->SetCaption(7, 2, "55");
             QString old = "10";
             bool restore = false;
             form->frmProp->Properties1_ValueChanged(7, old, restore);
         }},
        {"overlay moved with the frame",
         [&] {
             Shape1_MouseDown(*form, 1, 1, 0, 0, 0);
             DragGrip(8, 4, 3);
         }},
        {"generated overlay",
         [&] { Label1_Click(*form, 3), SetSpecialOverlay(*form, "Rect", form->Item("mnuOverlayRect"), {}); }},
        {"text overlay",
         [&] { Label1_Click(*form, 1), SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), "Menu"); }},
        {"overlay bitmap",
         [&] {
             AddOverlayFile("star");
             Label1_Click(*form, 1);
             SetThisOverlay(*form, "star.bmp");
         }},
        {"line width", [&] { Label1_Click(*form, 3), mnuOverlayWidthValue_Click(*form, 5); }},
        {"reset overlay position", [&] { Label1_Click(*form, 1), ResetOverlayPos(*form); }},
        {"insert a template", [&] { InsertTemplate(true); }},
        {"insert a template of buttons only", [&] { InsertTemplate(false); }},
    };
    // What the tree has selected when the command runs: the canvas menu, as its
    // click left it; nothing; or the LanguageMenus of another language.
    struct Selection {
        const char* name;
        int objectID;  // 0: nothing
    };
    for (const Selection selection :
         {Selection{"the canvas menu", 10}, Selection{"nothing", 0}, Selection{"another language", 60}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + selection.name + " selected");
            ResetUndo();
            Shared().FileChanged = false;
            QByteArray project = c.onlyMenu ? ButtonsProject() : TwoMenusProject();
            // A comment read from inside the menu, which undo keeps too.
            project.replace(R"(<Action objectID="11">)", R"(<!-- by hand --><Action objectID="11">)")
                .replace("</RidUZazadOdorezi>", R"(<LanguageMenus objectID="60" languageCode="de")"
                                                R"( startingMenuID="none" rootMenuID="none"/></RidUZazadOdorezi>)");
            OpenMenu(project);
            Project().Tree().SetSelectedItem(selection.objectID ? Element(selection.objectID) : nullptr);
            const QString before = Saved("before.xml");
            c.command();
            ASSERT_NE(Saved("changed.xml"), before) << "the command changes the project";
            EXPECT_EQ(UndoStack().UndoTop, 0) << "one undo step";
            UndoDo(*form);
            EXPECT_EQ(Saved("undone.xml"), before);
            if (selection.objectID) ExpectThePanesOfAClickOnTheSelection(*form);
        }
}

// One undo step of menu 10, then menus added and deleted by hand: no Ctrl+Z
// leaves a menu without its background tracks or a track naming a menu that is
// gone (the project check, which the build runs first, finds nothing), and
// after a delete the last Ctrl+Z gives back the project as it was opened.
TEST_F(UndoCommandsTest, NoUndoSplitsAMenuFromItsTracks) {
    struct Case {
        const char* name;
        std::function<void()> commands;
        bool backToTheStart;  // every change can be undone
    };
    const auto removeMenu = [&](int menu) {
        Click(Element(menu));
        form->Item("mnuRemoveMenu")->trigger();
    };
    const Case cases[] = {
        {"add a menu, then back to the first", [&] { AddMenuByHand("Added"), Click(Element(10)); }, false},
        {"add a menu and stay on it", [&] { AddMenuByHand("Added"); }, false},
        {"add a menu to the other language", [&] { AddMenuByHand("Neu", 1), Click(Element(10)); }, false},
        {"add a menu, then drag a button of the first",
         [&] {
             AddMenuByHand("Added"), Click(Element(10)), DragTo(2, {150, 90});
         },
         false},
        {"delete a menu", [&] { removeMenu(50); }, true},
        {"delete a menu, then add one", [&] { removeMenu(50), AddMenuByHand("Added"); }, false},
        {"add a menu, then delete another", [&] { AddMenuByHand("Added"), removeMenu(50); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = OpenWithADrag(CheckedProject());
        c.commands();
        bool clean = CheckForErrors(*form, false);
        EXPECT_TRUE(clean) << "after the commands";
        for (int undo = 1; clean && form->Item("mnuUndo")->isEnabled(); ++undo) {
            form->Item("mnuUndo")->trigger();
            clean = CheckForErrors(*form, false);
            EXPECT_TRUE(clean) << "after Ctrl+Z number " << undo;
        }
        if (c.backToTheStart) { EXPECT_EQ(Saved("undone.xml"), before); }
    }
}

// Undoing a template's insertion puts its whole language menu back as new
// nodes; the older step of a menu in it still goes back, to its place.
TEST_F(UndoCommandsTest, AnOlderStepGoesBackAfterItsLanguageMenuWasPutBack) {
    for (const bool makesMenu : {true, false}) {
        SCOPED_TRACE(makesMenu ? "a template with a menu" : "a template of buttons only");
        const QString before = OpenWithADrag(TwoMenusProject());
        InsertTemplate(makesMenu);
        form->Item("mnuUndo")->trigger();
        form->Item("mnuUndo")->trigger();
        EXPECT_EQ(Saved("undone.xml"), before);
        EXPECT_FALSE(form->Item("mnuUndo")->isEnabled());
    }
}
