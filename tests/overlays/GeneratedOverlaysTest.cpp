// The generated kinds of the Overlays menu, the width menu and the position reset.

#include "canvas/ButtonEvents.h"
#include "OverlaysFixture.h"

#include "canvas/CanvasState.h"
#include "canvas/PageSelection.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "overlays/GeneratedOverlays.h"
#include "overlays/OverlayRecord.h"
#include "overlays/OverlayWidthAndPosition.h"
#include "project/ExtraInfo.h"
#include "properties/frmProp.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"

#include <QComboBox>
#include <QPlainTextEdit>

// Runs the commands that give a button's overlay a generated kind, change its line width or put it
// back on the default rectangle, on a form with an opened menu of three buttons. Canvas indexes 1,
// 2 and 3 stand for the elements 20, 30 and 40, whose tags hold the overlay records. A test
// selects or marks buttons, writes a record, runs a command and then compares the record, the
// overlay control, the menu ticks and the undo position. Marked buttons take precedence over the
// selected one. Canvas state, settings and the undo stack are shared with the commands, so order
// matters: set up first, trigger last.
class GeneratedOverlaysTest : public OverlaysTest {
protected:
    void SetUp() override {
        OverlaysTest::SetUp();
        Bitmap("Star.bmp");
        OpenMenu();
        LoadOverlaysToMenu(*form);
        // Cleared last, after the menu is opened and the overlays are loaded, so a true value seen
        // later comes from the test's own actions.
        Shared().FileChanged = false;
    }

    QString Record(int objectID) const { return Element(objectID)->Tag(); }
    bool LineWidthEnabled() const { return form->ToolbarPicButton("shapeLineWidth")->isEnabled(); }
    // Marks labels by their Appearance property and sets the count by hand, without any clicks, so
    // the selected button stays what it was. Marks of an earlier call are not removed.
    void MultiSelect(std::initializer_list<int> indexes) {
        for (int i : indexes) Label(i)->setProperty("Appearance", 1);
        Canvas().SelectedCount = int32_t(indexes.size());
    }
    QList<int> VisibleOverlays() const {
        // Index 0 is left out: it is the hidden drawing shape, which belongs to no button.
        QList<int> visible;
        for (int i = 1; i <= 3; ++i)
            if (Overlay(i)->isVisible()) visible << i;
        return visible;
    }
    // Collects the Index of each ticked item, which is also the width it writes: the item with
    // Index 5 gives width="5".
    QList<int> TickedWidths() const {
        QList<int> ticked;
        for (const QAction* item : form->ItemArray("mnuOverlayWidthValue"))
            if (item->isChecked()) ticked << item->property("Index").toInt();
        return ticked;
    }
    frmPropText& Palette() const { return *form->frmPropText; }
};

// A leading asterisk in Shape marks a generated kind; a name without one is a bitmap. Changing the
// kind rewrites Shape in place and leaves the other attributes and their order alone.
TEST_F(GeneratedOverlaysTest, AGeneratedShapeReplacesTheKindAndKeepsTheRest) {
    struct Case {
        const char* record;
        const char* overlayTag;
        const char* item;
        const char* kind;
        const char* expected;
        const char* generator;
        int lineWidth;
    };
    const Case cases[] = {
        // A bitmap without width: no width added, drawn with 3.
        {"<Orvelline Shape='Star' Position='0 0 0 0'/>", "0 0 0 0", "mnuOverlayOval", "Oval",
         R"(<Orvelline Shape="*Oval" Position="0 0 0 0"/>)", "CreateOval", 3},
        // An empty record starts anew with width 3 and the overlay's place.
        {"", "2 2 -4 -4", "mnuOverlayRect", "Rect", R"(<Orvelline Shape="*Rect" width="3" Position="2 2 -4 -4"/>)",
         "CreateRect", 3},
        // A broken one too.
        {"<Orvelline Shape='x", "1 1 -2 -2", "mnuShape1", "Shape1",
         R"(<Orvelline Shape="*Shape1" width="3" Position="1 1 -2 -2"/>)", "CreateShape1", 3},
        // A text record keeps its text attributes.
        {"<Orvelline Shape='*Text' width='5' Text='Go' Outline='2'/>", "0 0 0 0", "mnuShape1", "Shape1",
         R"(<Orvelline Shape="*Shape1" width="5" Text="Go" Outline="2"/>)", "CreateShape1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Label1_Click(*form, 1);
        // Written after the click, so the click has read the previous record and only the command
        // meets this one.
        Element(20)->SetTag(c.record);
        // The overlay's own tag matters only where the record cannot be used: the empty record
        // gets Position="2 2 -4 -4" from here, while a readable record keeps its own Position or
        // goes without.
        SetControlTag(*Overlay(1), c.overlayTag);
        // Shown first, so that finding it hidden afterwards proves that choosing a shape closes
        // it.
        Palette().show();
        Shared().FileChanged = false;
        // Read after the click, so the difference counts only what the command does.
        const int32_t undoTop = UndoStack().UndoTop;
        const QString other = Record(30);

        form->Item(c.item)->trigger();

        EXPECT_EQ(Record(20), c.expected);
        EXPECT_EQ(Overlay(1)->FuncToCall(), c.generator);
        EXPECT_EQ(Overlay(1)->LineWidth(), c.lineWidth);
        EXPECT_EQ(Canvas().CurrentShapeName, QString("*") + c.kind);
        EXPECT_EQ(CheckedItems(), QStringList({form->Item(c.item)->text()}));
        EXPECT_TRUE(LineWidthEnabled());
        EXPECT_FALSE(Palette().isVisible());
        EXPECT_TRUE(Shared().FileChanged) << "an overlay edit is an unsaved change";
        // The undo position runs round a ring of 8. It is -1 before the first snapshot, so the
        // first case gives (-1 + 1) % 8 = 0, and 7 would be followed by 0.
        EXPECT_EQ(UndoStack().UndoTop, (undoTop + 1) % 8);
        EXPECT_EQ(Record(30), other) << "others unchanged";
    }
}

TEST_F(GeneratedOverlaysTest, WithoutATargetOnlyTheSnapshotIsTaken) {
    const QString before = Record(20) + Record(30) + Record(40);
    // No button is selected, marked or pressed here, yet the snapshot moves UndoTop from -1 to 0,
    // because it is taken before a target is looked for.
    form->Item("mnuOverlayOval")->trigger();
    EXPECT_EQ(UndoStack().UndoTop, 0);
    EXPECT_EQ(Record(20) + Record(30) + Record(40), before);
    EXPECT_EQ(CheckedItems(), QStringList());
    EXPECT_FALSE(Shared().FileChanged);

    // The guard holds until the end of the test, so UndoTop must still show the 0 left by the
    // first command.
    SuppressUndoGuard suppressed;
    // The empty last argument means that the caller gives no text; a text passed there would
    // replace the one in the record.
    SetSpecialOverlay(*form, "Rect", form->Item("mnuOverlayRect"), {});
    EXPECT_EQ(UndoStack().UndoTop, 0) << "no snapshot while undo is suppressed";
}

TEST_F(GeneratedOverlaysTest, TheTextKindFillsThePaletteAndLetsItWriteTheWholeRecord) {
    const QString other = Record(20);
    Label1_Click(*form, 2);
    Element(30)->SetTag("<Orvelline Shape='*Rect' Position='0 0 0 0'/>");
    // Hidden beforehand, so that its being visible later is the command's doing.
    Palette().hide();

    form->Item("mnuOverlayText")->trigger();

    // The record was readable, so Shape changes in place, Position stays, and the missing text
    // attributes are appended with their default values. No width is added, unlike for a record
    // started anew.
    EXPECT_EQ(Record(30), R"(<Orvelline Shape="*Text" Position="0 0 0 0" Text="Orvelline" Outline="1" )"
                          R"(Shadow="4LB" Font="Arial" FontSize="18" FontCharset="1"/>)");
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_TRUE(Palette().isVisible());
    EXPECT_EQ(Palette().Text1->textCursor().selectedText(), "Orvelline") << "the text is selected, to be typed over";
    EXPECT_EQ(Palette().Combo1->currentIndex(), 1);
    EXPECT_FALSE(LineWidthEnabled());
    EXPECT_EQ(Canvas().SelectedButtonIndex, 2);
    EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateText");
    EXPECT_EQ(CheckedItems(), QStringList({"Text"}));
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot; the palette takes none";
    EXPECT_EQ(Record(20), other);
}

TEST_F(GeneratedOverlaysTest, TextSettingsComeFromTheRecordAndAnOutlineOutsideTheListIsOne) {
    // Outline 9 is not in the palette's list and falls back to 1; the other attributes are valid
    // and must come through unchanged, including the style letter after the font name.
    Element(20)->SetTag(
        "<Orvelline Shape='*Rect' Outline='9' Text='Play' Shadow='2RT' Font='Courier New,B' "
        "FontSize='12' FontCharset='0'/>");
    Label1_Click(*form, 1);
    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), {});
    EXPECT_EQ(Palette().Combo1->currentIndex(), 1);
    EXPECT_EQ(Palette().Text1->textCursor().selectedText(), "Play") << "shown selected, to be typed over";
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="*Text" Outline="1" Text="Play" Shadow="2RT" Font="Courier New,B" )"
                          R"(FontSize="12" FontCharset="0"/>)");

    // A text given by the caller replaces the record's, and the palette stays hidden.
    Palette().hide();
    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), "Menu");
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Text"), "Menu");
    EXPECT_FALSE(Palette().isVisible());

    // A broken record: the values of missing attributes, not an empty font.
    Element(20)->SetTag("<Orvelline Shape=");
    // Cut off in the middle of an attribute, so nothing can be read from it, and the text "Menu"
    // written just before is gone too.
    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), {});
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="*Text" width="3" Position="0 0 0 0" Text="Orvelline" Outline="1" )"
                          R"(Shadow="4LB" Font="Arial" FontSize="18" FontCharset="1"/>)");
}

TEST_F(GeneratedOverlaysTest, AMultiSelectionGetsTheKindButtonByButtonAndTheEarlierButtonIsSelectedAgain) {
    Element(20)->SetTag("<Orvelline Shape='*Rect' Position='0 0 0 0' Text='One'/>");
    Element(30)->SetTag("<Orvelline Shape='*Text' Position='0 0 0 0' Text='Two' Outline='3' Shadow='2RB'/>");
    // Selects button 3 before the marking, which makes it the earlier button that the command has
    // to return to.
    Label1_Click(*form, 3);
    MultiSelect({1, 2, 3});

    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), {});

    // Each button keeps its own text settings: every write went to the button being filled.
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Text"), "One");
    EXPECT_EQ(ExtraInfoAttr(Record(30), "Text"), "Two");
    EXPECT_EQ(ExtraInfoAttr(Record(30), "Outline"), "3");
    EXPECT_EQ(ExtraInfoAttr(Record(30), "Shadow"), "2RB");
    EXPECT_EQ(ExtraInfoAttr(Record(40), "Text"), "Orvelline");
    EXPECT_EQ(ExtraInfoAttr(Record(40), "Shadow"), "4LB");
    EXPECT_EQ(Canvas().SelectedButtonIndex, 3);
    EXPECT_EQ(VisibleOverlays(), QList<int>({3}));
    // One snapshot covers all three buttons, so a single undo step takes the whole command back.
    EXPECT_EQ(UndoStack().UndoTop, 0);
}

TEST_F(GeneratedOverlaysTest, AMultiSelectionWithoutAnEarlierButtonEndsWithNoneSelected) {
    for (const char* kind : {"Shape1", "Text"}) {
        SCOPED_TRACE(kind);
        // Drops any selected button, so there is no earlier one to return to. The marks are set
        // after it and are therefore what the command finds.
        Picture1_MouseDown(*form, 1, 0, 0, 0);
        MultiSelect({1, 3});
        // Comparing with a QString compares the characters; two plain char pointers would compare
        // addresses.
        SetSpecialOverlay(*form, kind, form->Item(kind == QStringLiteral("Text") ? "mnuOverlayText" : "mnuShape1"), {});
        EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "*" + QString(kind));
        // Button 2 lies between the two marked ones and is not marked, so it must be passed over.
        EXPECT_EQ(ExtraInfoAttr(Record(30), "Shape"), "*Rect");
        EXPECT_EQ(ExtraInfoAttr(Record(40), "Shape"), "*" + QString(kind));
        EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
        EXPECT_EQ(VisibleOverlays(), QList<int>());
        // Nothing looks selected either: no frame on the last button filled, and no
        // property lines that would edit no button.
        EXPECT_EQ(form->ResizeBorder1->ToControl(), nullptr);
        EXPECT_FALSE(form->frmProp->Properties1->isEnabled());
    }
}

TEST_F(GeneratedOverlaysTest, TheOverlayPressedLastIsTheTargetWithoutASelectedButton) {
    // Set directly instead of by a click, so SelectedButtonIndex is still 0 and only the pressed
    // overlay can name the target. The command then selects its button.
    Canvas().SelectedShapeIndex = 3;
    SetSpecialOverlay(*form, "Text", form->Item("mnuOverlayText"), {});
    EXPECT_EQ(ExtraInfoAttr(Record(40), "Shape"), "*Text");
    EXPECT_EQ(ExtraInfoAttr(Record(40), "Text"), "Orvelline");
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Shape"), "*Rect");
    EXPECT_EQ(Canvas().SelectedButtonIndex, 3);
}

// A bitmap record is left alone. A text record gets the width although its overlay keeps line
// width 0, and a record without Shape gets the width but no Shape, while the overlay is drawn by
// CreateShape1.
TEST_F(GeneratedOverlaysTest, TheWidthMenuRedrawsGeneratedShapesOnly) {
    struct Case {
        const char* record;
        const char* expected;  // empty: unchanged
        const char* generator;
        int lineWidth;
        QList<int> ticked;
    };
    const Case cases[] = {
        {"<Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/>",
         R"(<Orvelline Shape="*Oval" width="5" Position="6 6 -12 -12"/>)",
         "CreateOval",
         5,
         {5}},
        {"<Orvelline Shape='Star' Position='0 0 0 0'/>", "", "", 0, {}},
        {"<Orvelline Shape='*Text' Text='Hi'/>",
         R"(<Orvelline Shape="*Text" Text="Hi" width="5"/>)",
         "CreateText",
         0,
         {5}},
        {"", R"(<Orvelline Shape="*Shape1" Position="6 6 -12 -12" width="5"/>)", "CreateShape1", 5, {5}},
        {"<Orvelline width='2' Position='0 0 0 0'/>",
         R"(<Orvelline width="5" Position="0 0 0 0"/>)",
         "CreateShape1",
         5,
         {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Label1_Click(*form, 3);
        Element(40)->SetTag(c.record);
        // Starts with line width 0, so a 5 afterwards can only come from the command, and the 0 of
        // the bitmap and text rows shows that theirs was not changed.
        Overlay(3)->SetDIBFromFunc(GetFuncToCallFromSpecialOverlay(ExtraInfoAttr(c.record, "Shape")), 0);
        // The tick of the previous case would otherwise remain, and the bitmap row expects none.
        for (QAction* item : form->ItemArray("mnuOverlayWidthValue")) item->setChecked(false);
        Shared().FileChanged = false;
        const int32_t undoTop = UndoStack().UndoTop;

        form->Item("mnuOverlayWidthValue", 5)->trigger();

        // An empty expected string has the terminating zero as its first character, which selects
        // the unchanged record; the FileChanged check below uses the same test.
        EXPECT_EQ(Record(40), *c.expected ? QString(c.expected) : QString(c.record));
        EXPECT_EQ(Overlay(3)->FuncToCall(), c.generator);
        EXPECT_EQ(Overlay(3)->LineWidth(), c.lineWidth);
        EXPECT_EQ(TickedWidths(), c.ticked);
        EXPECT_EQ(Shared().FileChanged, *c.expected != 0);
        EXPECT_EQ(UndoStack().UndoTop, (undoTop + 1) % 8) << "a snapshot even when nothing changes";
    }
}

TEST_F(GeneratedOverlaysTest, TheWidthOfAMultiSelectionChangesItsShapesAndLeavesItsBitmaps) {
    Element(20)->SetTag("<Orvelline Shape='Star' Position='0 0 0 0'/>");
    MultiSelect({1, 3});
    mnuOverlayWidthValue_Click(*form, 2);
    EXPECT_EQ(Record(20), "<Orvelline Shape='Star' Position='0 0 0 0'/>");
    EXPECT_EQ(ExtraInfoAttr(Record(40), "width"), "2");
    EXPECT_EQ(ExtraInfoAttr(Record(30), "width"), "3") << "not in the selection";
    EXPECT_EQ(TickedWidths(), QList<int>({2}));
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0) << "the selection is not changed";

    // Without any target the ticks stay.
    Canvas().SelectedCount = 0;
    mnuOverlayWidthValue_Click(*form, 7);
    EXPECT_EQ(TickedWidths(), QList<int>({2}));
}

TEST_F(GeneratedOverlaysTest, TheResetPutsTheOverlayOnTheDefaultRectangle) {
    Label(1)->setGeometry(100, 50, 80, 40);
    Element(20)->SetTag("<Orvelline Shape='*Rect' width='3' Position='1 2 3 4'/>");
    Label1_Click(*form, 1);

    // 0 chooses the rectangle 6 pixels outside the button, "6 6 -12 -12"; 1 chooses the button's
    // own rectangle, "0 0 0 0".
    Settings().DefOverlayPos = 0;
    form->Item("mnuResetOverlayPos")->trigger();
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="*Rect" width="3" Position="6 6 -12 -12"/>)");
    // Position is subtracted from the button's rectangle: 100 - 6 = 94, 50 - 6 = 44, 80 + 12 = 92
    // and 40 + 12 = 52.
    EXPECT_EQ(Overlay(1)->geometry(), QRect(94, 44, 92, 52));
    EXPECT_EQ(ControlTag(*Overlay(1)), "6 6 -12 -12");
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(UndoStack().UndoTop, 0);

    Settings().DefOverlayPos = 1;
    Element(20)->SetTag("");  // a new record of the current kind
    ResetOverlayPos(*form);
    EXPECT_EQ(Record(20), R"(<Orvelline Shape="*Rect" Position="0 0 0 0"/>)");
    EXPECT_EQ(Overlay(1)->geometry(), Label(1)->geometry());

    // A multi-selection: every marked button.
    MultiSelect({2, 3});
    Settings().DefOverlayPos = 0;
    ResetOverlayPos(*form);
    EXPECT_EQ(ExtraInfoAttr(Record(30), "Position"), "6 6 -12 -12");
    // Button 1 is still the selected one, but with marked buttons present only those are reset.
    EXPECT_EQ(ExtraInfoAttr(Record(20), "Position"), "0 0 0 0");
    EXPECT_EQ(Overlay(2)->geometry(), Label(2)->geometry().adjusted(-6, -6, 6, 6));
}

TEST_F(GeneratedOverlaysTest, TheResetNeedsASelectedButton) {
    // A pressed overlay is enough of a target for changing the kind, but not for the reset.
    Canvas().SelectedShapeIndex = 1;
    const QString before = Record(20);
    ResetOverlayPos(*form);
    EXPECT_EQ(Record(20), before);
    EXPECT_EQ(UndoStack().UndoTop, -1) << "no snapshot either";
}
