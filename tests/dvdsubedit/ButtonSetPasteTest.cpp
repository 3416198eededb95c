#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "dvdsubedit/ButtonSetPaste.h"
#include "DVDSubEditFixture.h"
#include "platform/picturebox.h"
#include "project/ExtraInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

namespace {

// Three frames across a 720 x 576 capture.
const std::vector<ButtonRect> kThree = {{100, 50, 200, 90}, {300, 50, 400, 90}, {100, 300, 220, 340}};
// The overlay position every new button gets with the default settings.
const char* const kNewButtonPosition = "0 0 0 0";

}  // namespace

class PasteTest : public DVDSubEditTest {
protected:
    frmButtonsFromDVDSubEdit& OpenWithSet(const std::vector<ButtonRect>& frames, int pictureHeight = 576) {
        StoreSet(1, 720, pictureHeight, frames);
        frmButtonsFromDVDSubEdit& window = OpenWindow();
        form->Picture1->SetSize(360, 288);
        window.Label2_MouseDown(1, 1, 0, 0, 0);
        return window;
    }
    QString Record(int index, const char* name) const {
        return ExtraInfoAttr(Element(ControlTag(*Label(index)).toInt())->Tag(), name);
    }
    static QString OverlayFile(int n) { return DVDSubEditOverlayFile(10, n); }
};

TEST_F(PasteTest, WithoutAnActiveSetOnlyTheMessageShows) {
    StoreSets(1);
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    Dialogs().ExpectMessage("Active buttons not found. Just click a number above to select the buttons to paste");
    window.Command3->click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST_F(PasteTest, FramesAreScaledFromTheCaptureToTheCanvasPicture) {
    struct Case {
        ButtonRect frame;
        int pictureHeight;  // the forced height when a ratio was forced
        CanvasRect expected;
    };
    const Case cases[] = {
        {{100, 50, 200, 90}, 576, {50, 25, 50, 20}},
        {{100, 200, 200, 300}, 400, {50, 144, 50, 72}},  // scaled by the forced height
        {{1, 1, 8, 8}, 576, {0.5f, 0.5f, 3.5f, 3.5f}},   // fractions stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.Top);
        frmButtonsFromDVDSubEdit& window = OpenWithSet({c.frame}, c.pictureHeight);
        window.chkPasteOverlays->setChecked(false);
        window.Command3->click();
        const CanvasRect& band = Canvas().shB;
        EXPECT_FLOAT_EQ(band.Left, c.expected.Left);
        EXPECT_FLOAT_EQ(band.Top, c.expected.Top);
        EXPECT_FLOAT_EQ(band.Width, c.expected.Width);
        EXPECT_FLOAT_EQ(band.Height, c.expected.Height);
        window.close();
    }
    EXPECT_EQ(Label(4)->geometry(), QRect(50, 25, 50, 20));
    EXPECT_EQ(Rectangle(ControlTag(*Label(5)).toInt() + 1), QRect(50, 144, 50, 72));
}

TEST_F(PasteTest, ThreeButtonsWithOverlaysAreMarkedAndOneUndoTakesThemBack) {
    frmButtonsFromDVDSubEdit& window = OpenWithSet(kThree);
    Label1_MouseDown(*form, 1, 1, 2, 0, 0);  // button 1 in the multi-selection before
    const QString before = TreeText();
    Shared().FileChanged = false;
    window.Command3->click();

    ASSERT_EQ(HighestCanvasIndex(*form), 6);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const int index = 3 + n;
        EXPECT_TRUE(QFileInfo(OverlayFile(n)).isFile());
        EXPECT_EQ(Record(index, "Shape"), "DVDSubEdit\\10_" + QString::number(n));
        EXPECT_EQ(Record(index, "Position"), "3 4 0 0");
        EXPECT_EQ(ControlTag(*Overlay(index)), "3 4 0 0");
        EXPECT_EQ(Overlay(index)->geometry(), Label(index)->geometry().translated(-3, -4));
    }
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(Label(i)->Appearance(), i > 3 ? 1 : 0) << i;
        EXPECT_EQ(Label(i)->ForeColor(), 255) << i;
    }
    EXPECT_EQ(Canvas().SelectedCount, 3);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 6);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(Frame().ToControl(), nullptr);
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(UndoStack().UndoTop, 0) << "one snapshot for the whole paste";
    EXPECT_FALSE(UndoStack().SuppressUndo);

    // A second paste into the same menu writes the same names again.
    QFile::resize(OverlayFile(2), 10);
    window.Command3->click();
    EXPECT_GT(QFileInfo(OverlayFile(2)).size(), 10);
    EXPECT_EQ(UndoStack().UndoTop, 1);
    UndoDo(*form);
    UndoDo(*form);
    EXPECT_EQ(TreeText(), before);
}

TEST_F(PasteTest, UntickedOverlaysLeaveTheNewButtonsTheDefaultOverlay) {
    frmButtonsFromDVDSubEdit& window = OpenWithSet(kThree);
    window.chkPasteOverlays->setChecked(false);
    window.Command3->click();
    EXPECT_FALSE(QDir(DVDSubEditOverlayFolder()).exists());
    for (int index = 4; index <= 6; ++index) {
        EXPECT_EQ(Record(index, "Shape"), "*Rect") << index;
        EXPECT_EQ(Record(index, "Position"), kNewButtonPosition) << index;
    }
    EXPECT_EQ(Canvas().SelectedCount, 3);
}

TEST_F(PasteTest, TheWindowsComeBackInTheModeTheyWereIn) {
    for (const bool shownMode : {false, true}) {
        SCOPED_TRACE(shownMode);
        frmButtonsFromDVDSubEdit& window = OpenWithSet(kThree);
        window.chkPasteOverlays->setChecked(false);
        if (shownMode) window.Command5->click();
        window.Command3->click();
        EXPECT_EQ(form->isVisible(), shownMode);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowModality(), shownMode ? Qt::ApplicationModal : Qt::NonModal);
        window.close();
    }
}

TEST_F(PasteTest, WithoutAMenuOnTheCanvasNothingIsAddedAndTheMarksAreCleared) {
    frmButtonsFromDVDSubEdit& window = OpenWithSet(kThree);
    Label1_MouseDown(*form, 1, 1, 2, 0, 0);
    Canvas().CurrentMenuID = 99;
    window.Command3->click();
    EXPECT_EQ(HighestCanvasIndex(*form), 3);
    EXPECT_EQ(Label(1)->Appearance(), 0);
    EXPECT_EQ(Canvas().SelectedCount, 0);
    EXPECT_FALSE(QDir(DVDSubEditOverlayFolder()).exists());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PasteTest, AnOverlayThatCannotBeWrittenIsSaidAndThatButtonKeepsItsDefault) {
    frmButtonsFromDVDSubEdit& window = OpenWithSet(kThree);
    ASSERT_TRUE(QDir().mkpath(OverlayFile(2)));  // a folder in the file's place
    Dialogs().ExpectMessage("The overlay picture could not be saved:\r\n" + OverlayFile(2));
    window.Command3->click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Record(4, "Shape"), "DVDSubEdit\\10_1");
    EXPECT_EQ(Record(5, "Shape"), "*Rect");
    EXPECT_EQ(Record(5, "Position"), kNewButtonPosition);
    EXPECT_EQ(Record(6, "Shape"), "DVDSubEdit\\10_3");
    EXPECT_EQ(Canvas().SelectedCount, 3);
}

TEST_F(PasteTest, AFolderThatCannotBeMadeIsSaidOnceAndTheButtonsArePastedWithoutOverlays) {
    frmButtonsFromDVDSubEdit& window = OpenWithSet(kThree);
    QDir().mkpath(OverlaysFolder());
    WriteProgramFile("overlays/DVDSubEdit", "not a folder");
    Dialogs().ExpectMessage("The folder for the pasted overlays could not be made:\r\n" + DVDSubEditOverlayFolder());
    window.Command3->click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(HighestCanvasIndex(*form), 6);
    EXPECT_EQ(Record(6, "Shape"), "*Rect");
}

TEST_F(PasteTest, AnOverlayFolderTheMenusDoNotListIsSaidAndThePositionIsStillStored) {
    frmButtonsFromDVDSubEdit& window = OpenWithSet({kThree[0]});
    // Seven folders listed before it: "DVDSubEdit" is the eighth, which the menus leave out.
    for (const char* folder : {"a", "b", "c", "d", "da", "db", "dc"}) QDir().mkpath(OverlaysFolder() + "/" + folder);
    Dialogs().AllowMessage("sub folders are supported");
    Dialogs().ExpectMessage("Error setting overlay from DVDSubEdit");
    window.Command3->click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Record(4, "Shape"), "DVDSubEdit\\10_1");
    EXPECT_EQ(Record(4, "Position"), "3 4 0 0");
}

TEST_F(PasteTest, TheQuestionMarkTellsWhereTheOverlaysGo) {
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    Dialogs().ExpectMessage("Overlays are saved in folder \"" + DVDSubEditOverlayFolder() +
                            "/\".\r\nThe name is \"<objectID for active menu>_<a number>.bmp\" and if the name exist "
                            "program will replace it,\r\nso be carefull if you are working with many menu files.");
    window.Command14->click();
    Dialogs().VerifyAllShown();
}
