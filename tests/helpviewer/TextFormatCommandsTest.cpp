// The viewer's mouse, key and copy commands, driven through the canvas's handlers.

#include "ViewerFixture.h"

#include "platform/app.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "services/PropertyBag.h"
#include "support/DesktopWithoutOpener.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>

namespace {

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// Each call builds its own viewer, but they all write to one clipboard, so the text is read back
// straight after the command. The format method is set before the text, so the text is in the
// right syntax when it arrives.
QString CopyOf(const QString& text, int formatMethod = 0) {
    auto viewer = MakeViewer();
    viewer->SetFormatMethod(formatMethod);
    viewer->SetText(text);
    viewer->mnuCopy_Click();
    return Clipboard();
}

// Menus and actions are looked up by object name. A renamed one gives a null pointer, which the
// tests below dereference without a check.
QMenu* Menu(const TextFormat& viewer, const char* name) { return viewer.findChild<QMenu*>(name); }
QAction* Action(const TextFormat& viewer, const char* name) { return viewer.findChild<QAction*>(name); }

// Records what the viewer asks the desktop to open.
struct OpenRequests {
    // The recorder holds a pointer to this object, so the object must stay where it was built. The
    // destructor puts an empty recorder in its place, or a later click would write into a list
    // that no longer exists.
    OpenRequests() {
        SetOpenRequestRecorder([this](const QString& target) { targets << target; });
    }
    ~OpenRequests() { SetOpenRequestRecorder({}); }
    QStringList targets;
};

}  // namespace

TEST(TextFormatCommands, CopyPutsEveryTextWithItsLineEndsAndNoTags) {
    EXPECT_EQ(CopyOf("[b]Bold[/b] text\r\nnext"), "Bold text\r\nnext");
    // A doubled bracket stands for one bracket, [l] becomes a CR LF, the picture leaves nothing
    // behind and the link keeps its words: "a[[b]]c" gives "a[b]c", then "de" and "f" run together
    // on the next line.
    EXPECT_EQ(CopyOf("a[[b]]c[l]d[g<APP.PATH>/x.png]e[w]f[/w]"),
              "a[b]c\r\nde"
              "f");
    // Format method 1 marks tags with a slash. The blank after "/b" and "/l" belongs to the tag
    // and is not copied, and "//" is one literal slash.
    EXPECT_EQ(CopyOf("/b a//b/l c", 1), "a/b\r\nc");
    EXPECT_EQ(CopyOf("last line\r\n"), "last line");  // a tag that ends the text is dropped
    // The clipboard still holds "last line" from the call above, so this passes only if copying an
    // empty text replaces the old content.
    EXPECT_EQ(CopyOf(""), "");
    EXPECT_EQ(CopyOf(kHelpBoxPrefix + "[a100f]x[a0]"), "x");
}

TEST(TextFormatCommands, CopyFormatedPutsTheTextAsItWasSet) {
    auto viewer = MakeViewer();
    const QString text = kHelpBoxPrefix + "[b]Bold[/b] text\r\nnext";
    viewer->SetText(text);
    viewer->mnuCopyFormated_Click();
    EXPECT_EQ(Clipboard(), text);
}

TEST(TextFormatCommands, LinkClickOpensItsTextAndTheHandShowsOverIt) {
    auto viewer = MakeViewer();
    viewer->SetText("[w]https://example.org/a b[/w] and more");
    OpenRequests requests;
    // Links count from 1, so 0 is free to mean that no link is at the point.
    EXPECT_EQ(viewer->GetLinkAtXY(3, 5), 1);
    EXPECT_EQ(viewer->GetLinkAtXY(0, 5), 0);  // on the edge

    viewer->Picture1_MouseMove(0, 0, 3, 5);
    EXPECT_EQ(viewer->PictureBox()->cursor().shape(), Qt::PointingHandCursor);
    viewer->Picture1_MouseMove(0, 0, 250, 5);
    EXPECT_EQ(viewer->PictureBox()->cursor().shape(), Qt::ArrowCursor);

    // Buttons arrive as 1 for left, 2 for right and 4 for middle. The three clicks that must do
    // nothing come first, so the final list of exactly one target also proves that they opened
    // nothing.
    viewer->Picture1_MouseUp(4, 0, 3, 5);  // the middle button does nothing
    viewer->Picture1_MouseUp(1, 0, 0, 5);  // the edge is not the link
    viewer->Picture1_MouseUp(1, 0, 250, 5);
    EXPECT_TRUE(requests.targets.isEmpty());
    viewer->Picture1_MouseUp(1, 0, 3, 5);
    EXPECT_EQ(requests.targets, QStringList{"https://example.org/a b"});
}

// Where no program can open a link's address, its click tells once what and why.
TEST(TextFormatCommands, ALinkNothingCanOpenIsToldWithWhy) {
    auto viewer = MakeViewer();
    viewer->SetText("[w]https://example.org/a b[/w] and more");
    const DesktopWithoutOpener desktop(DesktopWithoutOpener::kNone);
    // The message has to be announced before the click, because the dialog comes up while the
    // click is being handled.
    Dialogs().ExpectMessage(desktop.Told("https://example.org/a b"));
    viewer->Picture1_MouseUp(1, 0, 3, 5);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1);
}

TEST(TextFormatCommands, CanvasEventsReachTheHostAndTheHandlers) {
    auto viewer = MakeViewer();
    viewer->SetText("[w]target[/w]");
    OpenRequests requests;
    QList<short> buttons;
    // One list takes both the button and the x position, so {1, 3} below shows that the left
    // button and the point (3, 5) came through the event unchanged.
    QObject::connect(viewer.get(), &TextFormat::MouseUp,
                     [&](short& button, short&, float& x, float&) { buttons << button << short(x); });
    // No press is sent first: the release alone opens the link.
    SendMouse(viewer->PictureBox(), QEvent::MouseButtonRelease, {3, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(buttons, (QList<short>{1, 3}));
    EXPECT_EQ(requests.targets, QStringList{"target"});

    QStringList lines;
    for (int i = 1; i <= 40; ++i) lines << QStringLiteral("Line %1").arg(i);
    viewer->SetText(lines.join("\r\n"));
    // This key goes in as a real event on the canvas, not as a direct call of the handler, so it
    // also covers the translation of Qt's key into the viewer's key code.
    PressKey(viewer->PictureBox(), Qt::Key_End);
    QScrollBar* scroll = viewer->findChild<QScrollBar*>("VScroll1");
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

TEST(TextFormatCommands, RightClickOffersTheLinkOrTheCopyMenu) {
    auto viewer = MakeViewer();
    viewer->SetText("[w]mailto:someone@example.org[/w] text");
    viewer->SetMenuCopyVisible(false);
    // The menu is still open when the handler returns, so the test can trigger its action and must
    // close it itself before asking for the other menu.
    viewer->Picture1_MouseUp(2, 0, 3, 5);
    EXPECT_TRUE(Menu(*viewer, "mnuHiddenLink")->isVisible());
    Action(*viewer, "mnuCopyLink")->trigger();
    EXPECT_EQ(Clipboard(), "mailto:someone@example.org");
    Menu(*viewer, "mnuHiddenLink")->close();

    // This point lies to the right of the link's words, so the general copy menu comes up instead
    // of the link's own.
    viewer->Picture1_MouseUp(2, 0, 280, 5);
    QMenu* menu = Menu(*viewer, "mnuHidden");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(Action(*viewer, "mnuCopy")->isVisible());  // only "Copy Formated" offered
    EXPECT_EQ(Action(*viewer, "mnuCopyFormated")->text(), "Copy Formated");
    menu->close();
}

TEST(TextFormatCommands, KeysScrollWithinTheRange) {
    auto viewer = MakeViewer();
    QStringList lines;
    for (int i = 1; i <= 40; ++i) lines << QStringLiteral("Line %1").arg(i);
    viewer->SetText(lines.join("\r\n"));
    QScrollBar* scroll = viewer->findChild<QScrollBar*>("VScroll1");
    ASSERT_TRUE(scroll->isEnabled());
    // The range depends on the rendered text, so it is read only after the 40 lines are set.
    const int max = scroll->maximum();
    // The keys are Windows virtual-key codes: 38 and 40 are the up and down arrows, 33 and 34 Page
    // Up and Page Down, 36 and 35 Home and End, and 67 is the letter C, which must not scroll.
    // Starting 3 before the end, the down arrow stops at the maximum instead of passing it.
    struct Case {
        int from, key, to;
    } cases[] = {
        {5, 38, 0},         {max - 3, 40, max}, {20, 40, 20 + scroll->singleStep()},
        {max - 1, 34, max}, {10, 33, 0},        {50, 36, 0},
        {0, 35, max},       {20, 67, 20},
    };
    for (const Case& c : cases) {
        scroll->setValue(c.from);
        viewer->Picture1_KeyDown(c.key, 1);  // shift changes nothing
        EXPECT_EQ(scroll->value(), c.to) << c.key << " from " << c.from;
    }
    viewer->SetText("short");  // fits: the scroll bar is disabled and no key does anything
    const int kept = scroll->value();
    viewer->Picture1_KeyDown(35, 0);
    EXPECT_EQ(scroll->value(), kept);
}

TEST(TextFormatCommands, DragPaintsTheSelectionOnlyWhenEnabled) {
    auto viewer = MakeViewer();
    viewer->SetText("Selected words on a line");
    // Counts the pure black pixels in row 3, which runs through the first line of text. The
    // highlight has a black background, so painting it raises the count sharply.
    const auto blackPixels = [&] {
        const QImage& image = viewer->PictureBox()->Surface().Image();
        int count = 0;
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, 3) == QColor(Qt::black);
        return count;
    };
    // The letters themselves may already put black pixels in that row, so later counts are
    // compared with this one and not with zero.
    const int before = blackPixels();
    int events = 0;
    QObject::connect(viewer.get(), &TextFormat::MouseDown, [&](short&, short&, float&, float&) { ++events; });
    // The host hears of the press even while selecting is off; only the highlight is held back.
    viewer->Picture1_MouseDown(1, 0, 2, 5);
    viewer->Picture1_MouseMove(1, 0, 120, 5);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(blackPixels(), before);

    viewer->SetEnableSelectText(true);
    viewer->Picture1_MouseDown(1, 0, 2, 5);
    viewer->Picture1_MouseMove(3, 0, 120, 5);  // left and right held: no selection
    EXPECT_EQ(blackPixels(), before);
    viewer->Picture1_MouseMove(1, 0, 120, 5);
    // The drag covers 118 pixels, from 2 to 120. Asking for just over half of that leaves room for
    // the white letters and for differences between fonts.
    EXPECT_GT(blackPixels(), before + 60);
    viewer->mnuCopy_Click();
    EXPECT_EQ(Clipboard(), "Selected words on a line");  // the copy is always the whole text
    SaveWindowPicture(*viewer, "helpviewer_selection");
}

TEST(TextFormatCommands, HostCanChangeTheButtonBeforeTheViewerActs) {
    auto viewer = MakeViewer();
    viewer->SetText("[w]target[/w]");
    OpenRequests requests;
    // The button is passed by reference, and the connected function runs inside the signal. The
    // left click therefore turns into a middle click, which does nothing, before the viewer looks
    // at it.
    QObject::connect(viewer.get(), &TextFormat::MouseUp, [](short& button, short&, float&, float&) { button = 4; });
    viewer->Picture1_MouseUp(1, 0, 3, 5);
    EXPECT_TRUE(requests.targets.isEmpty());
}

TEST(TextFormatCommands, PictureLinkAndCentredLine) {
    QImage picture(64, 40, QImage::Format_RGB32);
    // Red and green vary with the position while blue stays at 160, so the check below can
    // recognise the picture by its blue value without knowing which of its pixels it hits.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixelColor(x, y, QColor(4 * x, 6 * y, 160));
    WriteTestPicture(JoinPath(AppPath(), "logo.png"), picture);
    auto viewer = MakeViewer(420, 260);
    viewer->SetText(kHelpBoxPrefix +
                    "[lgc][b][s12]Centred heading[s8][/b]\r\n[lgl][ga][g<APP.PATH>/logo.png|64x40f]\r\n"
                    "Text flows right of the floating picture and keeps flowing there until the lines pass its "
                    "bottom edge; then it goes on at the left margin.\r\n"
                    "Visit [w]https://example.org/help[/w] for more.\r\n"
                    "[lgr]a right-aligned line\r\n[lgl][gn][g<APP.PATH>/logo.png|20c]\r\nafter the picture");
    SaveWindowPicture(*viewer, "helpviewer_picture_link_centred");
    const QImage& image = viewer->PictureBox()->Surface().Image();
    EXPECT_EQ(image.pixelColor(10, 30).blue(), 160);  // the floating picture
    // Finds the leftmost and rightmost dark pixel in the top 16 rows. Centred text leaves equal
    // gaps: in an image 400 wide, dark pixels from 150 to 249 give 150 on the left and 400 - 1 -
    // 249 = 150 on the right.
    int left = image.width(), right = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 128) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR(left, image.width() - 1 - right, 4) << "the heading is centred";
}
