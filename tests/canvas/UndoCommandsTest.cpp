// Every command that takes an undo snapshot, each undone in one step: the saved
// project after the command and one Undo is the saved project before it, byte
// for byte.

#include "canvas/AlignSize.h"
#include "canvas/CopyPaste.h"
#include "CanvasFixture.h"
#include "menus/MenuTemplates.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/OverlayWidthAndPosition.h"
#include "overlays/SpecialOverlays.h"

#include <functional>

namespace {

class UndoCommandsTest : public CanvasTest {
protected:
    static QString Saved(const QString& name) {
        const QString path = TestProgramFolder() + "/" + name;
        SaveTreeToXmlFile(Project().Tree(), path, true);
        return QString::fromUtf8(ReadTestFile(path));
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
    for (const Case& c : cases) {
        ResetUndo();
        Shared().FileChanged = false;
        QByteArray project = c.onlyMenu ? ButtonsProject() : TwoMenusProject();
        // A comment read from inside the menu, which undo keeps too.
        project.replace(R"(<Action objectID="11">)", R"(<!-- by hand --><Action objectID="11">)");
        OpenMenu(project);
        const QString before = Saved("before.xml");
        c.command();
        ASSERT_NE(Saved("changed.xml"), before) << c.name << ": the command changes the project";
        EXPECT_EQ(UndoStack().UndoTop, 0) << c.name << ": one undo step";
        UndoDo(*form);
        EXPECT_EQ(Saved("undone.xml"), before) << c.name;
    }
}
