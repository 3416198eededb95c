// The capture of another program's window on a real X server: run by the
// dvdsubedit_x11 test under xvfb-run, skipped in the offscreen run.

#include "CaptureTargetPicture.h"
#include "dvdsubedit/ButtonSetPaste.h"
#include "DVDSubEditFixture.h"
#include "platform/capture.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "project/ExtraInfo.h"
#include "support/DialogScript.h"
#include "support/OverlayPixels.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTimer>

namespace {

// Lets the other program and the X server go on for a moment.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Runs a nested event loop rather than sleeping, so this program's own windows keep handling
    // events during the wait.
    loop.exec();
}

// Starts a second program that puts up the window to capture, and holds its process and window
// number for the test. The test body begins only when that window is really the one under the
// pointer at PictureCentre.
class X11CaptureTest : public DVDSubEditTest {
protected:
    void SetUp() override {
        DVDSubEditTest::SetUp();
        // The skip leaves SetUp at once, before the target is started. TearDown still runs, so it
        // must cope with a process that never began.
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X11 session; the dvdsubedit_x11 test runs it under xvfb-run";
        SetTestPointer(nullptr);
        SetCaptureSettleMs(300);
        target.start(CAPTURE_TARGET_PROGRAM, {});
        ASSERT_TRUE(target.waitForReadyRead(10000)) << "the target program did not start";
        // The target announces itself with the word ready and its window number, parted by a
        // space. value() gives an empty array for a missing word, so a short line fails the check
        // below instead of reading past the list.
        const QList<QByteArray> ready = target.readLine().trimmed().split(' ');
        ASSERT_EQ(ready.value(0), "ready");
        targetWindow = ready.value(1).toULongLong();
        // Both of its windows mapped, the cover on top of the picture's right half.
        const QDeadlineTimer deadline(5000);
        while (WindowAt(PictureCentre()).Handle() != targetWindow && !deadline.hasExpired()) RunEventsFor(50);
        // The loop also ends when its five seconds are up, so the window is checked once more
        // before the test may rely on it.
        ASSERT_EQ(WindowAt(PictureCentre()).Handle(), targetWindow);
    }
    void TearDown() override {
        if (target.state() != QProcess::NotRunning) {
            // Ends the process and waits for it before the QProcess member is destroyed, which
            // must not happen while it runs.
            target.kill();
            target.waitForFinished();
        }
        DVDSubEditTest::TearDown();
    }

    // A quarter of the width in from the left is the middle of the uncovered half, with the
    // target's picture starting at (100, 100) on the screen.
    static QPoint PictureCentre() { return {100 + TargetWidth / 4, 100 + TargetHeight / 2}; }
    // Moves the pointer to the point as a side effect and leaves it there.
    static CaptureTarget WindowAt(QPoint at) {
        SetPointerPosition(at);
        QCoreApplication::processEvents();
        return WindowAtCursor();
    }

    QProcess target;
    qulonglong targetWindow = 0;
};

TEST_F(X11CaptureTest, ADropRaisesTheHalfCoveredWindowFindsItsSevenFramesAndPastesThem) {
    auto& window = OpenWindow();
    window.move(900, 760);
    ProcessPendingEvents();

    // Plays a drag from the window's picture box: a move with the button held, the pointer carried
    // to the target, another move, then the release. The last two calls pass 0, 0 and the target
    // is still found, so the window under the pointer counts and not the coordinates handed in.
    window.Picture1_MouseMove(1, 0, 5, 5);
    SetPointerPosition(PictureCentre());
    QCoreApplication::processEvents();
    window.Picture1_MouseMove(1, 0, 0, 0);
    EXPECT_EQ(window.status->text(), QString::number(targetWindow) + " - " + TargetTitle);
    Dialogs().ExpectMessage("7 buttons found");
    window.Picture1_MouseUp(1, 0, 0, 0);
    SaveWindowPicture(window, "dvdsubedit-x11-import-after-drop");
    QDir().mkpath(ORVELLINE_SHOTS_DIR);
    QGuiApplication::primaryScreen()->grabWindow(0).save(ORVELLINE_SHOTS_DIR "/dvdsubedit-x11-screen-after-drop.png");

    // The drop must give the mouse back, or later clicks would go on reaching the import window.
    EXPECT_EQ(MouseCaptureHolder(), nullptr);
    const ButtonSetStore& store = ButtonSets();
    ASSERT_EQ(store.ButtonSetCount, 1);
    EXPECT_EQ(store.ButtonSetRects[1][0], (ButtonRect{TargetWidth, TargetHeight, 7, 0}));
    for (int j = 1; j <= 7; ++j) {
        const TargetFrame& f = TargetFrames[j - 1];
        EXPECT_EQ(store.ButtonSetRects[1][j], (ButtonRect{f.Left, f.Top, f.Right, f.Bottom})) << "button " << j;
    }
    // Inside the covered half too: red, blue and white insides became red, blue and black.
    EXPECT_EQ(IndexSet(*store.ButtonSetPictures[1][1]), QSet<int>{1});
    EXPECT_EQ(IndexSet(*store.ButtonSetPictures[1][5]), QSet<int>{0});
    EXPECT_EQ(IndexSet(*store.ButtonSetPictures[1][7]), QSet<int>{1});
    EXPECT_EQ(window.ActiveSet(), 1);

    // Into menu 10 on a canvas half the capture's size, with the insides as overlays.
    form->Picture1->SetSize(TargetWidth / 2, TargetHeight / 2);
    window.Command3_Click();
    SaveWindowPicture(*form, "dvdsubedit-x11-canvas-after-paste");
    ASSERT_EQ(HighestCanvasIndex(*form), 3 + 7);
    // The menu already has labels 1 to 3, so pasted button j is label 3 + j. Its place and size
    // are those of the captured frame halved in whole numbers, since the canvas has half the
    // capture's width and height.
    for (int j = 1; j <= 7; ++j) {
        const TargetFrame& f = TargetFrames[j - 1];
        EXPECT_EQ(Label(3 + j)->geometry(),
                  QRect(f.Left / 2, f.Top / 2, (f.Right - f.Left) / 2, (f.Bottom - f.Top) / 2))
            << "button " << j;
        EXPECT_TRUE(QFileInfo(DVDSubEditOverlayFile(10, j)).isFile());
        // The label's ControlTag is the key of its tree element, whose Shape attribute names the
        // overlay by menu and button: button 1 of menu 10 has DVDSubEdit\10_1.
        EXPECT_EQ(ExtraInfoAttr(Element(ControlTag(*Label(3 + j)).toInt())->Tag(), "Shape"),
                  "DVDSubEdit\\10_" + QString::number(j));
    }
    EXPECT_EQ(Canvas().SelectedCount, 7);
}

}  // namespace
