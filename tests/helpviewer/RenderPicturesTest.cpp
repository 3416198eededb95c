// Pictures on the fixed-metrics surface (8 pixels a character, 16 a line,
// free width 400): a 40 x 20 picture file in the program folder.

#include "helpviewer/modGDIplusSmall.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "RenderFixture.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

class RenderPictures : public ::testing::Test {
protected:
    void SetUp() override {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        WriteTestPicture(JoinPath(AppPath(), "pic.png"), picture);
    }

    // Where the first picture of what was rendered was drawn; empty where none was.
    template <typename Rendered>
    static QRect FirstPicture(const Rendered& r) {
        return r->canvas.pictures.empty() ? QRect() : r->canvas.pictures.front().second;
    }

    // A tag that ends the text is dropped: some text follows the picture.
    static QRect DrawnAt(const QString& tag) { return FirstPicture(Render(tag + "x")); }
};

}  // namespace

TEST_F(RenderPictures, SizesAndAlignment) {
    struct Case {
        const char* tag;
        QRect drawn;
    } cases[] = {
        {"[g<APP.PATH>/pic.png]", QRect(0, 2, 40, 20)},            // natural size
        {"[g<app.path>/pic.png|50]", QRect(0, 2, 200, 100)},       // half the free width, in proportion
        {"[g<APP.PATH>/pic.png|120x80f]", QRect(0, 2, 120, 80)},   // absolute
        {"[g<APP.PATH>/pic.png|120f]", QRect(0, 2, 120, 20)},      // absolute width, natural height
        {"[g<APP.PATH>/pic.png|50x200]", QRect(0, 2, 200, 40)},    // height relative to the natural height
        {"[g<APP.PATH>/pic.png|x40]", QRect(0, 2, 40, 40)},        // a height alone is in pixels
        {"[g<APP.PATH>/pic.png|30rc]", QRect(280, 2, 120, 60)},    // "r" wins over "c"
        {"[g<APP.PATH>/pic.png|40x20fc]", QRect(180, 2, 40, 20)},  // centred in the free width
        {"[g<APP.PATH>/pic.png|40X20F]", QRect(0, 2, 160, 80)},    // upper case is no separator and no flag
    };
    for (const Case& c : cases) EXPECT_EQ(DrawnAt(c.tag), c.drawn) << c.tag;
}

TEST_F(RenderPictures, PictureInTheTextAfterSomeWords) {
    auto r = Render("abc[g<APP.PATH>/pic.png|40x20f]x");
    EXPECT_EQ(FirstPicture(r), QRect(24, 16, 40, 20));  // below the line, where the words end
    EXPECT_EQ(r->Texts(), "0,0:abc|64,20:x");           // right of it, on the line that ends at its bottom
}

TEST_F(RenderPictures, MissingFileTakesNoRoom) {
    auto r = Render("[g<APP.PATH>/none.png]x");
    EXPECT_TRUE(r->canvas.pictures.empty());
    EXPECT_EQ(r->Texts(), "0,-14:x");
}

TEST_F(RenderPictures, TextFlowsBesideALeftFloatUntilItsBottom) {
    auto r = Render("[m5][ga][g<APP.PATH>/pic.png|40x20f][l]cd[l]ef[l]gh");
    EXPECT_EQ(FirstPicture(r), QRect(5, 2, 40, 20));
    // 3 pixels right of the picture plus the margin; below it, 3 pixels under its bottom.
    EXPECT_EQ(r->Texts(), "53,2:cd|5,25:ef|5,41:gh");

    auto ended = Render("[ga][g<APP.PATH>/pic.png|40x20f][l]cd[gr]ef");
    EXPECT_EQ(ended->Texts(), "43,2:cd|0,25:ef");

    // A text that ends beside the picture keeps the picture whole.
    EXPECT_EQ(Render("[ga][g<APP.PATH>/pic.png|40x20f][l]cd")->height, 22);
}

TEST_F(RenderPictures, TextFillsTheColumnsLeftAndRightOfACentredFloat) {
    auto r = Render("[ga][g<APP.PATH>/pic.png|40x20fc][l]aa[l]bb[l]cc[l]dd");
    EXPECT_EQ(FirstPicture(r), QRect(180, 2, 40, 20));
    EXPECT_EQ(r->Texts(), "0,2:aa|223,2:bb|0,25:cc|0,41:dd");
}

TEST_F(RenderPictures, TextBesideARightFloatKeepsClearOfIt) {
    auto r = Render("[ga][g<APP.PATH>/pic.png|40x20fr][l]aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk");
    EXPECT_EQ(FirstPicture(r), QRect(360, 2, 40, 20));
    EXPECT_EQ(r->state.rightLimit, 400);  // given back when the float ended
    EXPECT_EQ(r->canvas.texts.front().text, "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii");  // 352 < 357 wide
}

TEST_F(RenderPictures, HandlesAndResources) {
    QImage bitmap(30, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    const int handle = RegisterBitmapHandle(bitmap);
    EXPECT_EQ(DrawnAt(QStringLiteral("[g|%1]").arg(handle)), QRect(0, 2, 30, 10));
    EXPECT_EQ(DrawnAt(QStringLiteral("[g|%1|60x5fr]").arg(handle)), QRect(340, 2, 60, 5));
    ReleaseBitmapHandle(handle);
    EXPECT_EQ(DrawnAt(QStringLiteral("[g|%1]").arg(handle)), QRect());

    ASSERT_TRUE(QDir(AppPath()).mkpath("resources"));
    WriteTestPicture(JoinPath(AppPath(), "resources/101.bmp"), bitmap);
    EXPECT_EQ(DrawnAt("[g<R>101]"), QRect(0, 2, 30, 10));

    Dialogs().ExpectMessage("Resource with identifier '7' not found");
    auto missing = Render("[g<R>7]x");
    EXPECT_TRUE(missing->canvas.pictures.empty());
    EXPECT_EQ(missing->Texts(), "0,-14:x");  // laid out as for a missing file
}
