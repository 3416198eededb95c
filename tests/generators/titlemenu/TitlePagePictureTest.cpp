// The picture of a title-menu page: its size, which page shows which
// navigation, the see-through colours of the three copies, shadows and the
// background stretched over the canvas rather than the page.

#include "generators/titlemenu/TitlePagePicture.h"

#include "generators/pageeditor/PagePictures.h"
#include "platform/app.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFont>

namespace {

constexpr int32_t kWhite = 0xffffff;

// An even black page with a white navigation label of each kind.
TitlePageScene BlackScene() {
    TitlePageScene scene;
    scene.canvas = {722, 434};
    scene.background = {QString(), 0, 0, 0, 0, 0, true};
    scene.titleFont = QFont("DejaVu Sans", 14);
    scene.captionFont = scene.titleFont;
    scene.freeFont = scene.titleFont;
    scene.previous = {{20, 380, 60, 30}, "<<", {}, kWhite, true};
    scene.next = {{600, 380, 60, 30}, ">>", {}, kWhite, true};
    scene.main = {{300, 380, 120, 30}, "Main menu", {}, kWhite, true};
    return scene;
}

// How many pixels of the area have exactly colour.
int Count(const QImage& image, const QRect& area, QRgb colour) {
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) found += (image.pixel(x, y) | 0xff000000) == colour;
    return found;
}

QString SavedPicture(const QString& name, const QImage& image) {
    const QString path = TestProgramFolder() + "/" + name;
    WriteTestPicture(path, image);
    return path;
}

}  // namespace

TEST(TitlePagePicture, NavigationTextsFollowThePageAndShadowsTheirDepth) {
    PagePictures pictures;
    const struct {
        int page, count;
        bool previous, next;
    } pages[] = {{1, 1, false, false}, {1, 3, false, true}, {2, 3, true, true}, {3, 3, true, false}};
    for (const auto& c : pages) {
        TitlePageScene scene = BlackScene();
        scene.previous.visible = c.previous;
        scene.next.visible = c.next;
        const QImage page = DrawTitleMenuPage(scene, c.page, c.count, pictures);
        ASSERT_EQ(page.size(), QSize(720, 432));
        EXPECT_EQ(Count(page, scene.previous.rect, 0xffffffff) > 0, c.previous) << c.page << "/" << c.count;
        EXPECT_EQ(Count(page, scene.next.rect, 0xffffffff) > 0, c.next) << c.page << "/" << c.count;
        EXPECT_GT(Count(page, scene.main.rect, 0xffffffff), 0);
    }
    // A hidden Main gives neither text nor shadow; a shadow of depth -3 lies up and left.
    TitlePageScene scene = BlackScene();
    scene.main.visible = false;
    scene.navigationShadow = {0x0000ff, -3};  // red
    const QImage page = DrawTitleMenuPage(scene, 2, 3, pictures);
    EXPECT_EQ(Count(page, scene.main.rect.adjusted(-5, -5, 5, 5), 0xffffffff), 0);
    EXPECT_EQ(Count(page, scene.main.rect.adjusted(-5, -5, 5, 5), 0xffff0000), 0);
    const QRect previous = scene.previous.rect;
    EXPECT_GT(Count(page, previous.translated(-3, -3), 0xffff0000), 0);
    EXPECT_EQ(Count(page, QRect(previous.right() - 2, previous.top(), 8, previous.height() + 6), 0xffff0000), 0)
        << "nothing of the shadow right of the text";
}

TEST(TitlePagePicture, SeeThroughColoursOfElementPicturesFramesAndFramedThumbnails) {
    PagePictures pictures;
    // An element picture: left half pure blue, right half blue 254.
    QImage element(20, 10, QImage::Format_RGB32);
    element.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) element.setPixel(x, y, qRgb(0, 0, 254));
    // A frame: pure green middle lets the thumbnail show, a pure red band the page.
    QImage frame(30, 30, QImage::Format_RGB32);
    frame.fill(QColor(0, 255, 0));
    for (int x = 0; x < 30; ++x) frame.setPixel(x, 0, qRgb(255, 0, 0)), frame.setPixel(x, 29, qRgb(255, 255, 255));
    QImage thumbnail(4, 4, QImage::Format_RGB32);
    thumbnail.fill(QColor(10, 200, 30));

    TitlePageScene scene = BlackScene();
    scene.freeItems << TitlePageItem{{100, 100, 20, 10}, {}, SavedPicture("element.bmp", element), 0, true};
    scene.frame = frame;
    scene.buttons << TitlePageButton{{200, 100, 30, 30}, {}, thumbnail};
    const QImage page = DrawTitleMenuPage(scene, 1, 1, pictures);
    EXPECT_EQ(Count(page, {100, 100, 10, 10}, 0xff000000), 100) << "pure blue leaves the page";
    EXPECT_EQ(Count(page, {110, 100, 10, 10}, qRgb(0, 0, 254)), 100) << "blue 254 is copied";
    EXPECT_EQ(Count(page, {200, 100, 30, 1}, 0xff000000), 30) << "the frame's red lets the page show";
    EXPECT_EQ(Count(page, {200, 101, 30, 28}, qRgb(10, 200, 30)), 30 * 28) << "its green the thumbnail";
    EXPECT_EQ(Count(page, {200, 129, 30, 1}, 0xffffffff), 30) << "the rest of the frame is drawn";
}

TEST(TitlePagePicture, TheBackgroundPictureIsStretchedOverTheCanvasNotThePage) {
    PagePictures pictures;
    QImage background(722, 434, QImage::Format_RGB32);
    background.fill(QColor(0, 0, 128));
    for (int y = 0; y < 434; ++y)
        for (int x = 720; x < 722; ++x) background.setPixel(x, y, qRgb(255, 0, 255));
    TitlePageScene scene = BlackScene();
    scene.background.BackgroundPicture = SavedPicture("sky.bmp", background);
    scene.main.visible = false;
    const QImage page = DrawTitleMenuPage(scene, 1, 1, pictures);
    ASSERT_EQ(page.size(), QSize(720, 432));
    EXPECT_EQ(Count(page, page.rect(), qRgb(255, 0, 255)), 0);
    EXPECT_EQ(page.pixel(719, 431) | 0xff000000, qRgb(0, 0, 128));

    // One that does not load gives the gradient, here all white.
    scene.background = {AppPath() + "/missing.jpg", kWhite, kWhite, kWhite, kWhite, kWhite, true};
    EXPECT_EQ(DrawTitleMenuPage(scene, 1, 1, pictures).pixel(719, 431) | 0xff000000, 0xffffffff);
}
