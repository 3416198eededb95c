/*
 * Checks the two ways out of a 32-bit colour value: ControlColor gives a QColor to draw with,
 * TranslateColor a plain value or -1. Expected system colours are read from the application's
 * palette, so they follow whatever theme is set. The last test holds both functions against each
 * other over a run of system colour numbers.
 */
#include "platform/colors.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>

namespace {

TEST(ControlColor, TakesPlainColoursAndSystemColours) {
    // Eight bits a channel, as drawn.
    const auto role = [](QPalette::ColorRole role) {
        // rgb() cuts each channel to eight bits and drops the alpha. QColor compares sixteen-bit
        // channels, so an uncut palette colour could come out unequal.
        return QColor(QGuiApplication::palette().color(QPalette::Active, role).rgb());
    };
    struct Case {
        int32_t value;
        QColor expected;
    };
    // The low byte is red and the third byte blue: 0xFF8000 has blue 0xFF, green 0x80 and red 0,
    // hence QColor(0, 128, 255).
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0xFF8000, QColor(0, 128, 255)},
        {static_cast<int32_t>(0x8000000Fu), role(QPalette::Button)},
        {static_cast<int32_t>(0x8000000Du), role(QPalette::Highlight)},
        {static_cast<int32_t>(0x80000012u), role(QPalette::ButtonText)},
        {static_cast<int32_t>(0x80000014u), role(QPalette::Light)},
        {static_cast<int32_t>(0x80000010u), role(QPalette::Dark)},
        {static_cast<int32_t>(0x80000099u), QColor(Qt::black)},  // no such system colour
    };
    for (const Case& c : cases) EXPECT_EQ(ControlColor(c.value), c.expected) << std::hex << c.value;
    EXPECT_EQ(ColorValue(ControlColor(0x123456)), 0x123456);
}

TEST(TranslateColor, TakesPlainColoursAndSystemColours) {
    EXPECT_EQ(TranslateColor(0x123456), 0x123456);
    EXPECT_EQ(TranslateColor(0), 0);
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(TranslateColor(int32_t(0x8000000F)), ColorValue(palette.color(QPalette::Button)));
    EXPECT_EQ(TranslateColor(int32_t(0x80000005)), ColorValue(palette.color(QPalette::Base)));
    EXPECT_EQ(TranslateColor(int32_t(0x80000012)), ColorValue(palette.color(QPalette::ButtonText)));
    for (const uint32_t untranslatable : {0x80000019u, 0x8000001Fu, 0x800000FFu, 0x01000005u, 0xFFFFFFFFu})
        EXPECT_EQ(TranslateColor(int32_t(untranslatable)), -1) << untranslatable;
}

TEST(TranslateColor, GivesTheColourControlsDrawForEverySystemColour) {
    for (int number = 0; number < 32; ++number) {
        const int32_t value = SystemColorValue(number);
        const int32_t plain = TranslateColor(value);
        if (plain < 0) EXPECT_EQ(ControlColor(value), QColor(Qt::black)) << number;
        else
            EXPECT_EQ(ControlColor(value), ControlColor(plain)) << number;
    }
    // The loop accepts -1 wherever the control colour is black, so it alone would not notice
    // MenuBar losing its colour.
    EXPECT_NE(TranslateColor(SystemColorValue(SysColor::MenuBar)), -1);
}

}  // namespace
