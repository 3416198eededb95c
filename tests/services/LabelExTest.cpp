/*
 * Checks a caption label that draws its text twice, a light copy one pixel up and left of the dark
 * one, and that grabs the mouse to notice when the pointer leaves. The drawing tests go from the
 * arithmetic of PlaceCaption to the pixels of a grabbed image, without antialiasing so that
 * colours compare exactly. The mouse tests share HoverHost, which sends events through the host
 * window and records the moves the label reports. An application has one mouse grabber at a time,
 * so these tests also check that the label lets go.
 */
#include "platform/colors.h"
#include "services/LabelEx.h"
#include "services/PropertyBag.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QMenu>
#include <vector>

namespace {

// The literal does not fit a signed 32-bit integer, hence the unsigned suffix and the cast. The
// stored value is -2147483635, so the round trip below covers a negative number too.
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000Du);

// With an opaque format whole pictures can be compared by ==, as the border test does.
QImage Picture(LabelEx& label) { return label.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Measured with the font the label has at the moment, so a width taken before a font change is out
// of date after it.
int CaptionWidth(const LabelEx& label) { return label.fontMetrics().horizontalAdvance(label.Caption()); }

// A label with a caption whose pixels are exact colours.
std::unique_ptr<LabelEx> PlainLabel(const QString& caption, int width, int height) {
    auto label = std::make_unique<LabelEx>();
    QFont font = label->font();
    // Blended edge pixels would match neither of the two text colours, and Ink would miss them.
    font.setStyleStrategy(QFont::NoAntialias);
    label->setFont(font);
    label->SetCaption(caption);
    label->resize(width, height);
    return label;
}

// The smallest rectangle holding the pixels of one colour.
QRect Ink(const QImage& image, const QColor& color) {
    // Starts as a null rectangle, and uniting with that gives the other operand. A colour that
    // does not occur therefore yields an empty rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    return box;
}

// A host window with one LabelEx at (20, 10), 60 x 20, that records its mouse moves.
struct HoverHost {
    // The window has to be shown because Qt lets only a visible widget grab the mouse. The
    // connection captures this, so the host must stay where it was built.
    HoverHost() {
        window.resize(200, 100);
        label = new LabelEx(&window);
        label->setObjectName("LabelEx1");
        label->setGeometry(20, 10, 60, 20);
        QObject::connect(label, &LabelEx::MouseMove,
                         [this](short, short, float X, float Y) { moves.emplace_back(X, Y); });
        window.show();
        ProcessPendingEvents();
    }
    // Turns label coordinates into window coordinates: At(30, 10) is 50,20 in the window. Values
    // beyond 60 x 20 give points outside the label.
    QPoint At(int x, int y) const { return label->pos() + QPoint(x, y); }
    // Compares with the stored pointer, so it is of no use once the label has been deleted.
    bool Holding() const { return QWidget::mouseGrabber() == label; }

    QWidget window;
    // A child of window, which deletes it unless a test has done so first.
    LabelEx* label;
    std::vector<QPointF> moves;
};

TEST(LabelEx, PlacesTheLightCopyOnePixelUpAndLeftOfTheText) {
    struct Case {
        int SW, SH, TW, TH, Alignment;
        QPointF shadow, text;
    };
    // The text's y is (SH - TH) / 2, for example (20 - 13) / 2 = 3.5. Its x is SW - TW for right,
    // 1 for left, and (SW - TW) / 2 + 1 for centre: (101 - 40) / 2 + 1 = 31.5. The light copy is
    // one less on both axes. Nothing is clamped, so a caption too big for the control starts at
    // negative positions.
    const Case cases[] = {
        {100, 20, 40, 13, 1, {59, 2.5}, {60, 3.5}},      // right
        {100, 19, 40, 13, 0, {0, 2}, {1, 3}},            // left
        {101, 20, 40, 13, 2, {30.5, 2.5}, {31.5, 3.5}},  // centre keeps the half
        {100, 20, 40, 13, 7, {0, 2.5}, {1, 3.5}},        // any other value: left
        {30, 10, 40, 13, 1, {-11, -2.5}, {-10, -1.5}},   // caption wider than the control
    };
    for (const Case& c : cases) {
        const CaptionPlaces places = PlaceCaption(c.SW, c.SH, c.TW, c.TH, c.Alignment);
        EXPECT_EQ(places.Shadow, c.shadow) << c.SW << " " << c.Alignment;
        EXPECT_EQ(places.Text, c.text) << c.SW << " " << c.Alignment;
    }
}

TEST(LabelEx, RightAlignedCaptionEndsAtTheRightEdgeByItsFontWidth) {
    auto left = PlainLabel("Menu", 100, 20);
    // The label must exist before its caption can be measured, so its first width of 100 is
    // replaced on the next line.
    const int TW = CaptionWidth(*left);
    left->resize(TW + 60, 20);  // the light copy of a right-aligned caption starts at x 59, the text at 60
    auto right = PlainLabel("Menu", TW + 60, 20);
    right->SetAlignment(1);
    const QImage leftPicture = Picture(*left);
    const QImage rightPicture = Picture(*right);
    // The pictures must agree with a shift of 59 columns: the light copy starts at 0 when
    // left-aligned and at TW + 60 - TW - 1 = 59 when right-aligned. x runs up to TW because the
    // dark copy ends one column later; x + 59 is then TW + 59, the last column.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x <= TW; ++x)
            ASSERT_EQ(rightPicture.pixel(x + 59, y), leftPicture.pixel(x, y)) << x << "," << y;
}

TEST(LabelEx, DrawsTheCaptionEngravedAndTheBorderOnlyForStyleOne) {
    auto label = PlainLabel("Create...", 90, 24);
    // Colours have red in the lowest byte, as 0x0000FF further down must paint red. Magenta has
    // the same value in either byte order.
    label->SetBackColor(0xFF00FF);
    const QImage plain = Picture(*label);
    const QRect light = Ink(plain, SystemColor(20));
    const QRect dark = Ink(plain, SystemColor(18));
    ASSERT_FALSE(dark.isEmpty());
    // The corners of the two bounding boxes give the offset of the copies, even though the dark
    // one covers part of the light one.
    EXPECT_EQ(dark.topLeft(), light.topLeft() + QPoint(1, 1));
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::magenta));

    label->SetBorderStyle(2);
    // Whole pictures are compared, so neither border style 2 nor the disabled state may change a
    // single pixel.
    EXPECT_EQ(Picture(*label), plain);
    label->SetEnabled(false);
    EXPECT_EQ(Picture(*label), plain);

    label->SetBorderStyle(1);
    label->SetBorderColor(0x0000FF);
    const QImage bordered = Picture(*label);
    // The label is 90 x 24, so 89 and 23 are its last column and row. The back colour found at 1,1
    // afterwards limits the border to one pixel.
    for (const QPoint corner : {QPoint(0, 0), QPoint(89, 0), QPoint(0, 23), QPoint(89, 23), QPoint(45, 23)})
        EXPECT_EQ(bordered.pixelColor(corner), QColor(Qt::red)) << corner.x() << "," << corner.y();
    EXPECT_EQ(bordered.pixelColor(1, 1), QColor(Qt::magenta));
}

TEST(LabelEx, AutoSizeFitsTheWidthToTheCaptionAndKeepsTheHeight) {
    LabelEx label;
    label.resize(10, 17);
    label.SetCaption("Button");
    const int TW = CaptionWidth(label);
    EXPECT_EQ(label.width(), 10);  // no AutoSize yet

    label.SetBorderStyle(1);
    label.SetAutoSize(true);
    // The text starts at column 1, so TW + 1 holds both copies; border style 1 takes one column
    // more.
    EXPECT_EQ(label.size(), QSize(TW + 2, 17));
    label.SetBorderStyle(0);
    EXPECT_EQ(label.width(), TW + 1);

    label.SetCaption("A much longer caption");
    EXPECT_EQ(label.width(), CaptionWidth(label) + 1);
    // Bold changes the metrics, so the expected width is measured anew and the label must have
    // resized itself without another call.
    label.SetFontBold(true);
    EXPECT_EQ(label.width(), CaptionWidth(label) + 1);
    EXPECT_EQ(label.height(), 17);
}

TEST(LabelEx, TheHostGetsOneMoveOutsideWhenThePointerLeaves) {
    HoverHost host;
    // The first move inside makes the label take the mouse. Without that hold the move to 90,40
    // would go to the window, and the host would not learn from the label that the pointer had
    // left.
    WindowMouseMove(host.window, host.At(30, 10));
    EXPECT_TRUE(host.Holding());
    WindowMouseMove(host.window, host.At(31, 11));
    WindowMouseMove(host.window, host.At(90, 40));  // outside: still reported, then let go
    EXPECT_FALSE(host.Holding());
    WindowMouseMove(host.window, host.At(95, 45));
    WindowMouseMove(host.window, host.At(100, 50));
    // The moves to 95,45 and 100,50 are absent: once it has let go, the label no longer hears of
    // points outside.
    ASSERT_EQ(host.moves.size(), 3u);
    EXPECT_EQ(host.moves[0], QPointF(30, 10));
    EXPECT_EQ(host.moves[2], QPointF(90, 40));

    host.moves.clear();
    WindowMouseMove(host.window, host.At(10, 5));
    ASSERT_TRUE(host.Holding());
    WindowMouseMove(host.window, host.At(0, 5));  // column 0 counts as outside
    EXPECT_FALSE(host.Holding());
    WindowMouseMove(host.window, host.At(10, 0));  // so does row 0
    EXPECT_FALSE(host.Holding());
    // The move to 10,0 is still reported, as it falls on the widget, but it starts no hold.
    EXPECT_EQ(host.moves.size(), 3u);
}

TEST(LabelEx, PressAndReleaseRaiseTheirEventsAndClick) {
    HoverHost host;
    std::vector<QString> events;
    QObject::connect(host.label, &LabelEx::MouseDown, [&](short Button, short, float X, float Y) {
        events.push_back(QString("down %1 %2,%3").arg(Button).arg(X).arg(Y));
    });
    QObject::connect(host.label, &LabelEx::MouseUp,
                     [&](short Button, short, float, float) { events.push_back(QString("up %1").arg(Button)); });
    QObject::connect(host.label, &LabelEx::Click, [&] { events.push_back("click"); });
    WindowClick(host.window, host.At(5, 6));
    EXPECT_EQ(events, (std::vector<QString>{"down 1 5,6", "up 1", "click"}));
    EXPECT_FALSE(host.Holding());
}

// A grab that outlived a hidden, disabled or deleted label would keep mouse events from other
// widgets. A new host in each block gives each case a hold of its own to lose.
TEST(LabelEx, LeavesNoHoldOnTheMouseBehind) {
    {
        HoverHost host;
        WindowMouseMove(host.window, host.At(10, 10));
        ASSERT_TRUE(host.Holding());
        host.label->hide();
        EXPECT_FALSE(host.Holding());
    }
    {
        HoverHost host;
        WindowMouseMove(host.window, host.At(10, 10));
        host.label->SetEnabled(false);
        EXPECT_FALSE(host.Holding());
    }
    {
        HoverHost host;
        WindowMouseMove(host.window, host.At(10, 10));
        // Qt takes a deleted child off its parent's list, so the window will not delete it again.
        // The next check asks for null directly because Holding would compare with a dead pointer.
        delete host.label;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

TEST(LabelEx, LetsGoOfTheMouseBeforeThePopupItsHostOpensOnAPress) {
    HoverHost host;
    QMenu menu(&host.window);
    menu.addAction("Add button");
    QObject::connect(host.label, &LabelEx::MouseDown, [&](short, short, float, float) {
        EXPECT_TRUE(host.Holding());
        // popup returns at once, unlike exec, so the checks after the press run while the menu is
        // open. The label still has the mouse when this handler starts and must have lost it by
        // the time the press is done.
        menu.popup(host.label->mapToGlobal(QPoint(0, host.label->height())));
    });
    WindowMouse(host.window, QEvent::MouseButtonPress, host.At(10, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_NE(QWidget::mouseGrabber(), host.label);
    menu.close();
    // Null means that closing the menu did not hand the mouse back to the label either.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(LabelEx, ShowsItsObjectNameUntilACaptionIsSet) {
    LabelEx label;
    label.setObjectName("Label8");
    EXPECT_EQ(label.Caption(), "Label8");
    label.setProperty("Caption", "1/3");
    EXPECT_EQ(label.Caption(), "1/3");
    label.setObjectName("Other");
    EXPECT_EQ(label.property("Caption").toString(), "1/3");
}

TEST(LabelEx, PropertiesRoundTripAndWriteOnlyWhatDiffersFromTheDefaults) {
    LabelEx fresh;
    fresh.setObjectName("LabelEx1");
    PropertyBag empty;
    fresh.WriteProperties(empty);
    // An entry missing from the bag stands for the default, so a label with nothing but an object
    // name writes none of these.
    for (const char* entry : {"Caption", "Enabled", "Appearance", "BackColor", "Alignment", "AutoSize", "BorderStyle",
                              "BorderColor", "FontBold"})
        EXPECT_FALSE(empty.Contains(entry)) << entry;

    LabelEx source;
    source.setObjectName("LabelEx1");
    source.SetCaption("Create...");
    source.SetEnabled(false);
    source.SetAppearance(0);
    source.SetBackColor(kHighlight);
    source.SetAlignment(2);
    source.SetAutoSize(true);
    source.SetBorderStyle(1);
    source.SetBorderColor(0x00FF00);
    source.SetFontBold(true);
    PropertyBag bag;
    source.WriteProperties(bag);

    LabelEx copy;
    copy.setObjectName("LabelEx1");
    // A size that fits no caption, so that an AutoSize adjustment during reading would show.
    copy.resize(7, 9);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Caption(), "Create...");
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.Appearance(), 0);
    EXPECT_EQ(copy.BackColor(), kHighlight);
    EXPECT_EQ(copy.Alignment(), 2);
    EXPECT_TRUE(copy.AutoSize());
    EXPECT_EQ(copy.BorderStyle(), 1);
    EXPECT_EQ(copy.BorderColor(), 0x00FF00);
    EXPECT_TRUE(copy.FontBold());
    EXPECT_EQ(copy.size(), QSize(7, 9));  // reading adjusts no width
}

TEST(LabelEx, MissingOrMistypedStoredEntriesTakeTheirDefaults) {
    PropertyBag bag;
    // Three values of no use in different ways: text for a number, a number too large for 16 bits
    // (cut down it would be 4464) and a list for a colour. The properties must come out as 0, 1
    // and the default back colour.
    bag.WriteProperty("Alignment", "right");
    bag.WriteProperty("Appearance", 70000);
    bag.WriteProperty("BackColor", QStringList{"red"});
    bag.WriteProperty("bordercolor", 255);  // names are compared without regard to case
    LabelEx label;
    label.setObjectName("LabelEx2");
    label.ReadProperties(bag);
    EXPECT_EQ(label.Caption(), "LabelEx2");
    EXPECT_EQ(label.Alignment(), 0);
    EXPECT_EQ(label.Appearance(), 1);
    EXPECT_EQ(label.BackColor(), static_cast<int32_t>(0x8000000Fu));
    EXPECT_EQ(label.BorderColor(), 255);
    EXPECT_TRUE(label.Enabled());
}

TEST(LabelEx, PicturesOfATitleBarLabelNormalAndHovered) {
    QWidget bar;
    bar.resize(180, 22);
    std::vector<LabelEx*> labels;
    int left = 0;
    for (const char* caption : {" Button ", " Menu ", " Create... "}) {
        auto* label = new LabelEx(&bar);
        // The width of 10 is soon replaced by AutoSize. left advances after the caption is set, by
        // the final width, so the labels stand side by side without overlapping.
        label->setGeometry(left, 2, 10, 18);
        label->SetAutoSize(true);
        label->SetCaption(caption);
        left += label->width();
        labels.push_back(label);
    }
    SaveWindowPicture(bar, "LabelEx_normal");
    labels[1]->SetBackColor(kHighlight);
    SaveWindowPicture(bar, "LabelEx_hovered");
}

}  // namespace
