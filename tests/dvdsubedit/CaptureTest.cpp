// Finding, naming and copying the window under the pointer, with a test X session.

#include "platform/capture.h"
#include "platform/pointer.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QPushButton>

namespace {

// A frame window 1 holding the program's window 2 with a child 3; window 4 lies
// over the right half of 1, window 5 is a dialog owned by 2, window 6 is unmapped.
class CaptureSession : public ::testing::Test {
protected:
    void SetUp() override {
        session.windows = {
            {.id = 1, .title = "frame", .geometry = {100, 100, 400, 300}},
            {.id = 2, .parent = 1, .title = "Editor", .geometry = {104, 120, 392, 276}},
            {.id = 3, .parent = 2, .geometry = {110, 130, 200, 200}},
            {.id = 4, .title = "cover", .geometry = {300, 100, 400, 300}},
            {.id = 5, .transientFor = 2, .title = QString(300, 'x'), .geometry = {800, 100, 50, 50}},
            {.id = 6, .title = "hidden", .geometry = {0, 0, 2000, 2000}, .mapped = false},
        };
        SetCaptureBackendForTests(&session);
    }
    CaptureTarget At(QPoint p) {
        Pointer().position = p;
        return WindowAtCursor();
    }
    TestXSession session;
};

TEST_F(CaptureSession, TheDeepestMappedWindowUnderThePointer) {
    const struct {
        QPoint at;
        uint32_t window;
    } cases[] = {{{150, 150}, 3}, {{120, 380}, 2}, {{102, 102}, 1}, {{350, 150}, 4}, {{10, 10}, 0}};
    for (const auto& c : cases) {
        const CaptureTarget target = At(c.at);
        EXPECT_EQ(target.IsValid(), c.window != 0) << c.at.x() << "," << c.at.y();
        EXPECT_FALSE(target.IsOurWidget());
        EXPECT_EQ(target.Handle(), c.window);
    }
}

TEST_F(CaptureSession, OutermostFollowsParentsThenTheOwner) {
    EXPECT_EQ(CaptureTarget::XWindow(3).Outermost(), CaptureTarget::XWindow(1));
    EXPECT_EQ(CaptureTarget::XWindow(5).Outermost(), CaptureTarget::XWindow(1));
    EXPECT_EQ(CaptureTarget::XWindow(4).Outermost(), CaptureTarget::XWindow(4));
    session.windows[0].transientFor = 5;  // owners in a circle still end
    EXPECT_TRUE(CaptureTarget::XWindow(3).Outermost().IsValid());
}

TEST_F(CaptureSession, TitlesRaiseAndCopies) {
    EXPECT_EQ(CaptureTarget::XWindow(2).Title(), "Editor");
    EXPECT_EQ(CaptureTarget::XWindow(5).Title(), QString(254, 'x'));
    EXPECT_EQ(CaptureTarget::XWindow(3).Title(), "");
    CaptureTarget::XWindow(1).BringToFront();
    EXPECT_EQ(session.raised, std::vector<uint32_t>{1});
    EXPECT_TRUE(CopyWindowImage(CaptureTarget::XWindow(42)).isNull()) << "a window that is gone";
}

TEST_F(CaptureSession, OurWidgetsComeFirstAndAreCopiedByQt) {
    QWidget owner;
    owner.setWindowTitle("Main");
    owner.setGeometry(600, 600, 200, 100);
    owner.show();
    QDialog dialog(&owner);
    dialog.setGeometry(150, 150, 200, 120);  // over the X windows
    auto* button = new QPushButton("Go", &dialog);
    button->setGeometry(10, 10, 80, 30);
    dialog.show();
    ProcessPendingEvents();

    const CaptureTarget onButton = At({165, 165});
    ASSERT_TRUE(onButton.IsOurWidget());
    EXPECT_EQ(onButton.Widget(), button);
    EXPECT_EQ(onButton.Title(), "Go");
    EXPECT_EQ(onButton.Outermost(), CaptureTarget::OurWidget(&owner));
    EXPECT_EQ(CopyWindowImage(onButton).size(), QSize(80, 30));
    EXPECT_EQ(At({300, 250}).Widget(), &dialog);
    EXPECT_NE(onButton.Handle(), At({300, 250}).Handle());

    delete button;
    EXPECT_FALSE(onButton.IsValid());
    EXPECT_TRUE(CopyWindowImage(onButton).isNull());
}

TEST_F(CaptureSession, WithoutX11OnlyOurWidgetsAreFound) {
    session.available = false;
    EXPECT_FALSE(CaptureAvailable());
    EXPECT_FALSE(At({150, 150}).IsValid());
    QWidget ours;
    ours.setGeometry(140, 140, 50, 50);
    ours.show();
    ProcessPendingEvents();
    EXPECT_EQ(At({150, 150}).Widget(), &ours);
}

}  // namespace
