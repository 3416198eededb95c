#include "generators/setupmenu/SetupNavigation.h"

#include <gtest/gtest.h>
#include <QMap>

namespace {

// The links of each button after all writes, as "up down left right" ("-" for none),
// and the attributes each button gets in the order they are first written.
struct Outcome {
    QMap<QString, QString> keys;
    QMap<QString, QStringList> order;
};

Outcome Apply(const std::vector<NavigationLink>& links) {
    static const QStringList attributes = {"upAction", "downAction", "leftAction", "rightAction"};
    QMap<QString, QStringList> values;
    Outcome outcome;
    for (const NavigationLink& link : links) {
        QStringList& keys = values[link.button];
        if (keys.isEmpty()) keys = {"-", "-", "-", "-"};
        keys[attributes.indexOf(link.attribute)] = link.target;
        if (!outcome.order[link.button].contains(link.attribute)) outcome.order[link.button] << link.attribute;
    }
    for (auto value = values.cbegin(); value != values.cend(); ++value) outcome.keys[value.key()] = value->join(' ');
    return outcome;
}

}  // namespace

// Audio buttons a1.., subtitle buttons s1.., the Main-menu button M.
TEST(SetupNavigation, ColumnsRowsAndTheMainMenuButton) {
    const struct {
        QStringList audio, subtitles;
        QMap<QString, QString> keys;  // up down left right
    } cases[] = {
        {{"a1", "a2", "a3"},
         {"s1", "s2"},
         {{"a1", "M a2 s1 s1"},
          {"a2", "a1 a3 s2 s2"},
          {"a3", "a2 M - -"},
          {"s1", "M s2 a1 a1"},
          {"s2", "s1 M a2 a2"},
          {"M", "a3 s1 a1 s1"}}},
        {{"a1"}, {"s1"}, {{"a1", "M M s1 s1"}, {"s1", "M M a1 a1"}, {"M", "a1 s1 a1 s1"}}},
        {{"a1"}, {"s1", "s2"}, {{"a1", "M M s1 s1"}, {"s1", "M s2 a1 a1"}, {"s2", "s1 M - -"}, {"M", "a1 s1 a1 s1"}}},
        {{}, {"s1", "s2"}, {{"s1", "M s2 - -"}, {"s2", "s1 M - -"}, {"M", "s2 s1 s1 s1"}}},
        {{"a1", "a2"}, {}, {{"a1", "M a2 - -"}, {"a2", "a1 M - -"}, {"M", "a2 a1 a1 a1"}}},
        {{}, {}, {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Apply(SetupMenuLinks(test.audio, test.subtitles, "M")).keys, test.keys)
            << test.audio.join(',').toStdString() << " / " << test.subtitles.join(',').toStdString();
}

// The order in which a button's new attributes are added, as the saved project shows them.
TEST(SetupNavigation, AttributesAreAddedInTheOrderOfTheWrites) {
    const Outcome both = Apply(SetupMenuLinks({"a1", "a2", "a3"}, {"s1"}, "M"));
    EXPECT_EQ(both.order["a1"], QStringList({"downAction", "upAction", "leftAction", "rightAction"}));
    EXPECT_EQ(both.order["a2"], QStringList({"upAction", "downAction"}));
    EXPECT_EQ(both.order["s1"], QStringList({"upAction", "downAction", "leftAction", "rightAction"}));
    EXPECT_EQ(both.order["M"], QStringList({"upAction", "leftAction", "downAction", "rightAction"}));
    EXPECT_EQ(Apply(SetupMenuLinks({}, {"s1"}, "M")).order["M"],
              QStringList({"upAction", "downAction", "leftAction", "rightAction"}));
}
