// Where a title's name highlight lies, when the border picture's bitmap is the
// highlight, and which page buttons lead to which page.

#include "generators/titlemenu/TitleHighlights.h"

#include "platform/app.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

// The middle of the button is 40 + 120 / 2 = 100, so a text 60 wide starts at 100 - 30 = 70. The
// top is 30 + 90 + 3 = 123. The highlight is 3 wider and 4 higher than the text, giving 63 by 17.
TEST(TitleHighlights, TheNameIsCentredThreePixelsBelowItsButton) {
    const struct {
        QRect button;
        QSize text;
        QRect highlight;
    } cases[] = {{{40, 30, 120, 90}, {60, 13}, {70, 123, 63, 17}},
                 {{40, 30, 120, 90}, {61, 13}, {70, 123, 64, 17}},    // 69.5 to the even 70
                 {{41, 30, 120, 90}, {61, 13}, {70, 123, 64, 17}},    // 70.5 to the even 70
                 {{40, 30, 120, 90}, {200, 13}, {0, 123, 203, 17}}};  // wider than the button
    for (const auto& c : cases) EXPECT_EQ(TitleNameHighlightRect(c.button, c.text), c.highlight) << c.text.width();
}

TEST(TitleHighlights, TheBorderPicturesBitmapIsTheHighlightOnlyWhenItExistsAndTheShapeIsAsked) {
    QDir().mkpath(AppPath() + "/overlays/frames");
    QFile bitmap(AppPath() + "/overlays/frames/DVD_Button_2.bmp");
    ASSERT_TRUE(bitmap.open(QIODevice::WriteOnly));
    // The file stays empty: only its presence counts here, not its contents.
    bitmap.close();
    const QString border = AppPath() + "/frames/DVD_Button_2.gif";
    // A full path to a .gif goes in, and a name relative to the overlays folder, with a backslash
    // and .bmp, comes out.
    EXPECT_EQ(FrameHighlightOf({0, border, {}}), "frames\\DVD_Button_2.bmp");
    EXPECT_EQ(FrameHighlightOf({1, border, {}}), "") << "the name asked for";
    EXPECT_EQ(FrameHighlightOf({0, AppPath() + "/frames/Other.gif", {}}), "") << "no bitmap";
    EXPECT_EQ(FrameHighlightOf({0, "", {}}), "");
}

TEST(TitleHighlights, NextLeadsToTheFollowingPagePreviousToThePageBefore) {
    using Links = QList<std::pair<QString, QString>>;
    // Turns the links into pairs that can be compared as a list, so their order is checked too.
    auto pairs = [](const QList<TitlePageLink>& links) {
        Links result;
        for (const TitlePageLink& link : links) result << std::pair{link.buttonID, link.menuID};
        return result;
    };
    // The Next links come first, then the Previous ones; a page whose button ID is empty gets no
    // link for it.
    EXPECT_EQ(pairs(TitlePageLinks({"m1", "m2", "m3"}, {"", "p2", "p3"}, {"n1", "n2", ""})),
              (Links{{"n1", "m2"}, {"n2", "m3"}, {"p2", "m1"}, {"p3", "m2"}}));
    EXPECT_TRUE(TitlePageLinks({"m1"}, {""}, {""}).isEmpty());
}
