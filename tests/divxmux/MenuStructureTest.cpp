#include "MenuInfo.h"
#include "MenuStructure.h"
#include "MuxTestSupport.h"
#include "platform/xml.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray Copy() {
    return SampleProjectCopy("t1.avi", "movies\\t2.avi", "/w/tmp/41_menu.avi.divx", "/w/tmp/70_m.avi.divx");
}

QString InfoWithoutAviLines(const pugi::xml_document& structure) {
    QString error;
    const std::optional<QString> text = MenuInfoText(XmlText(structure).toUtf8(), error);
    EXPECT_TRUE(text) << error.toStdString();
    QStringList lines = text.value_or(QString()).split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith("avi "); });
    return lines.join('\n');
}

}  // namespace

TEST(MenuStructure, TitlesMenusButtonsAndActionsOfTheCopy) {
    QStringList reasons;
    const std::optional<MenuPlan> plan = PlanFromProjectCopy(Copy(), "p.xml", reasons);
    ASSERT_TRUE(plan) << reasons.join('\n').toStdString();
    EXPECT_EQ(InfoWithoutAviLines(*plan->structure), kSampleInfo);
    ASSERT_EQ(plan->sources.size(), 4u);
    const struct {
        long long source;
        const char* kind;
        const char* location;
    } expected[] = {{7, "title", "t1.avi"},
                    {23, "title", "movies\\t2.avi"},
                    {41, "menu", "/w/tmp/41_menu.avi.divx"},
                    {70, "menu", "/w/tmp/70_m.avi.divx"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan->sources[i].source, expected[i].source);
        EXPECT_EQ(plan->sources[i].kind, expected[i].kind);
        EXPECT_EQ(plan->sources[i].location, expected[i].location);
        EXPECT_TRUE(AviEntry(*plan->structure, expected[i].source));
    }
}

TEST(MenuStructure, FaultsOfTheCopyAreReasons) {
    const auto changed = [](const char* from, const char* to) { return QByteArray(Copy()).replace(from, to); };
    const struct {
        QByteArray copy;
        const char* reason;
    } cases[] = {
        {Copy().left(200), "project copy does not parse: p.xml: line 1, position 200: Error parsing element attribute"},
        {"<x objectID='1'/>", "not a project copy: its root element is <x>"},
        {"<RidUZazadOdorezi objectID='1'><Media objectID='2'/></RidUZazadOdorezi>", "the project copy holds no title"},
        {changed(R"(selectAction="60")", R"(selectAction="99")"),
         R"(dangling reference: ButtonMenu 50 selectAction="99")"},
        {changed(R"(menuID="45"/><Audio)", R"(menuID="4x"/><Audio)"),
         R"(dangling reference: MenuTransitionAction 65 menuID="4x")"},
        {changed(R"(upAction="50")", R"(upAction="45")"),
         R"(wrong reference: ButtonMenu 53 upAction="45" names a DivXMediaMenu, not a ButtonMenu)"},
        {changed(R"(exitAction="46")", R"(exitAction="60")"),
         R"(wrong reference: DivXMediaMenu 45 exitAction="60" names an Action of another element)"},
        {changed(R"(titleID="22" mediaObjectID="036")", R"(titleID="6" mediaObjectID="036")"),
         "wrong reference: PlayAction 63 names a chapter of another title"},
        {changed(R"(objectID="74")", R"(objectID="73")"),
         "objectID 73 given twice: Action 73 and MenuTransitionAction 73"},
        {changed(R"(<MenuTransitionAction objectID="74" menuID="45"/>)", R"(<JumpAction objectID="74"/>)"),
         "unknown action JumpAction 74"},
        {changed(R"(location="t1.avi")", R"(location="")"), "MediaSource 7 has no location"},
        {changed(R"(backgroundVideoID="71")", R"(backgroundVideoID="10")"),
         "DivXMediaMenu 72 has no background video among the menu tracks"},
        {changed(R"(<MenuRectangle objectID="57" left="10" top="28" width="40" height="12"/>)", ""),
         "ButtonMenu 56 has no MenuRectangle"},
    };
    for (const auto& c : cases) {
        QStringList reasons;
        EXPECT_FALSE(PlanFromProjectCopy(c.copy, "p.xml", reasons)) << c.reason;
        EXPECT_TRUE(reasons.contains(c.reason)) << c.reason << "\n got: " << reasons.join('\n').toStdString();
    }
}

TEST(MenuStructure, ReferencesCompareAsNumbersAndNoneNamesNothing) {
    QStringList reasons;
    const std::optional<MenuPlan> plan =
        PlanFromProjectCopy(QByteArray(Copy())
                                .replace(R"(startingMenuID="45")", R"(startingMenuID=" 0045 ")")
                                .replace(R"(rootMenuID="none")", R"(rootMenuID="NONE")"),
                            "p.xml", reasons);
    ASSERT_TRUE(plan) << reasons.join('\n').toStdString();
    EXPECT_TRUE(InfoWithoutAviLines(*plan->structure).contains("language en: starting menu 45, root menu none"));
}
