// The canvas button control: its looks, colours, stored settings and the mouse.

#include "canvas/LabelExBorder.h"
#include "platform/sound.h"
#include "services/PropertyBag.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWindow>

namespace {

// Colours are numbers with red in the lowest byte and green in the next: 255 is full red, and 255
// * 256 = 65280 is full green.
constexpr int32_t kRed = 255;
constexpr int32_t kGreen = 65280;

// A bordered button of 80 x 30 in a window of its own, shown offscreen.
struct ShownButton {
    ShownButton() : button(new LabelExBorder(&window)) {
        window.resize(120, 60);
        // In window coordinates the button covers columns 10 to 89 and rows 10 to 39; the pixel
        // and mouse tests rely on these edges.
        button->setGeometry(10, 10, 80, 30);
        button->SetBorderStyle(1);
        button->SetAppearance(0);
        // The window must be shown before Press can be used, since windowHandle() is null until
        // the native window exists.
        window.show();
        ProcessPendingEvents();
    }
    // Declared before the button because the constructor passes it on as the parent. As parent it
    // also deletes the button, so the raw pointer needs no delete.
    QWidget window;
    LabelExBorder* button;
};

// The events go to the native window, so Qt itself finds the widget under the point and turns the
// position into that widget's coordinates. The release reports no button as held, since the left
// one has just gone up.
void Press(QWidget& window, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF global = window.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window.windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(window.windowHandle(), &release);
}

}  // namespace

TEST(LabelExBorder, TheBorderTheCaptionAreaAndTheSunkenEdgeFollowBorderStyleAndAppearance) {
    struct Case {
        int borderStyle;
        int appearance;
        int readBack;
        QRect captionArea;
        bool sunkenEdge;
    };
    // Style 1 takes one pixel on each side, 80 x 30 leaving 78 x 28, and is the only style here
    // that gets a sunken edge, with appearance 1. Style 2 reads back as 0 yet still insets the
    // caption by two pixels a side, leaving 76 x 26.
    const Case cases[] = {
        {1, 0, 1, QRect(1, 1, 78, 28), false},
        {1, 1, 1, QRect(1, 1, 78, 28), true},
        {0, 1, 0, QRect(0, 0, 80, 30), false},
        {2, 1, 0, QRect(2, 2, 76, 26), false},
    };
    for (const Case& c : cases) {
        LabelExBorder button;
        button.resize(80, 30);
        button.SetAppearance(c.appearance);
        button.SetBorderStyle(c.borderStyle);
        EXPECT_EQ(button.BorderStyle(), c.readBack) << c.borderStyle;
        EXPECT_EQ(button.CaptionArea(), c.captionArea) << c.borderStyle << "/" << c.appearance;
        EXPECT_EQ(button.CaptionBorder(), c.sunkenEdge) << c.borderStyle << "/" << c.appearance;
    }
}

TEST(LabelExBorder, ABorderIsDrawnInItsColourAndTheBackgroundStaysSeeThrough) {
    ShownButton shown;
    shown.window.setAutoFillBackground(true);
    shown.window.setPalette(QPalette(QColor(0, 0, 255)));
    // Without a caption no letter can cover the pixel checked in the middle.
    shown.button->SetCaption(QString());
    // Only the text colour is set; the border takes it over because the two are coupled by
    // default.
    shown.button->SetForeColor(kGreen);
    const QImage window = shown.window.grab().toImage();
    EXPECT_EQ(QColor(window.pixel(10, 25)), QColor(0, 255, 0)) << "the border line";
    // The bottom right corner: 10 + 80 - 1 = 89 and 10 + 30 - 1 = 39.
    EXPECT_EQ(QColor(window.pixel(89, 39)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(window.pixel(50, 25)), QColor(0, 0, 255)) << "the window shows through the middle";
}

TEST(LabelExBorder, TextAndBorderColoursStayTogetherOnlyWhileCoupled) {
    LabelExBorder button;
    button.SetBorderColor(kGreen);
    button.SetForeColor(kRed);
    EXPECT_EQ(button.BorderColor(), kRed) << "coupled by default";
    // Once uncoupled, a change on either side must leave the other as it was; the lines below try
    // both directions.
    button.SetSameForeBorderColor(false);
    button.SetForeColor(kGreen);
    EXPECT_EQ(button.BorderColor(), kRed);
    EXPECT_EQ(button.ForeColor(), kGreen);
    button.SetBorderColor(0);
    EXPECT_EQ(button.ForeColor(), kGreen);
}

TEST(LabelExBorder, APressInsideIsReportedInTwipsAndOneOnTheBorderLineBeeps) {
    ShownButton shown;
    int beeps = 0;
    SetBeepRecorder([&beeps] { ++beeps; });
    QList<QList<float>> downs;
    int clicks = 0;
    QObject::connect(shown.button, &LabelExBorder::MouseDown, [&downs](int16_t b, int16_t s, float x, float y) {
        downs << QList<float>{float(b), float(s), x, y};
    });
    QObject::connect(shown.button, &LabelExBorder::Click, [&clicks] { ++clicks; });

    Press(shown.window, QPoint(20, 15), Qt::ControlModifier);  // 10 right and 5 down from the corner
    ASSERT_EQ(downs.size(), 1);
    // Left button 1, Ctrl as 2, then the position at 15 twips to the pixel: 10 * 15 = 150 and 5 *
    // 15 = 75.
    EXPECT_EQ(downs[0], (QList<float>{1, 2, 150, 75}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beeps, 0);

    // One point on each side of the border: the first and last column, then the first and last row
    // of the button.
    for (const QPoint& line : {QPoint(10, 20), QPoint(89, 20), QPoint(50, 10), QPoint(50, 39)})
        Press(shown.window, line);
    EXPECT_EQ(beeps, 4) << "the border line beeps";
    EXPECT_EQ(downs.size(), 1) << "and raises nothing";
    EXPECT_EQ(clicks, 1);
}

TEST(LabelExBorder, StoredSettingsRestoreInTheirOrderWithDefaults) {
    LabelExBorder button;
    button.setObjectName("Label1");
    PropertyBag design;
    design.WriteProperty("caption", "Label1");
    design.WriteProperty("appearance", 0);
    design.WriteProperty("borderstyle", 1);
    // The value has its top bit set, so it is cast from unsigned and kept as a negative int.
    design.WriteProperty("BORDERCOLOR", int(0x80000008u));
    design.WriteProperty("fc", kRed);
    button.ReadProperties(design);
    EXPECT_EQ(button.Caption(), "Label1");
    EXPECT_EQ(button.Appearance(), 0);
    EXPECT_EQ(button.BorderStyle(), 1);
    EXPECT_TRUE(button.SameForeBorderColor()) << "no stored value couples the colours";
    EXPECT_EQ(button.ForeColor(), int(0x80000008u)) << "the border colour, restored last, replaces fc";

    PropertyBag saved;
    button.WriteProperties(saved);
    // The caption counts as a default because it equals the object name, which is the fallback
    // caption, as the control named Label7 shows further down.
    for (const char* unwritten : {"Caption", "Enabled", "Alignment", "AutoSize", "FontBold", "SameForeBorderColor"})
        EXPECT_FALSE(saved.Contains(unwritten)) << unwritten << " equals its default";
    LabelExBorder copy;
    copy.setObjectName("Label1");
    copy.ReadProperties(saved);
    EXPECT_EQ(copy.Appearance(), 0);
    EXPECT_EQ(copy.BorderStyle(), 1);
    EXPECT_EQ(copy.BorderColor(), int(0x80000008u));

    LabelExBorder fresh;
    fresh.setObjectName("Label7");
    // An empty bag yields the defaults: the object name as caption, appearance 1 and border style
    // 0.
    fresh.ReadProperties(PropertyBag());
    EXPECT_EQ(fresh.Caption(), "Label7");
    EXPECT_EQ(fresh.Appearance(), 1);
    EXPECT_EQ(fresh.BorderStyle(), 0);
}

TEST(LabelExBorder, AutoSizeFitsTheWidthToTheCaption) {
    LabelExBorder button;
    button.resize(200, 30);
    button.SetBorderStyle(1);
    button.SetCaption("12");
    button.SetAutoSize(true);
    // The 2 is the one-pixel border on the left and right. Only the width is fitted; the height
    // stays at 30.
    EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance("12") + 2);
    EXPECT_EQ(button.height(), 30);
    // With AutoSize on, a new caption is enough to fit the width again.
    button.SetCaption("1234");
    EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance("1234") + 2);
}
