/*
 * Checks ControlColor on a table of plain and system colour numbers, then ColorValue as its
 * reverse for a plain one.
 */
#include "platform/controls.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>

namespace {

TEST(ControlColor, TakesPlainColoursAndSystemColours) {
    // Eight bits a channel, as drawn.
    const auto role = [](QPalette::ColorRole role) {
        // QColor equality compares 16-bit channels, so a finer palette colour would otherwise
        // differ.
        return QColor(QGuiApplication::palette().color(QPalette::Active, role).rgb());
    };
    struct Case {
        int32_t value;
        QColor expected;
    };
    // Plain values hold red in the lowest byte: 0xFF8000 is red 0, green 128, blue 255.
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
    // Red 0x56, green 0x34 and blue 0x12 must return to their own bytes.
    EXPECT_EQ(ColorValue(ControlColor(0x123456)), 0x123456);
}

}  // namespace
