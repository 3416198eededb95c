// Text overlays: the record carried into the text palette and drawn, and the
// palette writing its controls back into the selected button.

#include "canvas/ButtonEvents.h"
#include "OverlaysFixture.h"

#include "canvas/CanvasState.h"
#include "overlays/TextOverlays.h"
#include "project/ExtraInfo.h"
#include "properties/frmPropText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

class TextOverlaysTest : public OverlaysTest {
protected:
    // Opens the fixture's menu and then clears the changed flag, so that a flag found set later
    // comes from the test's own steps and not from opening.
    void SetUp() override {
        OverlaysTest::SetUp();
        OpenMenu();
        Shared().FileChanged = false;
    }

    frmPropText& Palette() const { return *form->frmPropText; }
    // Gives the index of the first corner button that is checked, or -1 when none is, which
    // matches no expected corner and so fails the comparison.
    int CheckedCorner() const {
        for (int i = 0; i < 4; ++i)
            if (Palette().Check1[size_t(i)]->isChecked()) return i;
        return -1;
    }
    bool LineWidthEnabled() const { return form->ToolbarPicButton("shapeLineWidth")->isEnabled(); }
};

TEST_F(TextOverlaysTest, ARecordFillsThePaletteAndDrawsTheOverlay) {
    struct Case {
        const char* record;
        const char* caption;
        int outline;
        const char* text;
        const char* depth;
        int corner;
    };
    // The odd records show the fallbacks. A missing Shadow gives depth 0 and corner 3; '5XY' keeps
    // the depth 5 but falls back to corner 3, while '3RT' selects corner 1. Outline 12 and -1 both
    // end at entry 1. An empty Text stays empty, whereas a missing one becomes the default word.
    const Case cases[] = {
        {"<Orvelline Shape='*Text' Text='Play' Font='Times New Roman,I' FontSize='12' Outline='2' Shadow='3RT'/>",
         "Times New Roman,I\r\n12", 2, "Play", "3", 1},
        {"<Orvelline Shape='*Text'/>", "Arial\r\n18", 0, "Orvelline", "0", 3},
        {"<Orvelline Shape='*Text' Outline='12' Font='Arial,B,I' FontSize='10.5'/>", "Arial,B,I\r\n10.5", 1,
         "Orvelline", "0", 3},
        {"<Orvelline Shape='*Text' Shadow='5XY' Outline='-1'/>", "Arial\r\n18", 1, "Orvelline", "5", 3},
        {"<Orvelline Shape='*Text' Text='' Shadow='-3LT'/>", "Arial\r\n18", 0, "", "-3", 0},
        {"<Orvelline Shape='*Text' Shadow='7'/>", "Arial\r\n18", 0, "Orvelline", "7", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Element 30 and overlay 2 belong to the same button, the second of 20, 30 and 40.
        Element(30)->SetTag(c.record);
        // Each round starts from a rectangle of line width 3 with the width button enabled, so the
        // checks below see a real change and not what the round before left.
        Overlay(2)->SetDIBFromFunc("CreateRect", 3);
        form->ToolbarPicButton("shapeLineWidth")->setEnabled(true);

        // With false the overlay is drawn as well as the palette filled; the null text leaves the
        // record's own text in use.
        CreateTextOverlay(*form, 2, false, {});

        EXPECT_EQ(Palette().lblFont->text(), c.caption);
        EXPECT_EQ(Palette().Combo1->currentIndex(), c.outline);
        EXPECT_EQ(Palette().Text(), c.text);
        EXPECT_EQ(Palette().txt3D->text(), c.depth);
        EXPECT_EQ(CheckedCorner(), c.corner);
        EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateText");
        EXPECT_EQ(Overlay(2)->LineWidth(), 0);
        // Index 1 holds the letters, so it must be absent exactly when the expected text is empty.
        EXPECT_EQ(PixelsOfIndex(Overlay(2)->GetDib(), 1).isEmpty(), *c.text == 0) << "the text is drawn";
        EXPECT_FALSE(LineWidthEnabled());
        EXPECT_EQ(Element(30)->Tag(), c.record) << "with nothing selected the palette writes no record";
        EXPECT_FALSE(Shared().FileChanged);
    }
    // The palette still holds the last record, which names no font, so the defaults of Arial and
    // 18 points are read back from the label.
    const TextFont font = Palette().LabelFont();
    EXPECT_EQ(font.font.family(), "Arial");
    EXPECT_EQ(font.font.pointSizeF(), 18);
}

TEST_F(TextOverlaysTest, TheFontLabelHoldsTheRecordsFont) {
    Element(30)->SetTag("<Orvelline Shape='*Text' Font='Times New Roman,I' FontSize='12' FontCharset='0'/>");
    CreateTextOverlay(*form, 2, true, "Given");
    const TextFont font = Palette().LabelFont();
    EXPECT_EQ(font.font.family(), "Times New Roman");
    EXPECT_TRUE(font.font.italic());
    EXPECT_FALSE(font.font.bold());
    EXPECT_EQ(font.font.pointSizeF(), 12);
    EXPECT_EQ(font.charset, 0);
    EXPECT_EQ(Palette().Text(), "Given") << "a given text replaces the record's";
}

TEST_F(TextOverlaysTest, PaletteOnlyKeepsThePictureAndABrokenRecordUsesTheMissingValues) {
    Element(30)->SetTag("<Orvelline Shape=");
    Overlay(2)->SetDIBFromFunc("CreateOval", 3);
    // The message has to be announced before the call that shows it.
    Dialogs().ExpectMessage("Error in Text overlay");
    CreateTextOverlay(*form, 2, true, {});
    // True fills the palette alone, so the oval drawn above stays.
    EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateOval");
    EXPECT_EQ(Palette().lblFont->text(), "Arial\r\n18") << "not an empty font of size 0";
    EXPECT_EQ(Palette().Text(), "Orvelline");
    EXPECT_EQ(Element(30)->Tag(), "<Orvelline Shape=");
    EXPECT_FALSE(LineWidthEnabled());
}

TEST_F(TextOverlaysTest, SelectingATextButtonShowsThePaletteWhichWritesIntoThatButton) {
    Element(30)->SetTag("<Orvelline Shape='*Text' Text='Go' Outline='2' Shadow='3RT' Font='Arial' FontSize='18'/>");
    Label1_Click(*form, 2);
    EXPECT_TRUE(Palette().isVisible());
    EXPECT_EQ(Palette().Text(), "Go");
    // Filling the palette fires its handlers, and because the button is now selected they write
    // the record anew: double quotes replace the single ones and FontCharset is added at the end.
    EXPECT_EQ(Element(30)->Tag(), R"(<Orvelline Shape="*Text" Text="Go" Outline="2" Shadow="3RT" Font="Arial" )"
                                  R"(FontSize="18" FontCharset="1"/>)")
        << "the palette's handlers wrote the button's own settings, a new FontCharset as 1";

    Palette().SetText("Stop\nhere");
    EXPECT_EQ(ExtraInfoAttr(Element(30)->Tag(), "Text"), "Stop\nhere") << "line breaks kept";
    EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateText");
    EXPECT_TRUE(Shared().FileChanged);
    // The record has had a FontCharset since the selection above, so the 0 given here replaces the
    // 1.
    Palette().SetLabelFont(RecordTextFont("Arial", 18, 0));
    // A depth that is no number is written as 0, while the corner letters RT are kept, which gives
    // "0RT".
    Palette().txt3D->setText("x");
    EXPECT_EQ(ExtraInfoAttr(Element(30)->Tag(), "Shadow"), "0RT");
    EXPECT_EQ(ExtraInfoAttr(Element(30)->Tag(), "FontCharset"), "0") << "an existing FontCharset takes the font's";

    Label1_Click(*form, 1);
    EXPECT_FALSE(Palette().isVisible()) << "a button of another kind hides it";
}

TEST_F(TextOverlaysTest, ALaidOutTextOverlayIsDrawnWithItsSettings) {
    QByteArray xml = ButtonsProject();
    // Swaps the oval record of button 40 for a text one before the project is opened, so the
    // overlay is drawn by the menu's layout and not by a direct call.
    xml.replace("<Orvelline Shape='*Oval' width='3' Position='6 6 -12 -12'/>",
                "<Orvelline Shape='*Text' Text='Menu' Outline='1' Shadow='2RB' Position='0 0 0 0'/>");
    OpenMenu(xml);
    EXPECT_EQ(Overlay(3)->FuncToCall(), "CreateText");
    EXPECT_FALSE(PixelsOfIndex(Overlay(3)->GetDib(), 1).isEmpty());
    // Letters and shadow use different indices, 1 and 3, so each can be looked for on its own.
    EXPECT_FALSE(PixelsOfIndex(Overlay(3)->GetDib(), 3).isEmpty()) << "the shadow";
    EXPECT_EQ(ExtraInfoAttr(Element(40)->Tag(), "Text"), "Menu");
}
