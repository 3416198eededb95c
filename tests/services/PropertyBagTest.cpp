/*
 * Checks that a property bag converts a stored value to the type of the default it is read with,
 * and that writing a value equal to its default takes the entry out again.
 */
#include "services/PropertyBag.h"

#include <gtest/gtest.h>
#include <QFont>

namespace {

TEST(PropertyBag, ReadsStoredValuesOrTheDefaultForMissingAndMistypedOnes) {
    PropertyBag bag;
    bag.WriteProperty("Caption", "Menu");
    bag.WriteProperty("Alignment", "2");
    bag.WriteProperty("BorderStyle", "thick");
    // A number cannot become a QFont, so this entry reads back as the default.
    bag.WriteProperty("Font", 12);
    bag.WriteProperty("BackColor", 255.0);
    struct Case {
        const char* name;
        QVariant defaultValue;
        QVariant expected;
    };
    const Case cases[] = {
        {"caption", QString("LabelEx1"), QString("Menu")},  // names without regard to case
        {"Alignment", 0, 2},                                // a number stored as text
        {"BorderStyle", 0, 0},                              // not a number
        {"Font", QFont("Liberation Sans"), QFont("Liberation Sans")},
        {"BackColor", 0, 255},
        {"Missing", true, true},
        {"Caption", QVariant(), QString("Menu")},  // no default: as stored
    };
    for (const Case& c : cases) EXPECT_EQ(bag.ReadProperty(c.name, c.defaultValue), c.expected) << c.name;
}

TEST(PropertyBag, AValueEqualToItsDefaultIsNotKept) {
    PropertyBag bag;
    bag.WriteProperty("Style", 1, 0);
    EXPECT_TRUE(bag.Contains("style"));
    // Removes the entry written above: 0 equals its default, and STYLE names the same property as
    // Style.
    bag.WriteProperty("STYLE", 0, 0);
    EXPECT_FALSE(bag.Contains("Style"));
    // An empty text equals a null QString.
    bag.WriteProperty("Caption", "", QString());
    EXPECT_FALSE(bag.Contains("Caption"));
}

}  // namespace
