// The frame of the button and menu property windows: where its parts lie, its
// looks, auto-hide driven through its handlers with a test pointer, closing,
// moving and sizing, and activation by the focus.

#include "mainwindow/Form1Fixture.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "services/cToolTipNew.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "support/ProgramState.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

// A property window docked in a window of its own at (100, 100), 800 x 600.
class ToolWindowTest : public ::testing::Test {
protected:
    // Leaves the window visible, unpinned and inactive, yet still 281 high: unpinning does not
    // fold it, the first deactivation does. The tests of the pin rely on that height.
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->setGeometry(100, 100, 800, 600);
        outside = new QLineEdit(host.get());  // takes the focus first: the window starts inactive
        window = new frmPropMenu(host.get());
        window->MoveWindow(500, 40, 169, 281);
        window->SetPinned(false);
        // Sets the height to unfold to, so that tests which collapse the window first get back to
        // 281 whatever was stored before.
        window->ActiveHeight = 281;
        host->show();
        ProcessPendingEvents();
    }

    // The pointer at a point of the window (outer pixels).
    void PointAt(QPoint inWindow) const { Pointer().position = window->mapToGlobal(inWindow); }
    // The caption bar told that the pointer moved over it with no button held.
    void Hover() const { window->Picture1_MouseMove(0, 0, 50, 8); }
    bool TimerOn() const { return window->Timer1->isActive(); }

    // Reads the picture the control has drawn for itself, not the screen, so the result does not
    // depend on what covers the window.
    static bool IsColor(const PictureBox& picture, int x, int y, int32_t color) {
        return picture.Image().pixel(x, y) == ControlColor(color).rgb();
    }
    bool IsFore(const PictureBox& picture, int x, int y) const { return IsColor(picture, x, y, picture.ForeColor()); }
    // Which sides of the close button's outline are drawn: left, top, right, bottom.
    std::array<bool, 4> CloseOutline() const {
        // The button is 12 x 12 pixels, so 0 and 11 are its outer columns and rows, and 6 is a
        // point about the middle of a side. False means that the side is not in the fore colour.
        const PictureBox& x = *window->PicX;
        return {IsFore(x, 0, 6), IsFore(x, 6, 0), IsFore(x, 11, 6), IsFore(x, 6, 11)};
    }
    // Lying (needle across at the middle row) or upright (needle down below the cross bar).
    bool PinLies() const { return IsFore(*window->Picture1, window->PinLeft + 1, 8); }
    // Row 12 lies below the middle row 8 that PinLies looks at, so the two tell the positions of
    // the needle apart.
    bool PinStands() const { return IsFore(*window->Picture1, window->PinLeft + 6, 12); }
    // Samples the left, right and top sides of the frame. The columns come from PinLeft and
    // PinRight, which move with the window's width.
    bool PinFramed() const {
        const PictureBox& bar = *window->Picture1;
        return IsFore(bar, window->PinLeft, 4) && IsFore(bar, window->PinRight, 4) &&
               IsFore(bar, window->PinLeft + 8, window->PinTop);
    }

    // The host's right outer edge in the host's own coordinates.
    int RightEdge() const { return host->frameGeometry().right() + 1 - host->geometry().x(); }

    // The host is the parent passed to both widgets below, which are plain pointers and are not
    // deleted by the fixture.
    std::unique_ptr<QWidget> host;
    QLineEdit* outside = nullptr;
    frmPropMenu* window = nullptr;
};

// Two windows docked in one host whose line edit keeps the focus, so that both stay inactive.
template <typename Window>
struct InactivePair {
    InactivePair() { host.setGeometry(100, 100, 600, 450); }
    // The focus is set once the host is shown, and pending events are handled before the check,
    // because an active window has other caption colours and would spoil a comparison of pictures.
    // As a gtest ASSERT, the check has to sit in a function returning void.
    void Show() {
        host.show();
        focus->setFocus();
        ProcessPendingEvents();
        ASSERT_FALSE(first->IsActive() || second->IsActive());
    }
    // Stays the first member: the initialisers below pass its address to the widgets they make,
    // and members are initialised in the order they are declared.
    QWidget host;
    QLineEdit* focus = new QLineEdit(&host);
    Window* first = new Window(&host);
    Window* second = new Window(&host);
};

}  // namespace

// Checks the layout against formulas in W and H, the size inside a border of 3 pixels on each
// side. For the button window of 169 x 293 they are 163 and 287: the close button starts at 146,
// the pin spans 130 to 142, and the property list is 153 wide and 287 - 49 - 32 = 206 high.
TEST(ToolWindowFrame, PartsLieWhereTheLayoutPutsThem) {
    struct Case {
        // A function makes the window because the cases use two classes, handled from here on
        // through their common base. The frame below the list is 49 high in one and 57 in the
        // other.
        std::function<std::unique_ptr<ToolWindowFrame>()> make;
        int width, height, frameHeight;
    };
    const Case cases[] = {
        {[] { return std::make_unique<frmProp>(); }, 169, 293, 49},
        {[] { return std::make_unique<frmProp>(); }, 240, 400, 49},
        {[] { return std::make_unique<frmPropMenu>(); }, 169, 281, 57},
        {[] { return std::make_unique<frmPropMenu>(); }, 201, 350, 57},
    };
    for (const Case& c : cases) {
        auto window = c.make();
        SCOPED_TRACE((window->objectName() + QString(" %1 x %2").arg(c.width).arg(c.height)).toStdString());
        window->MoveWindow(0, 0, c.width, c.height);  // hidden: laid out all the same
        const int W = c.width - 6, H = c.height - 6;  // inside the sizing border
        EXPECT_EQ(window->Picture1->geometry(), QRect(0, 0, W, 19));
        EXPECT_EQ(window->PicX->geometry(), QRect(W - 17, 4, 12, 12)) << "x = W - 17 ... W - 6";
        EXPECT_EQ(window->PinLeft, W - 33);
        EXPECT_EQ(window->PinRight, W - 21);
        EXPECT_EQ(std::make_pair(window->PinTop, window->PinBottom), std::make_pair(3, 14));
        EXPECT_EQ(window->Shape1->geometry(), QRect(1, 1, W - 2, H - 2));
        EXPECT_EQ(window->Picture4->geometry(), QRect(3, 19, W - 6, H - 22)) << "3 pixels inside the right and bottom";
        EXPECT_EQ(window->Properties1->geometry(), QRect(2, 2, W - 10, H - c.frameHeight - 32));
        // The frame is looked up by type next to the list. QRect::bottom() is the last row inside,
        // so + 4 leaves three free rows: a list at 2 with height 206 ends in row 207, and the
        // frame starts at 211.
        const QWidget* frame = window->Properties1->parentWidget()->findChild<QGroupBox*>();
        EXPECT_EQ(frame->geometry(), QRect(2, window->Properties1->geometry().bottom() + 4, W - 10, c.frameHeight));
        // The lists in the frame grow with it: their left edges stay, and their right edges keep 5
        // pixels from the frame's.
        for (const QListWidget* list : frame->findChildren<QListWidget*>())
            EXPECT_EQ(list->width(), frame->width() - list->x() - 5) << list->objectName().toStdString();
        // 19 for the caption bar and 6 for the upper and lower border, whatever the height of the
        // case.
        EXPECT_EQ(window->CollapsedHeight(), 25) << "the caption bar and the borders";
    }
}

// At 60 x 25 the inside is 54 x 19. The list's height would be 19 - 49 - 32 = -62, so the old one
// stays, while the width is still taken as 44. A collapsed window has this height of 25, so this
// is an everyday case.
TEST(ToolWindowFrame, AWindowTooSmallForItsPartsKeepsTheirLastSizes) {
    frmProp window;
    const QRect list = window.Properties1->geometry();
    window.MoveWindow(0, 0, 60, 25);
    EXPECT_EQ(window.Properties1->height(), list.height()) << "a negative height is not taken";
    EXPECT_EQ(window.Properties1->width(), 60 - 6 - 10);
    EXPECT_EQ(window.PicX->x(), 60 - 6 - 17);
}

// Start-up sizes the windows several times before they are shown; the gradient
// inside the sizing border is drawn for the size they have then, as a drawing
// asked for once shown.
TEST(ToolWindowFrame, AWindowSizedWhileHiddenShowsTheGradientOfItsLastSize) {
    // Three ways to the same size: sized twice and left to its own drawing, drawn by request while
    // hidden, and drawn by request once shown. The last is the pattern for the other two.
    frmPropMenu sizedTwice, drawnWhileHidden, drawnShown;
    // A different size first, so that a gradient kept from 240 x 400 would be noticed.
    for (ToolWindowFrame* window : {&sizedTwice, &drawnWhileHidden}) window->MoveWindow(0, 0, 240, 400);
    for (ToolWindowFrame* window : {&sizedTwice, &drawnWhileHidden, &drawnShown}) {
        window->MoveWindow(0, 0, 169, 281);
        if (window == &drawnWhileHidden) window->Form_Paint();
        window->show();
    }
    drawnShown.Form_Paint();
    // The inner picture is found as a direct child of the window; the other picture boxes lie
    // deeper and must not be picked up.
    const auto inner = [](const ToolWindowFrame& window) {
        return window.findChild<PictureBox*>(QString(), Qt::FindDirectChildrenOnly)->Image();
    };
    // 169 and 281 less 6 for the border. The size is asserted first, because two empty pictures
    // would compare equal as well.
    ASSERT_EQ(inner(sizedTwice).size(), QSize(163, 275));
    EXPECT_EQ(inner(sizedTwice), inner(drawnShown));
    EXPECT_EQ(inner(drawnWhileHidden), inner(drawnShown));
}

// A window hidden at start-up makes its property lines and its inner picture
// when first shown; what it shows then is what it showed when both were made
// at once and kept in step with every size it passed through.
TEST(ToolWindowFrame, AWindowFirstShownAfterChangesWhileHiddenLooksAsIfMadeAtOnce) {
    InactivePair<frmPropMenu> windows;
    frmPropMenu *early = windows.first, *late = windows.second;
    // Asking for the count has the lines made now, while the window is hidden; the second window
    // is not asked and makes them when first shown.
    early->Properties1->LinesCount();
    for (frmPropMenu* window : {early, late}) {
        // Both windows get the same changes in the same order: a first size, the width of the
        // middle column, then the final size. A change made to the late one before its lines exist
        // must still reach them.
        window->MoveWindow(0, 0, 240, 400);
        window->Properties1->SetMiddleWidth(90);
        // With a width of 201 the first window ends at 211, so the one at 300 does not overlap it.
        // The place does not matter for the pictures compared.
        window->MoveWindow(window == early ? 10 : 300, 20, 201, 350);
    }
    windows.Show();
    const QImage earlyLook = early->grab().toImage(), lateLook = late->grab().toImage();
    ASSERT_EQ(lateLook.size(), QSize(201, 350));
    EXPECT_EQ(earlyLook, lateLook);
    // Checks a caption as text too, since two windows without lines would look the same.
    EXPECT_EQ(late->Properties1->Caption(7, 1), "menuName");
}

// The caption bar asked for while the window is hidden is the last one asked
// for, drawn with the close button when the window shows.
TEST(ToolWindowFrame, ACaptionBarAskedForWhileHiddenShowsWhenTheWindowDoes) {
    InactivePair<frmProp> windows;
    frmProp *hidden = windows.first, *shown = windows.second;
    // A child hidden explicitly stays hidden when its parent is shown, so the host can come up
    // with just one of the two visible.
    hidden->hide();
    windows.Show();
    for (frmProp* window : {hidden, shown}) {
        // Size and pin change while one window is hidden and the other is shown. Both change the
        // caption bar, the first its width and the place of its buttons, the second the pin's
        // needle.
        window->MoveWindow(0, 0, 220, 300);
        window->SetPinned(false);
    }
    hidden->show();
    ASSERT_FALSE(hidden->IsActive() || shown->IsActive());
    EXPECT_EQ(hidden->Picture1->Image(), shown->Picture1->Image());
    const PictureBox& close = *hidden->PicX;
    // Looks for a drawn pixel besides comparing the pictures, as two blank close buttons would be
    // equal too.
    EXPECT_EQ(close.Image().pixel(0, 6), ControlColor(close.ForeColor()).rgb()) << "the close button's outline";
    EXPECT_EQ(close.Image(), shown->PicX->Image());
}

// Each case brings the window into a start state, sets the pin, fires one event and compares
// height, timer and activity. Collapsed is 25 and unfolded 281. The timer runs just while an
// inactive window is unfolded by the pointer.
TEST_F(ToolWindowTest, AutoHideFollowsActivationHoverAndTimerTicks) {
    enum Start { Active, Collapsed, Unfolded };
    struct Case {
        const char* what;
        bool pinned;
        Start start;
        std::function<void()> event;
        int height;
        bool timer;
        bool active;
    };
    // Well inside the window of 169 x 281, away from the border that the later cases point at.
    const QPoint inside(80, 100);
    const Case cases[] = {
        {"activation unfolds", false, Collapsed, [this] { window->Form_Activate(); }, 281, false, true},
        {"deactivation collapses", false, Active, [this] { window->Form_Deactivate(); }, 25, false, false},
        {"a pinned window keeps its height", true, Active, [this] { window->Form_Deactivate(); }, 281, false, false},
        {"hover unfolds and starts the timer", false, Collapsed, [this] { Hover(); }, 281, true, false},
        {"a pinned window never starts it", true, Collapsed, [this] { Hover(); }, 25, false, false},
        {"hover on an active window changes nothing", false, Active, [this] { Hover(); }, 281, false, true},
        {"a tick with the pointer inside keeps it unfolded", false, Unfolded,
         [this, inside] {
             // The tick reads the test pointer, so the pointer has to be placed before the handler
             // is called.
             PointAt(inside);
             window->Timer1_Timer();
         },
         281, true, false},
        {"a tick with the pointer outside collapses it", false, Unfolded,
         [this] {
             // 200 is beyond the width of 169, so the pointer is to the right of the window while
             // its row still crosses it.
             PointAt({200, 100});
             window->Timer1_Timer();
         },
         25, false, false},
        {"the leftmost column is outside", false, Unfolded,
         [this] {
             // Column 0 belongs to the window's rectangle and still counts as outside, so the test
             // for being inside is strict at this edge. Row 0 is treated the same way below.
             PointAt({0, 100});
             window->Timer1_Timer();
         },
         25, false, false},
        {"the top row is outside", false, Unfolded,
         [this] {
             PointAt({80, 0});
             window->Timer1_Timer();
         },
         25, false, false},
        {"activation stops the timer", false, Unfolded, [this] { window->Form_Activate(); }, 281, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pin is released first, since a pinned window would not collapse on deactivation.
        // Activating then gives full height and stops a timer left running by the case before.
        window->SetPinned(false);
        window->Form_Activate();
        if (c.start != Active) window->Form_Deactivate();
        // Hover unfolds the window without activating it and starts the timer, the state the ticks
        // are meant for.
        if (c.start == Unfolded) Hover();
        // The pin of the case comes after the start state is reached, which is how a pinned window
        // can be 25 high here.
        window->SetPinned(c.pinned);
        c.event();
        EXPECT_EQ(window->height(), c.height);
        EXPECT_EQ(TimerOn(), c.timer);
        EXPECT_EQ(window->IsActive(), c.active);
        EXPECT_EQ(window->width(), 169);
        // Folding and unfolding change the height alone, so the upper left corner and the width
        // are compared after each event.
        EXPECT_EQ(window->pos(), QPoint(500, 40)) << "the window keeps its place";
    }
}

// The height moves from 281 to 330 by a resize while active. Deactivation must store that 330 and
// not the 25 it folds to, or the next unfolding would open to a bare caption bar.
TEST_F(ToolWindowTest, AHeightChosenWhileActiveIsTheOneItUnfoldsTo) {
    window->Form_Activate();
    window->MoveWindow(window->x(), window->y(), 169, 330);
    window->Form_Deactivate();
    EXPECT_EQ(window->ActiveHeight, 330);
    EXPECT_EQ(window->height(), 25);
    Hover();
    EXPECT_EQ(window->height(), 330);
}

// Walks the pin through its looks in the order a user causes them: move, press, release, leave.
// The needle shows the state and the frame shows that the pointer is on the pin, so the two are
// checked apart.
TEST_F(ToolWindowTest, ThePinTogglesOnAReleaseOverItAndShowsItsLooks) {
    const float pinX = float(window->PinLeft + 5), pinY = 8;
    ASSERT_TRUE(PinLies()) << "unpinned";
    // The move over the pin comes before the press and takes the mouse capture, by which the bar
    // learns that the pointer has left even when it goes to another widget.
    window->Picture1_MouseMove(0, 0, pinX, pinY);
    EXPECT_TRUE(PinFramed()) << "hot";
    EXPECT_EQ(MouseCaptureHolder(), window->Picture1);
    window->Picture1_MouseDown(1, 0, pinX, pinY);
    EXPECT_TRUE(PinStands()) << "pressed shows what a release makes of it";
    EXPECT_TRUE(PinFramed());
    window->Picture1_MouseUp(1, 0, pinX, pinY);
    EXPECT_TRUE(window->Pinned());
    EXPECT_TRUE(PinStands());
    EXPECT_TRUE(PinFramed()) << "the pointer is still there";
    EXPECT_EQ(window->height(), 281) << "toggling never resizes";

    window->Picture1_MouseMove(0, 0, 20, 8);  // off the pin
    EXPECT_EQ(MouseCaptureHolder(), nullptr);
    EXPECT_FALSE(PinFramed()) << "normal look";
    EXPECT_TRUE(PinStands());

    // Pressed on the pin and released beside it; the right button does nothing.
    window->Picture1_MouseMove(0, 0, pinX, pinY);
    window->Picture1_MouseDown(1, 0, pinX, pinY);
    // Four pixels right of the pin, so the release that follows must not toggle. The window was
    // pinned before, hence the standing needle.
    window->Picture1_MouseMove(1, 0, float(window->PinRight + 4), pinY);
    EXPECT_TRUE(PinStands()) << "leaving the pin with the button held gives the normal look";
    window->Picture1_MouseUp(1, 0, float(window->PinRight + 4), pinY);
    // Button 2 is the right one: a full press and release on the pin leaves it pinned.
    window->Picture1_MouseDown(2, 0, pinX, pinY);
    window->Picture1_MouseUp(2, 0, pinX, pinY);
    EXPECT_TRUE(window->Pinned());
    // The pinned state can also be read as "1" in the tag of PicAutoHide. That control itself
    // stays hidden, as the pin that is seen is drawn into Picture1.
    const QString pinTag = ControlTag(*window->PicAutoHide);
    EXPECT_EQ(pinTag, "1");
    EXPECT_TRUE(window->PicAutoHide->isHidden());
}

// Goes through Qt's events instead of calling the handlers. A click that toggled twice would leave
// the pin as it was, so the expected true and then false also prove that it acts once.
TEST_F(ToolWindowTest, ARealClickOnThePinTogglesItOnceAndOneOnTheCloseButtonHidesTheWindow) {
    const QPoint pin(window->PinLeft + 5, 8);
    for (const bool pinned : {true, false}) {
        // Moves without a button first, as a real pointer reaches the pin before it presses.
        SendMouse(window->Picture1, QEvent::MouseMove, pin, Qt::NoButton, Qt::NoButton);
        Click(window->Picture1, pin);
        EXPECT_EQ(window->Pinned(), pinned);
    }
    Click(window->PicX, {6, 6});
    EXPECT_TRUE(window->isHidden());
}

TEST_F(ToolWindowTest, TheCaptionBarShowsTheTitleOfTheLanguageAndTheButtonsHaveTheirTips) {
    // Kept from before the language is loaded, to show that the title drawn in the bar has changed
    // and not just the text of the label.
    const QImage english = window->Picture1->Image();
    LangDoc().load_string(R"(<Language><frmPropMenu_Design Label3="Menü" Label1="ein"/></Language>)");
    LoadTextForDesign(*window);  // what the language switch does, then it repaints the caption bar
    // The title is painted into the picture, so new label text shows in the bar after a repaint.
    window->Picture1_Paint();
    EXPECT_EQ(window->Label3->text(), "Menü");
    EXPECT_EQ(window->Label1->text(), "ein");
    EXPECT_NE(window->Picture1->Image(), english);
    EXPECT_TRUE(window->TipManager->ToolTipCaption(window->PicX, "Close"));
    EXPECT_TRUE(window->TipManager->ToolTipCaption(window->PicAutoHide, "Toggle auto hide"));
}

// The looks are told by two things: which sides of the outline have the fore colour, and the back
// colour. Normal has all four sides, hot left and top, pressed right and bottom.
TEST_F(ToolWindowTest, TheCloseButtonShowsItsLooksAndHidesTheWindowOnARelease) {
    EXPECT_EQ(window->PicX->BackColor(), ColorValue(SystemColor(5))) << "design colours before any activation";
    EXPECT_EQ(CloseOutline(), (std::array<bool, 4>{true, true, true, true}));
    // Deactivation gives the button the caption bar's back colour in place of its design colour.
    // That colour is noted here, as the button must return to it at the end.
    window->Form_Deactivate();
    const int32_t captionBack = window->Picture1->BackColor();
    EXPECT_EQ(window->PicX->BackColor(), captionBack);

    window->PicX_MouseMove(0, 0, 6, 6);
    EXPECT_EQ(CloseOutline(), (std::array<bool, 4>{true, true, false, false})) << "hot";
    EXPECT_EQ(window->PicX->BackColor(), ColorValue(SystemColor(3)));
    EXPECT_EQ(MouseCaptureHolder(), window->PicX);
    window->PicX_MouseDown(1, 0, 6, 6);
    EXPECT_EQ(CloseOutline(), (std::array<bool, 4>{false, false, true, true})) << "pressed";
    // 14 lies beyond the button's 12 columns. Leaving gives back the normal look and the capture
    // even though the button is still held.
    window->PicX_MouseMove(1, 0, 14, 6);
    EXPECT_EQ(CloseOutline(), (std::array<bool, 4>{true, true, true, true})) << "left with the button held";
    EXPECT_EQ(MouseCaptureHolder(), nullptr);
    // Hiding needs the left button released inside; a release at 14 and one with the right button
    // are both tried without effect.
    window->PicX_MouseUp(1, 0, 14, 6);
    EXPECT_TRUE(window->isVisible()) << "released outside";
    window->PicX_MouseUp(2, 0, 6, 6);
    EXPECT_TRUE(window->isVisible()) << "the right button";

    window->PicX_MouseDown(1, 0, 6, 6);
    window->PicX_MouseUp(1, 0, 6, 6);
    EXPECT_FALSE(window->isVisible());
    // The window was hidden while the button looked pressed, so showing it again has to bring back
    // the normal outline and colour.
    window->show();
    EXPECT_EQ(CloseOutline(), (std::array<bool, 4>{true, true, true, true})) << "normal again when shown";
    EXPECT_EQ(window->PicX->BackColor(), captionBack);
}

// Two ways to close: the user's is refused and turned into hiding, which is why close() returns
// false, while Unload goes through.
TEST_F(ToolWindowTest, TheUsersCloseHidesAndTheProgramsUnloadCloses) {
    EXPECT_FALSE(window->close()) << "the window's own close command is cancelled";
    EXPECT_TRUE(window->isHidden());
    bool Cancel = false;
    // The 1 marks an unload by the program. Cancel starts as false and must stay so, or the window
    // could hold up the end of the program.
    window->Form_QueryUnload(Cancel, 1);
    EXPECT_FALSE(Cancel);
    window->show();
    window->Unload();
    EXPECT_TRUE(window->isHidden());
}

// The tag is the host's outer right edge less the window's left. With a host without a frame the
// edge is 800, so a drag from 500 to 600 stores 200.
TEST_F(ToolWindowTest, MovingByTheCaptionBarStoresTheDistanceFromTheMainWindowsRightEdge) {
    struct Case {
        QPoint by;
        int left;  // in the host
    };
    for (const Case& c : {Case{{100, 20}, 600}, Case{{-100, 5}, 400}, Case{{200, 0}, 700}}) {
        // Starts each case from the same place, so that the moves do not add up from one case to
        // the next.
        window->MoveWindow(500, 40, 169, 281);
        PointAt({60, 8});
        window->Picture1_MouseDown(1, 0, 60, 8);
        // The drag is split in two moves, for {100, 20} first 10 across and then 90 across and 20
        // down. The end must match the whole way, so a drag that added the distance from the start
        // twice would be found.
        Pointer().position += QPoint(10, 0);
        window->Picture1_MouseMove(1, 0, 0, 0);
        Pointer().position += c.by - QPoint(10, 0);
        window->Picture1_MouseMove(1, 0, 0, 0);
        window->Picture1_MouseUp(1, 0, 0, 0);
        EXPECT_EQ(window->pos(), QPoint(c.left, 40 + c.by.y()));
        EXPECT_EQ(ControlTag(*window), QString::number(RightEdge() - c.left));
    }
    // A press and release without a move stores the distance too. At 850 the window lies past an
    // edge at 800, which gives -50: negative numbers are kept, not cut to 0.
    window->MoveWindow(850, 40, 169, 281);
    PointAt({60, 8});
    window->Picture1_MouseDown(1, 0, 60, 8);
    window->Picture1_MouseUp(1, 0, 60, 8);
    EXPECT_EQ(ControlTag(*window), QString::number(RightEdge() - 850)) << "right of the main window's edge";
    EXPECT_LT(RightEdge() - 850, 0);
}

// Drives the border with Qt's mouse events while the test pointer moves along on the screen. It
// covers one side and one corner, and the parts inside must follow the new size.
TEST_F(ToolWindowTest, TheSizingBorderResizesAndLaysTheWindowOut) {
    // Column 168 is the last of the 169, on the right border and far from the corners, so the 40
    // pixels down have no effect on the height.
    PointAt({168, 100});
    SendMouse(window, QEvent::MouseButtonPress, {168, 100}, Qt::LeftButton, Qt::LeftButton);
    Pointer().position += QPoint(31, 40);
    SendMouse(window, QEvent::MouseMove, {199, 140}, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, {199, 140}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window->size(), QSize(200, 281)) << "the right edge only";
    EXPECT_EQ(window->Picture1->width(), 194);
    EXPECT_EQ(window->PicX->x(), 194 - 17);

    // Near the upper left corner both edges follow the pointer and the opposite corner stays: 490
    // + 210 is the old right edge of 700, and 60 + 261 the old bottom of 321.
    PointAt({2, 2});
    SendMouse(window, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    Pointer().position += QPoint(-10, 20);
    SendMouse(window, QEvent::MouseMove, {2, 2}, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window->geometry(), QRect(490, 60, 210, 261)) << "the top-left corner";
    // The left edge has moved, so the stored distance has to change as it does after a move by the
    // caption bar.
    EXPECT_EQ(ControlTag(*window), QString::number(RightEdge() - 490));
}

TEST_F(ToolWindowTest, FocusEnteringAndLeavingTheWindowActivatesAndDeactivatesIt) {
    // Qt delivers focus to widgets of the active window, so the host has to be active before
    // setFocus can have an effect.
    QApplication::setActiveWindow(host.get());
    window->Properties1->Text1(7)->setFocus();
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(window->Picture1->BackColor(), ColorValue(SystemColor(2)));

    // The popup is a window of its own but a child of the property list. Focus that goes there
    // must count as still in the tool window, or opening a list would fold the window away under
    // it.
    auto* popup = new QLineEdit(window->Properties1);  // a list's popup, which leads back to the window
    popup->setWindowFlag(Qt::Popup);
    popup->show();
    popup->setFocus();
    EXPECT_TRUE(window->IsActive());
    popup->close();

    // Puts the focus back inside, so that the move to the outside line is a true leaving of the
    // window.
    window->Properties1->Text1(7)->setFocus();
    outside->setFocus();
    EXPECT_FALSE(window->IsActive());
    EXPECT_EQ(window->height(), 25);
    EXPECT_EQ(window->Picture1->BackColor(), ColorValue(SystemColor(3)));

    // A press on a part of the program that takes no focus deactivates it too.
    window->Properties1->Text1(7)->setFocus();
    ASSERT_TRUE(window->IsActive());
    // A plain QWidget does not accept focus by click, so the line keeps it and no focus change
    // tells the window. The page lies at 0 to 300 in the host, clear of the window at 500.
    auto* page = new QWidget(host.get());
    page->setGeometry(0, 100, 300, 300);
    page->show();
    SendMouse(page, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(window->IsActive());
}

// One window is left unpinned and folded, the other pinned, and both are saved by closing the main
// window and read by a second one. The inner block ends the first form before the second is made.
TEST_F(Form1Test, ThePinAndTheFullHeightOfTheToolWindowsComeBackAfterARestart) {
    {
        auto form = Start();
        frmProp& button = *form->frmProp;
        button.SetPinned(false);
        // Folded to 25 while its full height is 320: the file must get the 320, or the window
        // would have nothing to unfold to after the restart.
        button.MoveWindow(button.x(), button.y(), 180, button.CollapsedHeight());  // hidden away
        button.ActiveHeight = 320;
        frmPropMenu& menu = *form->frmPropMenu;
        menu.SetPinned(true);
        menu.MoveWindow(menu.x(), menu.y(), 169, 300);
        EXPECT_TRUE(form->close());
    }
    const QByteArray ini = ReadTestFile(SettingsFilePath());
    // The pin is stored the other way round from what the key suggests: -1 for the unpinned button
    // window and 0 for the pinned menu window.
    for (const char* line :
         {"PropPined=-1", "PropHeight=320", "PropWidth=180", "PropMenuPined=0", "PropMenuHeight=300"})
        EXPECT_TRUE(ini.contains(line)) << line;

    // Clears what the program holds in memory, so that the pins and sizes checked below have to
    // come from the settings file.
    ResetProgramState();  // a restart
    Form1 form;
    form.show();
    ProcessPendingEvents();
    EXPECT_FALSE(form.frmProp->Pinned());
    EXPECT_EQ(form.frmProp->ActiveHeight, 320);
    // An unpinned window opens folded, with the stored width of 180. The 320 waits in ActiveHeight
    // until the activation below.
    EXPECT_EQ(form.frmProp->size(), QSize(180, form.frmProp->CollapsedHeight())) << "not active at the start";
    // 180 less 6 for the border: the caption bar has been laid out for the restored width, not for
    // the design size.
    EXPECT_EQ(form.frmProp->Picture1->width(), 174) << "laid out at its size";
    form.frmProp->Form_Activate();
    EXPECT_EQ(form.frmProp->height(), 320);
    EXPECT_TRUE(form.frmPropMenu->Pinned());
    // The pinned window comes back at its full 300 without being activated.
    EXPECT_EQ(form.frmPropMenu->height(), 300);
}
