/*
 * Checks a titled frame that draws a two-pixel rule to the right of its caption label, by painting
 * it off screen and reading the pixels back. Picture renders the widget, FirstOf and WholeRowFrom
 * scan one row of that image, and the expected positions follow from the size of Label1: its width
 * plus 5 and half its height. SetCaption moves the rule at once, but a new font moves it at the
 * next paint, so the order of painting and asking RuleLeft matters. Further tests cover clicks,
 * option buttons, the default caption and storage in a PropertyBag.
 */
#include "platform/colors.h"
#include "services/FrameNew.h"
#include "services/PropertyBag.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace {

// The conversion leaves every pixel opaque, so the exact QColor comparisons below, which include
// alpha, can match. grab runs the paint code even on a frame that was never shown.
QImage Picture(FrameNew& frame) { return frame.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The first column of row y, from x on, that holds colour; -1 when none does.
int FirstOf(const QImage& image, int y, const QColor& color, int x = 0) {
    // A start column at or past the right edge also gives -1.
    for (; x < image.width(); ++x)
        if (image.pixelColor(x, y) == color) return x;
    return -1;
}

// Gives true without testing a pixel when x is at or past the right edge, so the callers pin the
// start of the rule as well. For x 45 in a picture 120 wide it tests columns 45 to 119.
bool WholeRowFrom(const QImage& image, int y, int x, const QColor& color) {
    for (; x < image.width(); ++x)
        if (image.pixelColor(x, y) != color) return false;
    return true;
}

// A frame whose caption label is 40 x 13 pixels.
std::unique_ptr<FrameNew> FrameWithCaption40x13(int style) {
    // With this label size the rule belongs at column 40 + 5 = 45 and row 13 / 2 = 6. Neither a
    // caption nor an object name is set, so no text gets in the way of the row scans that start at
    // column 0.
    auto frame = std::make_unique<FrameNew>();
    frame->resize(120, 30);
    frame->Label1->resize(40, 13);
    frame->SetStyle(style);
    return frame;
}

TEST(FrameNew, DrawsTheRuleAfterTheCaptionOnItsMiddleLine) {
    const QColor light = SystemColor(20), dark = SystemColor(16);
    struct Case {
        int style;
        QColor upper, lower;
    };
    for (const Case& c : {Case{0, light, dark}, Case{1, dark, light}, Case{2, dark, light}}) {
        auto frame = FrameWithCaption40x13(c.style);
        const QImage picture = Picture(*frame);
        // Asked after the paint, which is when the rule follows a label whose size changed without
        // SetCaption.
        EXPECT_EQ(frame->RuleLeft(), 45);
        EXPECT_TRUE(WholeRowFrom(picture, 6, 45, c.upper)) << c.style;
        EXPECT_TRUE(WholeRowFrom(picture, 7, 45, c.lower)) << c.style;
        // Columns 40 to 44 are the gap between label and rule. The two checks after this one find
        // rows 5 and 8 free of the rule's colours, so it is just two pixels high.
        EXPECT_EQ(FirstOf(picture, 6, c.upper, 40), 45) << c.style;
        EXPECT_EQ(FirstOf(picture, 5, c.upper), -1) << c.style;
        EXPECT_EQ(FirstOf(picture, 8, c.lower), -1) << c.style;
    }
}

TEST(FrameNew, AShorterCaptionLeavesNoRuleUnderTheRemovedPart) {
    FrameNew frame;
    frame.resize(300, 30);
    frame.SetCaption("Play background video from - to");
    const int longLeft = frame.RuleLeft();
    frame.SetCaption("Details");
    const int shortLeft = frame.RuleLeft();
    ASSERT_LT(shortLeft, longLeft);
    EXPECT_EQ(shortLeft, frame.Label1->width() + 5);
    const QImage picture = Picture(frame);
    const int y = frame.RuleTop();
    // The search starts at the new right edge of the label, so light pixels still lying where the
    // longer caption was would give a column before or after shortLeft.
    EXPECT_EQ(FirstOf(picture, y, SystemColor(20), frame.Label1->width()), shortLeft);
    EXPECT_TRUE(WholeRowFrom(picture, y, shortLeft, SystemColor(20)));
}

TEST(FrameNew, AnEmptyCaptionIsARuleFromTheLeft) {
    FrameNew frame;
    frame.resize(200, 13);
    frame.SetCaption("");
    EXPECT_EQ(frame.Label1->width(), 0);
    const QImage picture = Picture(frame);
    // The gap of 5 stays even when the label has no width, hence column 0 + 5.
    EXPECT_TRUE(WholeRowFrom(picture, frame.RuleTop(), 5, SystemColor(20)));
}

TEST(FrameNew, ANewFontMovesTheRuleAtTheNextPaint) {
    FrameNew frame;
    frame.resize(300, 40);
    frame.SetCaption("Details");
    const int before = frame.RuleLeft();
    QFont big = frame.Font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    // The label takes its new size here, while the rule stays where it was until the frame is
    // painted. The checks before and after the paint pin both halves.
    frame.SetFont(big);
    EXPECT_TRUE(frame.Font().bold());
    EXPECT_GT(frame.Label1->width() + 5, before);
    EXPECT_EQ(frame.RuleLeft(), before);

    // Called for the painting alone; the image is dropped.
    Picture(frame);
    EXPECT_EQ(frame.RuleLeft(), frame.Label1->width() + 5);
    EXPECT_EQ(frame.RuleTop(), frame.Label1->height() / 2);
}

TEST(FrameNew, ClicksTellTheCaptionFromTheRestAndKeepOneOrigin) {
    QWidget window;
    window.resize(260, 120);
    auto* frame = new FrameNew(&window);
    frame->setGeometry(10, 20, 200, 80);
    frame->SetCaption("Add or edit action");
    // A child the host put into the frame. A click on it must raise neither signal of the frame,
    // which is why three clicks leave two entries in each list.
    auto* hosted = new QLabel("Type", frame);
    hosted->setGeometry(10, 40, 60, 16);
    std::vector<bool> clicks;
    std::vector<QPointF> downs;
    QObject::connect(frame, &FrameNew::Click, [&](bool AtCaption) { clicks.push_back(AtCaption); });
    QObject::connect(frame, &FrameNew::MouseDown, [&](short, short, float X, float Y) { downs.emplace_back(X, Y); });
    window.show();
    ProcessPendingEvents();

    WindowClick(window, frame->pos() + QPoint(3, 4));     // on the caption
    WindowClick(window, frame->pos() + QPoint(150, 50));  // on the empty part
    WindowClick(window, frame->pos() + QPoint(20, 45));   // on the host's label inside
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    // The press on the caption and the one on the empty part are both measured from the frame's
    // own corner; its offset of 10,20 in the window shows in neither.
    EXPECT_EQ(downs, (std::vector<QPointF>{{3, 4}, {150, 50}}));
}

TEST(FrameNew, OptionButtonsInsideFormOneGroupOfTheirOwn) {
    QWidget window;
    auto* outside = new QRadioButton("Outside", &window);
    auto* frame = new FrameNew(&window);
    // Qt makes radio buttons with the same parent exclusive, so the frame has to be the direct
    // parent for these two to form a group apart from the one outside.
    auto* optReplace = new QRadioButton("Replace it", frame);
    auto* optAdd = new QRadioButton("Add a <number> after the name", frame);
    outside->setChecked(true);
    optReplace->setChecked(true);
    optAdd->setChecked(true);
    EXPECT_FALSE(optReplace->isChecked());
    EXPECT_TRUE(outside->isChecked());
}

TEST(FrameNew, ShowsItsObjectNameUntilACaptionIsSet) {
    FrameNew frame;
    frame.setObjectName("FrameNew3");
    EXPECT_EQ(frame.Caption(), "FrameNew3");
    EXPECT_EQ(frame.Label1->width(), frame.Label1->fontMetrics().horizontalAdvance("FrameNew3"));
    // Set by name, so Caption has to be a declared Qt property with this spelling; otherwise the
    // value would become a dynamic property and Caption() would not change.
    frame.setProperty("Caption", "Default overlay colors");
    frame.setObjectName("Renamed");
    EXPECT_EQ(frame.Caption(), "Default overlay colors");
}

TEST(FrameNew, StoredSettingsRoundTripWithDefaultsForMissingOrMistypedEntries) {
    FrameNew source;
    source.setObjectName("FrameNew1");
    source.SetStyle(1);
    source.SetCaption("Details");
    QFont font = source.Font();
    font.setFamily("Liberation Serif");
    font.setBold(true);
    source.SetFont(font);
    PropertyBag bag;
    source.WriteProperties(bag);

    FrameNew copy;
    copy.setObjectName("FrameNew1");
    // Italic is set on the target beforehand to show that reading alters the font it has and does
    // not start from a new one.
    QFont italic = copy.Font();
    italic.setItalic(true);
    copy.SetFont(italic);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Style(), 1);
    EXPECT_EQ(copy.Caption(), "Details");
    EXPECT_EQ(copy.Font().family(), "Liberation Serif");
    EXPECT_TRUE(copy.Font().bold());
    EXPECT_TRUE(copy.Font().italic());  // only the face name and bold are stored

    FrameNew fresh;
    fresh.setObjectName("FrameNew2");
    PropertyBag written;
    fresh.WriteProperties(written);
    // Style is left out while it has its default; the other three entries are written even for an
    // untouched frame.
    EXPECT_FALSE(written.Contains("Style"));
    EXPECT_TRUE(written.Contains("Caption") && written.Contains("Font") && written.Contains("FontBold"));

    PropertyBag mistyped;
    // Text where a number belongs, then a number where a font name belongs, and no Caption at all.
    // The results are style 0, the font the frame already had and the object name.
    mistyped.WriteProperty("Style", "engraved");
    mistyped.WriteProperty("Font", 12);
    FrameNew fallback;
    fallback.setObjectName("FrameNew4");
    const QString family = fallback.Font().family();
    fallback.ReadProperties(mistyped);
    EXPECT_EQ(fallback.Style(), 0);
    EXPECT_EQ(fallback.Caption(), "FrameNew4");
    EXPECT_EQ(fallback.Font().family(), family);
}

TEST(FrameNew, PictureOfFramesWithTheirControls) {
    QWidget window;
    window.resize(340, 200);
    auto* FrameNew1 = new FrameNew(&window);
    FrameNew1->setGeometry(8, 8, 324, 120);
    FrameNew1->SetCaption("Add or edit action");
    QFont bold = FrameNew1->Font();
    bold.setBold(true);
    FrameNew1->SetFont(bold);
    auto* List1 = new QListWidget(FrameNew1);
    List1->addItems({"Play title", "Go to menu", "Select audio"});
    List1->setGeometry(12, 24, 140, 80);
    (new QPushButton("Add", FrameNew1))->setGeometry(164, 24, 70, 24);
    auto* FrameNew2 = new FrameNew(&window);
    FrameNew2->setGeometry(8, 140, 324, 50);
    FrameNew2->SetCaption("If the output DivX file exist");
    FrameNew2->SetStyle(1);
    (new QRadioButton("Replace it", FrameNew2))->setGeometry(12, 22, 120, 20);
    (new QRadioButton("Add a <number> after the name", FrameNew2))->setGeometry(130, 22, 190, 20);
    window.show();
    ProcessPendingEvents();
    SaveWindowPicture(window, "FrameNew_frames");
}

}  // namespace
