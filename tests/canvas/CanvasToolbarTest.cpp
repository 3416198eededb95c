// The canvas toolbar: frames of the background movie, the typed frame, the
// movie played on the canvas, the lock, the overlay selection, the pop-up
// menus and help.

#include "canvas/CanvasToolbar.h"
#include "canvas/MenuCanvas.h"
#include "CanvasFixture.h"
#include "mainwindow/Form1.h"
#include "media/ModuleMultimedia.h"
#include "platform/help.h"
#include "project/ExtraInfo.h"
#include "properties/Properties.h"
#include "support/MoviePlayback.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTimer>

namespace {

// A menu of one button (20) over the numbered movie "menu.avi", with a menu record.
QByteArray MovieMenu(const QString& record) {
    // The movie's frames are numbered, so a test can tell from the canvas picture which frame is
    // shown.
    return MenuProject(R"(backgroundVideoID="5" menuName="Movie")", Button(20, QRect(10, 10, 40, 30)), "menu.avi",
                       record);
}

// The input box's answer: text typed and OK pressed.
DialogAnswer Typed(const QString& text) {
    DialogAnswer answer;
    answer.accepted = true;
    answer.button = vbOK;
    answer.text = text;
    return answer;
}

}  // namespace

// Opens a one-button menu over a movie and presses toolbar buttons by calling their handler. Tests
// compare three things: the menu record kept in the element's Tag, the frame really drawn on the
// canvas, and the state of the movie controls.
class CanvasToolbarTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // The movie must exist before a project that uses it is opened; a fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_FALSE(MakeMovie("menu.avi").isEmpty());
    }
    void OpenMovieMenu(const QString& record = {}) {
        OpenMenu(MovieMenu(record));
        // Cleared after opening, so that a later true can only come from what the test itself
        // does.
        Shared().FileChanged = false;
    }
    QAction* Tool(const char* key) const { return form->ToolbarPicButton(key); }
    // This goes straight to the click handler and does not toggle a checkable button. Tests of the
    // lock therefore call setChecked first or use trigger().
    void Press(const char* key) { ToolbarPic_ButtonClick(*form, Tool(key)); }
    static QString MenuRecord() { return Element(10)->Tag(); }
    static QString MenuAttr(const char* name) { return ExtraInfoAttr(MenuRecord(), name); }
    // Reads the number out of the picture on the canvas, so it can differ from the stored frame
    // attribute: a stored -1 shows frame 0.
    int PageFrame() const { return FrameNumberOf(form->Picture1->Image()); }
    // A right press on the toolbar at a pixel from its left edge.
    void RightPress(int x) { ToolbarPic_MouseDown(*form, 2, 0, float(x * TwipsPerPixel), 30); }
    QWidget& ToolWidget(const char* key) const { return *form->ToolbarPic->widgetForAction(Tool(key)); }

    // The four things that change together as the movie opens, plays, pauses and closes. The
    // defaulted comparison lets one EXPECT_EQ check them all.
    struct MovieState {
        bool open;
        QString toolTip;
        bool timer;
        bool closeEnabled;
        bool operator==(const MovieState&) const = default;
    };
    MovieState State() const {
        return {Canvas().MenuMovieOpen, Tool("play")->toolTip(), form->Timer1->isActive(),
                Tool("closemovie")->isEnabled()};
    }
};

TEST_F(CanvasToolbarTest, WithoutAMenuOnTheCanvasNoButtonDoesAnything) {
    // The help file is put in place so that a missing file cannot be the reason no help window
    // opens.
    CopyProgramData("Orvelline.help");
    for (const char* key : {"help", "lock", "next", "play", "buttonAdd"}) Press(key);
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_FALSE(Canvas().AddButtonMode);
}

TEST_F(CanvasToolbarTest, TheFrameButtonsStepTheStoredFrame) {
    OpenMovieMenu("<Orvelline Color1='255'/>");
    struct Step {
        const char* key;
        const char* frame;
        int shown;
    };
    // The record starts without a frame. The first next stores -1, which shows frame 0 just as a
    // stored 0 does, so the picture changes only at the third press. Going back stops at -1, and
    // pressing previous again leaves it there.
    const Step steps[] = {{"next", "-1", 0},    {"next", "0", 0},      {"next", "1", 1},
                          {"previous", "0", 0}, {"previous", "-1", 0}, {"previous", "-1", 0}};
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(MenuAttr("frame"), step.frame) << step.key;
        EXPECT_EQ(PageFrame(), step.shown) << step.key;
    }
    EXPECT_EQ(MenuAttr("Color1"), "255") << "the other attributes kept";
    EXPECT_EQ(form->Picture1->size(), QSize(128, 96));
    EXPECT_TRUE(Shared().FileChanged) << "saved with the project, so closing asks";
    // An undo top of -1 means no snapshot was taken: stepping frames marks the project changed but
    // cannot be undone.
    EXPECT_EQ(UndoStack().UndoTop, -1);
}

TEST_F(CanvasToolbarTest, AFramePastTheEndIsStoredAndReportedNotFound) {
    OpenMovieMenu("<Orvelline frame='49'/>");  // the last of 50
    Dialogs().ExpectMessage("(50)");           // one past the last: the frame cannot be read
    Press("next");
    // Frames 50 and 51 are both past the end but give different messages. Neither failure holds
    // the counter back: 49 becomes 50 and then 51 in the record.
    Dialogs().ExpectMessage("Frame not found");
    Press("next");
    EXPECT_EQ(MenuAttr("frame"), "51");
}

TEST_F(CanvasToolbarTest, ARecordThatDoesNotParseStartsAnewWithTheFrameOrTheLock) {
    // The tag is never closed, so the 3 inside it is lost: the result is -1, as for a menu without
    // a record, and not 4.
    OpenMovieMenu("<Orvelline frame='3'");
    Press("next");
    EXPECT_EQ(MenuRecord(), R"(<Orvelline frame="-1"/>)");
    Element(10)->SetTag("broken");
    // Press does not toggle the button, so the checked state is set by hand first; checked is
    // stored as -1.
    Tool("lock")->setChecked(true);
    Press("lock");
    EXPECT_EQ(MenuRecord(), R"(<Orvelline lock="-1"/>)");
}

TEST_F(CanvasToolbarTest, ARightPressOnTheFrameButtonsAsksForTheFrame) {
    OpenMovieMenu();
    const QWidget& previous = ToolWidget("previous");
    const QWidget& next = ToolWidget("next");
    struct Case {
        QString typed;
        bool accepted;
        const char* frame;
    };
    // Leading digits count and the rest is dropped, text without a number gives 0, and 7.5 is
    // rounded to 8. The refused 30 must leave the 8 of the case before it, so the order of the
    // cases matters.
    const Case cases[] = {
        {"12abc", true, "12"}, {"abc", true, "0"}, {"", true, "0"}, {"7.5", true, "8"}, {"30", false, "8"}};
    for (const Case& c : cases) {
        DialogAnswer answer;
        answer.accepted = c.accepted;
        answer.text = c.typed;
        Dialogs().Expect(DialogKind::Input, "Type the frame to use", answer);
        RightPress(previous.x() + 1);
        EXPECT_EQ(MenuAttr("frame"), QString(c.frame)) << c.typed.toStdString();
    }
    Dialogs().Expect(DialogKind::Input, "Type the frame to use", Typed("20"));
    // The last pixel that still asks. The range runs from one past the left edge of previous to
    // this one, both ends included, so previous.x() and next.x() + next.width() are already
    // outside.
    RightPress(next.x() + next.width() - 1);
    EXPECT_EQ(PageFrame(), 20);
    // No question on the edges, outside them, or for the left button.
    for (const int x : {previous.x(), previous.x() - 5, next.x() + next.width(), next.x() + next.width() + 10})
        RightPress(x);
    ToolbarPic_MouseDown(*form, 1, 0, float((previous.x() + 3) * TwipsPerPixel), 30);
    EXPECT_EQ(MenuAttr("frame"), "20");
}

TEST_F(CanvasToolbarTest, ARightClickOnAFrameButtonAsksOnce) {
    OpenMovieMenu();
    // The press is sent to the button widget as a real Qt event, unlike RightPress, which calls
    // the toolbar's handler. Only one answer is queued, so a press handled twice would find none
    // for its second question.
    QWidget& next = ToolWidget("next");
    Dialogs().Expect(DialogKind::Input, "Type the frame to use", Typed("4"));
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, next.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&next, &press);
    EXPECT_EQ(MenuAttr("frame"), "4");
}

TEST_F(CanvasToolbarTest, TheMoviePlaysPausesResumesStopsAndClosesOnTheCanvas) {
    // Movie time moves by AdvanceMs, so the clock has to exist before the movie is opened.
    TestMovieClock clock;
    OpenMovieMenu();
    const MovieState closed{false, "Play", false, false};
    EXPECT_EQ(State(), closed);
    Press("play");
    EXPECT_EQ(State(), (MovieState{true, "Pause", true, true}));
    ASSERT_NE(MciVideoWindow("menu"), nullptr);
    // Qt draws sibling widgets in the order of the children list, so the last child lies on top.
    EXPECT_EQ(form->Picture1->children().last(), MciVideoWindow("menu")) << "the video covers the buttons";
    EXPECT_EQ(MciVideoWindow("menu")->size(), form->Picture1->size());
    EXPECT_EQ(form->Timer1->interval(), 500);
    clock.AdvanceMs(400);
    Press("play");
    EXPECT_EQ(State(), (MovieState{true, "Resume play", false, true}));
    EXPECT_EQ(GetStatusMultimedia("menu"), "paused");
    Press("play");
    EXPECT_EQ(State(), (MovieState{true, "Pause", true, true}));
    EXPECT_EQ(GetStatusMultimedia("menu"), "playing");
    Press("stop");
    EXPECT_EQ(State(), (MovieState{true, "Play", false, true}));
    // After a stop the movie is still open and play starts it over, whereas after a pause play
    // goes on from where it was.
    Press("play");
    EXPECT_EQ(State(), (MovieState{true, "Pause", true, true}));
    EXPECT_EQ(GetPositionInFrames("menu"), 0) << "from the first frame again";

    // The timer's handler is called directly, which spares waiting for the 500 ms interval. It
    // leaves a running movie alone and, once the end is reached, brings the controls to the same
    // state as the stop button.
    Timer1_Timer(*form);
    EXPECT_TRUE(form->Timer1->isActive()) << "not at the end yet";
    clock.AdvanceMs(5000);
    Timer1_Timer(*form);
    EXPECT_EQ(State(), (MovieState{true, "Play", false, true})) << "stopped at its end";
    Press("closemovie");
    EXPECT_EQ(State(), closed);
    EXPECT_EQ(MciVideoWindow("menu"), nullptr);
}

TEST_F(CanvasToolbarTest, AnUnknownTooltipResumesAndALayoutClosesTheMovie) {
    TestMovieClock clock;
    OpenMovieMenu();
    Press("play");
    Press("play");
    // The tooltip decides what a press on play does. The second press above has paused the movie,
    // and a text that is none of the known ones must still resume it.
    Tool("play")->setToolTip("Abspielen");
    Press("play");
    EXPECT_EQ(GetStatusMultimedia("menu"), "playing");
    form->TreeView1_NodeClick(Element(10));  // the same menu: not laid out again
    EXPECT_TRUE(Canvas().MenuMovieOpen);
    // A real new layout, unlike the click on the menu already shown, closes the movie and resets
    // the controls.
    ParceMenu(*form, Element(10));
    EXPECT_EQ(State(), (MovieState{false, "Play", false, false}));
}

TEST_F(CanvasToolbarTest, AMovieThatCannotBePlayedIsReportedAndStaysClosed) {
    OpenMenu(MenuProject(R"(backgroundVideoID="none")", Button(20, QRect(10, 10, 40, 30))));
    WriteProgramFile("broken.avi", "not a movie");
    // The menu has no background of its own, so the unplayable file is set directly on the canvas.
    Canvas().MenuBackgroundFile = TestProgramFolder() + "/broken.avi";
    Dialogs().ExpectMessage("Error loading file for playing");
    Press("play");
    EXPECT_EQ(State(), (MovieState{false, "Play", false, false}));
    EXPECT_TRUE(form->lblMovieInfo->isHidden());

    // With no background file, play and stop pass without a message, while next still writes the
    // first frame value, -1.
    Canvas().MenuBackgroundFile.clear();
    Press("play");
    Press("stop");
    Press("next");
    EXPECT_EQ(State(), (MovieState{false, "Play", false, false})) << "no background: nothing";
    EXPECT_EQ(MenuAttr("frame"), "-1") << "the frame is stored all the same";
}

TEST_F(CanvasToolbarTest, TheLockKeepsButtonsInPlaceAndIsSavedWithTheMenu) {
    OpenMovieMenu();
    // A button has to be selected, because the lock is seen by its effect on the selection frame:
    // hidden while locked, back when unlocked.
    Label1_Click(*form, 1);
    Tool("lock")->trigger();  // the toolbar toggles it, then runs the click
    EXPECT_TRUE(Tool("lock")->isChecked());
    EXPECT_EQ(MenuAttr("lock"), "-1");
    EXPECT_TRUE(Frame().isHidden());
    EXPECT_TRUE(Shared().FileChanged);
    Tool("lock")->trigger();
    EXPECT_EQ(MenuAttr("lock"), "0");
    EXPECT_FALSE(Frame().isHidden()) << "the selected button clicked again";
    EXPECT_EQ(UndoStack().UndoTop, -1);

    // From here the frame is around the overlay and no longer around the button, which is the case
    // where locking must not hide it.
    Press("shapeSelect");
    EXPECT_EQ(Frame().ToControl(), Overlay(1));
    Tool("lock")->trigger();
    EXPECT_FALSE(Frame().isHidden()) << "a frame around an overlay stays";
}

TEST_F(CanvasToolbarTest, SelectTheShapeMovesTheSelectionToTheOverlay) {
    OpenMovieMenu();
    Press("shapeSelect");
    EXPECT_EQ(Frame().ToControl(), nullptr) << "nothing without a selected button";
    Label1_Click(*form, 1);
    Press("shapeSelect");
    EXPECT_EQ(Frame().ToControl(), Overlay(1));
    EXPECT_TRUE(Frame().AllowMove());
    EXPECT_FALSE(Frame().isHidden());
    // With the selection handed to the overlay, the button index falls back to 0, and the property
    // list and the tools for selecting the shape and deleting the button are switched off.
    EXPECT_FALSE(form->frmProp->Properties1->isEnabled());
    EXPECT_EQ(Canvas().SelectedShapeIndex, 1);
    EXPECT_EQ(Canvas().SelectedButtonIndex, 0);
    EXPECT_FALSE(Tool("shapeSelect")->isEnabled());
    EXPECT_FALSE(Tool("buttonDel")->isEnabled());
}

TEST_F(CanvasToolbarTest, TheShapeMenusOpenBelowTheirButtons) {
    OpenMovieMenu();
    for (const auto& [key, menu] : {std::pair{"shapeName", "mnuOverlays"}, {"shapeLineWidth", "mnuOverlayWidth"}}) {
        Press(key);
        QMenu* popup = form->Item(menu)->menu();
        EXPECT_TRUE(popup->isVisible()) << key;
        const QWidget& button = ToolWidget(key);
        // The menu opens 3 pixels right of the button's left edge and 3 below its bottom, in
        // screen coordinates.
        EXPECT_EQ(popup->pos(), button.mapToGlobal(QPoint(3, button.height() + 3))) << key;
        // Closed before the next round, so the second menu does not open while the first is still
        // up.
        popup->hide();
    }
}

TEST_F(CanvasToolbarTest, HelpShowsTheMenusPageOwnedAsTheHelpMenuSays) {
    OpenMovieMenu();
    CopyProgramData("Orvelline.help");
    form->Item("mnuHelpOnTop")->setChecked(false);
    Press("help");
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->documentTitle(), "Designing a menu");
    EXPECT_EQ(HelpWindow()->parentWidget(), nullptr);
    // The window is already open at this point, so the second press must give it the form as
    // parent, which keeps it above the form. It is fetched again instead of reusing an earlier
    // pointer.
    form->Item("mnuHelpOnTop")->setChecked(true);
    Press("help");
    EXPECT_EQ(HelpWindow()->parentWidget(), form.get());
}
