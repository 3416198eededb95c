/*
 * Turns the sample project copy into a menu plan. The good copy must give the expected structure
 * text and list of sources; each spoilt copy must be refused with a reason that names what is
 * wrong. Many faults are made by replacing a piece of the sample's text, so those pieces have to
 * match the sample exactly. InfoWithoutAviLines renders a plan's structure as the text to compare.
 */
#include "MenuInfo.h"
#include "MenuStructure.h"
#include "MuxTestSupport.h"
#include "platform/xml.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The first two locations are the titles', the last two the menus'. The sources of the plan are
// expected in the same order.
QByteArray Copy() {
    return SampleProjectCopy("t1.avi", "movies\\t2.avi", "/w/tmp/41_menu.avi.divx", "/w/tmp/70_m.avi.divx");
}

// Passes the structure through its XML text, so what is compared is what a reader of that text
// would get. The lines on the AVIs are dropped, which leaves titles, menus, buttons and actions.
QString InfoWithoutAviLines(const pugi::xml_document& structure) {
    QString error;
    const std::optional<QString> text = MenuInfoText(XmlText(structure).toUtf8(), error);
    EXPECT_TRUE(text) << error.toStdString();
    // If no text came back, the failure is already recorded above; the empty string lets the
    // helper return normally.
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
    // The loop below indexes four entries, so a wrong count has to stop the test here.
    ASSERT_EQ(plan->sources.size(), 4u);
    const struct {
        long long source;
        const char* kind;
        const char* location;
    } expected[] = {{7, "title", "t1.avi"},
                    {23, "title", "movies\\t2.avi"},
                    {41, "menu", "/w/tmp/41_menu.avi.divx"},
                    {70, "menu", "/w/tmp/70_m.avi.divx"}};
    // Each source goes by its MediaSource number. Its location stays as the copy wrote it,
    // backslash included, and the structure must already hold an AVI entry for it.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan->sources[i].source, expected[i].source);
        EXPECT_EQ(plan->sources[i].kind, expected[i].kind);
        EXPECT_EQ(plan->sources[i].location, expected[i].location);
        EXPECT_TRUE(AviEntry(*plan->structure, expected[i].source));
    }
}

TEST(MenuStructure, FaultsOfTheCopyAreReasons) {
    // Every match of the text is replaced, so it must be long enough to hit only the place meant.
    // Without a match the copy stays good, the plan succeeds and the case fails.
    const auto changed = [](const char* from, const char* to) { return QByteArray(Copy()).replace(from, to); };
    // A reference that names no object is dangling, as selectAction 99 or the unreadable 4x. One
    // that names an existing object of the wrong kind or owner is wrong: upAction 45 is a menu,
    // and exitAction 60 is an action of another element. Numbers must be whole and not negative,
    // so "10.", "-1", "20.5" and an empty value are refused.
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
        // Frame values, rectangles and highlight numbers are whole numbers.
        {changed(R"(trackID="00dc" startFrame="0" endFrame="9" type="video"/></Chapter>)",
                 R"(trackID="00dc" startFrame="0" endFrame="99x" type="video"/></Chapter>)"),
         R"(not a whole number: MediaTrack 13 endFrame="99x")"},
        {changed(R"(startFrame="10" endFrame="19")", R"(startFrame="10." endFrame="19")"),
         R"(not a whole number: MediaTrack 37 startFrame="10.")"},
        {changed(R"(startFrame="10" endFrame="19")", R"(startFrame="-1" endFrame="19")"),
         R"(not a whole number: MediaTrack 37 startFrame="-1")"},
        {changed(R"(startFrame="10" endFrame="19")", R"(startFrame="20" endFrame="19")"),
         "frames out of order: MediaTrack 37 frames 20-19"},
        {changed(R"(endFrame="24")", R"(endFrame="")"), R"(not a whole number: MediaTrack 42 endFrame="")"},
        {changed(R"(width="20")", R"(width="20.5")"), R"(not a whole number: MenuRectangle 51 width="20.5")"},
        {changed(R"(objectID="55" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="1")",
                 R"(objectID="55" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="one")"),
         R"(not a whole number: MediaTrack 55 startFrame="one")"},
        // A button's overlay is a subtitle track of its menu, a menu's background a video track.
        {changed(R"(overlayID="52")", R"(overlayID="43")"),
         R"(wrong reference: ButtonMenu 50 overlayID="43" names no subtitle track of its menu)"},
        {changed(R"(objectID="58" mediaSourceID="41")", R"(objectID="58" mediaSourceID="70")"),
         R"(wrong reference: ButtonMenu 56 overlayID="58" names no subtitle track of its menu)"},
        {changed(R"(backgroundVideoID="42")", R"(backgroundVideoID="43")"),
         R"(wrong reference: DivXMediaMenu 45 backgroundVideoID="43" names no video track)"},
    };
    for (const auto& c : cases) {
        QStringList reasons;
        EXPECT_FALSE(PlanFromProjectCopy(c.copy, "p.xml", reasons)) << c.reason;
        // One change can break several rules, so the expected reason need only be among those
        // given.
        EXPECT_TRUE(reasons.contains(c.reason)) << c.reason << "\n got: " << reasons.join('\n').toStdString();
    }
}

TEST(MenuStructure, ReferencesCompareAsNumbersAndNoneNamesNothing) {
    QStringList reasons;
    // Spaces and leading zeros do not count, so " 0045 " still finds menu 45, and NONE in capitals
    // means no menu just as none does.
    const std::optional<MenuPlan> plan =
        PlanFromProjectCopy(QByteArray(Copy())
                                .replace(R"(startingMenuID="45")", R"(startingMenuID=" 0045 ")")
                                .replace(R"(rootMenuID="none")", R"(rootMenuID="NONE")"),
                            "p.xml", reasons);
    ASSERT_TRUE(plan) << reasons.join('\n').toStdString();
    // The structure must show both in their plain form, not as the copy spelt them.
    EXPECT_TRUE(InfoWithoutAviLines(*plan->structure).contains("language en: starting menu 45, root menu none"));
}
