/*
 * Checks the viewer as a widget: how it divides its area between canvas and scroll bar, when it
 * renders, and what it stores. Setting a text renders it on the canvas, the canvas takes the
 * height of the result, and that height sets the scroll range, which in turn moves the canvas
 * inside its frame. Rendering can be held back by switching auto-redraw off or by leaving the
 * first render until the viewer is shown, so several tests use the canvas height to tell whether a
 * render took place. Line heights and the scroll bar's width depend on fonts and style, so they
 * are measured and not written as constants.
 */
#include "ViewerFixture.h"

#include "platform/vbcompat.h"
#include "services/PropertyBag.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QScrollBar>

#include <functional>
#include <string>

namespace {

// The inner widgets are found by object name, so these names must stay in step with the viewer's;
// a null result would be dereferenced at once.
QScrollBar* ScrollBar(const TextFormat& viewer) { return viewer.findChild<QScrollBar*>(QStringLiteral("VScroll1")); }
QFrame* Frame(const TextFormat& viewer) { return viewer.findChild<QFrame*>(QStringLiteral("Picture2")); }
int ScrollBarWidth(const TextFormat& viewer) { return ScrollBar(viewer)->width(); }

// The line ends stand only between the lines, so the text has exactly the given number of lines
// and the rendered height is a plain multiple of one line.
QString Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("Line %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

TEST(TextFormat, CanvasKeepsTheAreaOfPrintAreaSquared) {
    PropertyBag bag;
    auto viewer = MakeViewer(320 + 4, 200, bag);
    // The scroll bar's width is known only once a viewer exists, so the viewer is resized
    // afterwards. Adding that width and 4 pixels of border leaves a canvas of exactly 320.
    viewer->resize(320 + ScrollBarWidth(*viewer) + 4, 200);
    viewer->UserControl_Resize();
    ASSERT_EQ(viewer->PictureBox()->width(), 320);
    // The canvas height is the print area squared, divided by the canvas width: 400 * 400 / 320 =
    // 500. Below, 5000 * 5000 gives 78125 at width 320 and, with the fraction dropped, 83333 at
    // width 300.
    viewer->SetPrintAreaTM(400);
    EXPECT_EQ(viewer->CanvasHeight(), 500);

    viewer->SetPrintAreaTM(5000);
    viewer->resize(300 + ScrollBarWidth(*viewer) + 4, 200);
    EXPECT_EQ(viewer->CanvasHeight(), 78125);  // still from the width before the resize
    viewer->UserControl_Resize();
    EXPECT_EQ(viewer->CanvasHeight(), 83333);
}

TEST(TextFormat, LayoutOfCanvasAndScrollBar) {
    auto viewer = MakeViewer(300, 200);
    const int scrollWidth = ScrollBarWidth(*viewer);
    // The border takes 4 pixels from each direction, and the scroll bar's width comes off the
    // canvas as well.
    EXPECT_EQ(viewer->PictureBox()->width(), 300 - scrollWidth - 4);
    EXPECT_EQ(ScrollBar(*viewer)->height(), 196);

    viewer->SetBorderStyle(0);  // without a border: 4 pixels wider, 4 pixels taller
    EXPECT_EQ(viewer->PictureBox()->width(), 300 - scrollWidth);
    EXPECT_EQ(ScrollBar(*viewer)->height(), 200);

    // The margin lies between canvas and scroll bar: the canvas gives up 10 pixels and the bar
    // keeps its place at the right edge.
    viewer->SetRightMargin(10);
    EXPECT_EQ(viewer->PictureBox()->width(), 300 - scrollWidth - 10);
    EXPECT_EQ(ScrollBar(*viewer)->x(), viewer->PictureBox()->width() + 10);

    // The scroll bar alone fills this width, so the canvas would come out at -10 pixels; its width
    // stops at 0 instead.
    viewer->resize(scrollWidth, 200);  // too narrow: no canvas, the scroll bar after the margin
    EXPECT_EQ(viewer->PictureBox()->width(), 0);
    EXPECT_EQ(ScrollBar(*viewer)->x(), 10);
    EXPECT_THROW(viewer->SetBorderStyle(40000), VbError);
}

// Driven while hidden, the viewer lays its canvas and scroll bar out from the place it is given.
TEST(TextFormat, AHiddenViewerLaysOutWhenItIsPlaced) {
    // Qt holds back resize events for a widget that is not shown, so the layout checked here has
    // to come from Move itself.
    TextFormat viewer;
    viewer.SetText(Lines(3));
    viewer.Move(0, 185, 300, 200);
    ASSERT_FALSE(viewer.isVisible());
    const int scrollWidth = ScrollBarWidth(viewer);
    EXPECT_EQ(viewer.PictureBox()->width(), 300 - scrollWidth - 4);
    // The drawing surface must follow the widget's width, because text is wrapped to the surface.
    EXPECT_EQ(viewer.PictureBox()->Surface().Width(), 300 - scrollWidth - 4);
    EXPECT_EQ(ScrollBar(viewer)->height(), 196);
    EXPECT_EQ(Frame(viewer)->size(), QSize(300, 200));
}

TEST(TextFormat, RenderOnlyWhileAutoRedrawOrOnRefresh) {
    auto viewer = MakeViewer(300, 200);
    viewer->SetText(Lines(1));
    // The height of one line serves as the unit: a canvas of 3 units shows that the three-line
    // text was really rendered.
    const int oneLine = viewer->PictureBox()->height();
    EXPECT_GT(oneLine, 0);

    viewer->SetAutoRedraw(false);
    viewer->SetText(Lines(3));
    EXPECT_EQ(viewer->PictureBox()->height(), oneLine);  // nothing drawn
    // Refresh renders once whatever the setting is and leaves auto-redraw off, so the next text
    // change again draws nothing.
    viewer->Refresh();
    EXPECT_EQ(viewer->PictureBox()->height(), 3 * oneLine);
    EXPECT_FALSE(viewer->AutoRedraw());
    viewer->SetText(Lines(2));
    EXPECT_EQ(viewer->PictureBox()->height(), 3 * oneLine);
    // Switching auto-redraw on renders the text that was set in the meantime: the height falls
    // from three lines to two without another SetText.
    viewer->SetAutoRedraw(true);
    EXPECT_EQ(viewer->PictureBox()->height(), 2 * oneLine);
}

TEST(TextFormat, ReadingMissingPropertiesGivesTheDefaults) {
    // No property bag is passed here, so each value below is what reading falls back on when
    // nothing was stored.
    auto viewer = MakeViewer(300, 200);
    EXPECT_TRUE(viewer->MenuCopyVisible());
    EXPECT_TRUE(viewer->MenuCopyFormatedVisible());
    EXPECT_TRUE(viewer->Enabled());
    EXPECT_EQ(viewer->BorderStyle(), 1);
    EXPECT_EQ(viewer->FormatMethod(), 0);
    EXPECT_EQ(viewer->PrintAreaTM(), 5000);
    EXPECT_TRUE(viewer->PointerForLink().isNull());
    EXPECT_EQ(viewer->RightMargin(), 0);
    EXPECT_TRUE(viewer->AutoRedraw());
    EXPECT_EQ(viewer->BackColor(), 0xFFFFFF);
    EXPECT_EQ(viewer->Text(), "");
    EXPECT_FALSE(viewer->EnableSelectText());
    // An empty text leaves a blank canvas one line high and no scrolling.
    EXPECT_GT(viewer->PictureBox()->height(), 0);
    EXPECT_FALSE(ScrollBar(*viewer)->isEnabled());
}

TEST(TextFormat, StoredPropertiesRoundTrip) {
    auto viewer = MakeViewer(300, 200);
    PropertyBag defaults;
    viewer->WriteProperties(defaults);
    // These five are written even when they still have their default value.
    for (const char* always : {"FormatMethod", "PrintAreaTM", "PointerForLink", "RightMargin", "BackColor"})
        EXPECT_TRUE(defaults.Contains(always)) << always;
    // These are left out while they equal their default. Reading them back works only because a
    // missing property gives that same default, so changing one changes what such a bag loads as.
    for (const char* onlyChanged : {"MenuCopyFormatedVisible", "MenuCopyVisible", "Enabled", "BorderStyle",
                                    "AutoRedraw", "Text", "EnableSelectText"})
        EXPECT_FALSE(defaults.Contains(onlyChanged)) << onlyChanged;

    // Each value differs from its default, so the copy can only have got it from the bag.
    viewer->SetMenuCopyVisible(false);
    viewer->SetBorderStyle(0);
    viewer->SetFormatMethod(1);
    viewer->SetBackColor(0xC0FFFF);
    viewer->SetText("/b Help");
    viewer->SetEnableSelectText(true);
    PropertyBag stored;
    viewer->WriteProperties(stored);
    auto copy = MakeViewer(300, 200, stored);
    EXPECT_FALSE(copy->MenuCopyVisible());
    EXPECT_EQ(copy->BorderStyle(), 0);
    EXPECT_EQ(copy->FormatMethod(), 1);
    EXPECT_EQ(copy->BackColor(), 0xC0FFFF);
    EXPECT_EQ(copy->Text(), "/b Help");
    EXPECT_TRUE(copy->EnableSelectText());
}

TEST(TextFormat, ScrollingMovesTheCanvasAndKeepsTheRelativePosition) {
    auto viewer = MakeViewer(300, 200);
    viewer->SetText(Lines(40));
    QScrollBar* scroll = ScrollBar(*viewer);
    ASSERT_TRUE(scroll->isEnabled());
    // The canvas starts at the top of the frame's inner area, not at 0, because the border comes
    // first. Scrolling subtracts the bar's value from this position.
    const int origin = Frame(*viewer)->contentsRect().top();
    // Of the 200 pixels, 196 show the canvas and the rest is border. A canvas 640 high would thus
    // scroll by at most 640 - 196 = 444.
    EXPECT_EQ(scroll->maximum(), viewer->PictureBox()->height() - 200 + 4);

    scroll->setValue(scroll->maximum() / 2);
    EXPECT_EQ(viewer->PictureBox()->y(), origin - scroll->value());

    viewer->SetText(Lines(80));  // twice as long: still at half of the new range
    // The position is kept as a share of the range, not in pixels. At 16 pixels a line, 222 of 444
    // would become 542 of 1084. The tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(double(scroll->value()) / scroll->maximum(), 0.5, 0.01);
    EXPECT_EQ(viewer->PictureBox()->y(), origin - scroll->value());

    viewer->SetText(Lines(1));  // fits: no scrolling, canvas at the top
    EXPECT_FALSE(scroll->isEnabled());
    EXPECT_EQ(viewer->PictureBox()->y(), origin);

    viewer->SetText(Lines(40));
    // The 40 lines do need scrolling, so only the disabled state can account for the disabled bar.
    viewer->SetEnabled(false);  // a disabled viewer does not scroll
    EXPECT_FALSE(scroll->isEnabled());
}

TEST(TextFormat, CanvasIsSizedToItsContent) {
    auto viewer = MakeViewer(300, 200);
    viewer->SetText(Lines(3));
    const QImage& image = viewer->PictureBox()->Surface().Image();
    EXPECT_EQ(viewer->PictureBox()->height(), viewer->PictureBox()->Surface().Height());
    EXPECT_LE(image.height(), viewer->PictureBox()->height());
    // Three lines stay well below the viewer's 200 pixels, which shows that the canvas is neither
    // stretched to fill the viewer nor given the far larger height allowed by the print area.
    EXPECT_LT(viewer->PictureBox()->height(), 100);
}

TEST(TextFormat, HelpPaneSectionShowsAsFramedBox) {
    auto viewer = MakeViewer(480, 420);
    viewer->SetText(kHelpBoxPrefix +
                    "[b][s10]MenuRectangle[s8][/b]\r\n\r\n"
                    "The place and size of a button on its menu page.\r\n"
                    "[a100f]<objectID> [a100]The Object ID for this node\r\n"
                    "[a0][a100f]<left> [a100]Left edge of the button, in pixels of the menu video, counted from the "
                    "left edge of the picture\r\n"
                    "[a0][a100f]<top> [a100]Top edge of the button\r\n"
                    "[a0]\r\n[e]\r\n"
                    "[b][i]Notes[/i][/b]\r\n"
                    "[n15]1. A paragraph with a hanging indent: its wrapped lines start under the text after the "
                    "number, not under the number.\r\n"
                    "[m20][t]a round item mark\r\n[t2]a square item mark\r\n[m0]"
                    "[c255]Red text[/c], [u]underlined[/u], [i]italic[/i] and [s14]bigger[s8] text share one "
                    "baseline.\r\n[e2x50]\r\nDone.");
    SaveWindowPicture(*viewer, "helpviewer_sample");
    const QImage& image = viewer->PictureBox()->Surface().Image();
    // Only two pixels of the box are compared, and they must match this colour exactly. The rest
    // of the sample text is there for the saved picture.
    const QColor lightBlue(128, 128, 255);
    EXPECT_EQ(image.pixelColor(1, 40), lightBlue) << "outer frame, left";
    EXPECT_EQ(image.pixelColor(image.width() - 1, 60), lightBlue) << "shadow line on the last pixel column";
}

// A viewer whose first render waits for it to show draws nothing while hidden, and
// once shown (or its canvas read) it looks as one that drew every render at once.
TEST(TextFormat, AFirstRenderLeftForTheShowLooksAsIfDrawnAtOnce) {
    const struct {
        const char* what;
        std::function<void(TextFormat&)> whileHidden;
    } cases[] = {
        {"nothing", [](TextFormat&) {}},
        {"a long text", [](TextFormat& v) { v.SetText(Lines(40)); }},
        {"disabled", [](TextFormat& v) { v.SetText(Lines(40)), v.SetEnabled(false); }},
        {"format and fonts after the text",
         [](TextFormat& v) {
             v.SetText(kHelpBoxPrefix + "[f1]" + Lines(3));
             v.SetFormatMethod(1);
             v.Fonts() << QStringLiteral("Courier New");
         }},
        {"auto-redraw off after the text",
         [](TextFormat& v) { v.SetText(Lines(2)), v.SetAutoRedraw(false), v.SetText(Lines(30)); }},
    };
    for (const auto& c : cases) {
        // Builds a viewer inside a hidden host. The host owns the viewer as its Qt parent, so
        // returning the host keeps both alive.
        const auto make = [&](bool waits) {
            auto host = std::make_unique<QWidget>();
            host->resize(400, 520);
            auto* viewer = new TextFormat(host.get());
            // This must come before Move and ReadProperties, as either could otherwise set off the
            // first render at once.
            if (waits) viewer->DrawFirstWhenShown();
            viewer->Move(0, 185, 300, 200);
            viewer->ReadProperties(PropertyBag());
            c.whileHidden(*viewer);
            // The size changes once more after the case has run, so the delayed render has to use
            // the final size and not the one that was current when the text was set.
            viewer->resize(280, 300);
            return host;
        };
        const auto atOnce = make(false);
        const auto waiting = make(true);
        auto* viewer = waiting->findChild<TextFormat*>();
        // The name is a plain character pointer, so it is compared as a std::string; == on two
        // pointers would compare addresses.
        if (c.what == std::string("nothing")) {
            // The canvas is fetched with findChild because reading it through PictureBox() would
            // itself carry out the waiting render.
            EXPECT_TRUE(viewer->findChild<CanvasPicture*>()->Surface().Image().isNull()) << "drawn while hidden";
        }
        atOnce->show();
        waiting->show();
        ProcessPendingEvents();
        // Compares the whole viewer pixel by pixel, scroll bar and border included. Both hosts
        // have been shown and their events processed, so neither side has a render left to do.
        EXPECT_EQ(viewer->grab().toImage(), atOnce->findChild<TextFormat*>()->grab().toImage()) << c.what;
        EXPECT_EQ(ScrollBar(*viewer)->isEnabled(), ScrollBar(*atOnce->findChild<TextFormat*>())->isEnabled());
    }
    // Reading the canvas of a hidden viewer draws it.
    QWidget host;
    auto* viewer = new TextFormat(&host);
    viewer->DrawFirstWhenShown();
    viewer->Move(0, 0, 300, 200);
    viewer->ReadProperties(PropertyBag());
    viewer->SetText(Lines(3));
    // The host is never shown, so the height can only come from the render that this call to
    // PictureBox() sets off.
    EXPECT_GT(viewer->PictureBox()->Surface().Height(), 0);
    EXPECT_EQ(viewer->PictureBox()->height(), viewer->PictureBox()->Surface().Height());
}
