#include "platform/process.h"
#include "services/LinkLabel.h"
#include "support/DesktopWithoutOpener.h"
#include "support/DialogScript.h"
#include "support/FailingOpener.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>

namespace {

void Release(QWidget& widget, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

}  // namespace

TEST(LinkLabel, IsBlueWithTheHandAndAClickOpensItsTooltip) {
    QStringList opened;
    SetOpenRequestRecorder([&](const QString& target) { opened << target; });
    LinkLabel link("a link");
    link.resize(60, 13);
    link.setToolTip("https://example.org/page");
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);

    int clicks = 0;
    QObject::connect(&link, &LinkLabel::Click, [&] { ++clicks; });
    Release(link, {5, 5}, Qt::RightButton);
    Release(link, {70, 5});  // let go outside: no click
    EXPECT_TRUE(opened.isEmpty());
    Release(link, {5, 5});
    EXPECT_EQ(opened, QStringList{"https://example.org/page"});
    EXPECT_EQ(clicks, 1);
    SetOpenRequestRecorder(nullptr);
}

// Where no program can open the address (no xdg-open on the user's PATH, or
// one the system cannot start), a click tells once what and why.
TEST(LinkLabel, AClickThatNothingCanOpenTellsWhatAndWhy) {
    for (const auto opener : {DesktopWithoutOpener::kNone, DesktopWithoutOpener::kNotAProgram}) {
        SCOPED_TRACE(opener);
        const DesktopWithoutOpener desktop(opener);
        LinkLabel link("a link");
        link.resize(60, 13);
        link.setToolTip("https://example.org/page");
        Dialogs().ExpectMessage(desktop.Told("https://example.org/page"));
        Release(link, {5, 5});
        Dialogs().VerifyAllShown();
    }
    EXPECT_EQ(Dialogs().Shown().size(), 2);
}

// Where the desktop's opener starts and then fails (xdg-utils' own where no
// program is set for the address's kind), a click tells once, as the opener
// ends, what could not be opened, why in the opener's words, and what to do.
TEST(LinkLabel, AClickWhoseOpenerFailsTellsItOnceWithItsWords) {
    const DesktopWithFailingOpener desktop("echo 'xdg-open: no method available for opening this' >&2\nexit 4");
    LinkLabel link("a link");
    link.resize(60, 13);
    link.setToolTip("https://example.org/page");
    Dialogs().ExpectMessage(DesktopWithFailingOpener::Told(
        "https://example.org/page",
        "xdg-open: no method available for opening this\nIt ended with exit status 4. Opening it failed."));
    Release(link, {5, 5});
    EXPECT_TRUE(ShownOnceTheEventsRun(1));
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1);
}
