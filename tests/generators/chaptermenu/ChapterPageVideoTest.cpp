// The made chapter page videos outside the buttons: what each page shows of the
// navigation items, the title over its two shadow copies, the free items and
// the chapter captions, and which item covers which; and the gradient that
// fills the page picture of a canvas cut to multiples of 4.

#include "generators/chaptermenu/ChapterFixture.h"
#include "generators/chaptermenu/ChapterPagePicture.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageDrawing.h"
#include "overlays/modGradient.h"
#include "platform/picturebox.h"
#include "support/MediaProbe.h"
#include "support/TestFiles.h"

#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <vector>

namespace {

// A colour as the program stores it: blue·65536 + green·256 + red.
int32_t Stored(QRgb colour) { return qRed(colour) | qGreen(colour) << 8 | qBlue(colour) << 16; }

constexpr QRgb kBackground = qRgb(128, 128, 128);
constexpr QRgb kSetup = qRgb(200, 200, 0);
constexpr QRgb kPrevious = qRgb(0, 160, 0);
constexpr QRgb kNext = qRgb(160, 0, 160);
constexpr QRgb kMain = qRgb(240, 120, 0);
constexpr QRgb kFreePicture = qRgb(90, 40, 0);
constexpr QRgb kFreeText = qRgb(255, 255, 255);
constexpr QRgb kFreeShadow = qRgb(0, 0, 0);
constexpr QRgb kTitle = qRgb(220, 0, 0);
constexpr QRgb kTitleUp = qRgb(255, 255, 160);
constexpr QRgb kTitleDown = qRgb(0, 0, 90);
constexpr QRgb kCaption = qRgb(0, 200, 200);
const QString kBlock = QString(QChar(0x2588));  // a full block: its ink is one solid rectangle

// The colour of the palette nearest to the pixel: the encoding blurs edges, not identities.
QRgb Nearest(QRgb pixel) {
    QRgb best = 0;
    int distance = INT_MAX;
    for (const QRgb colour : {kBackground, kSetup, kPrevious, kNext, kMain, kFreePicture, kFreeText, kFreeShadow,
                              kTitle, kTitleUp, kTitleDown, kCaption}) {
        const int d = std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                      std::abs(qBlue(pixel) - qBlue(colour));
        if (d < distance) {
            distance = d;
            best = colour;
        }
    }
    return best;
}

std::string Hex(QRgb colour) { return QString::number(colour & 0xFFFFFF, 16).rightJustified(6, '0').toStdString(); }

// The ink of a block printed with its top-left corner at topLeft.
QRect BlockInk(const QFont& font, QPointF topLeft) {
    const QFontMetrics metrics(font);
    return metrics.boundingRect(kBlock).translated(QPoint(int(topLeft.x()), int(topLeft.y()) + metrics.ascent()));
}

class ChapterPageVideoTest : public ChapterTest {
protected:
    void SetUp() override {
        ChapterTest::SetUp();
        MakeMenuVideosFromTheStills();
        OpenChapterProject();
    }

    QString Picture(const char* name, QRgb colour) {
        const QString path = TestProgramFolder() + "/" + name + ".png";
        EXPECT_TRUE(MakePictureFixture(path, 8, 8, colour, "PNG"));
        return path;
    }
    void MakePictureItem(PageLabel& item, const char* name, QRgb colour, const QRect& place) {
        item.SetCaption(QString());
        item.SetTag(Picture(name, colour));
        item.setGeometry(place);
    }
};

}  // namespace

// Fourteen chapters at six a page: three pages. Each row names a point outside
// the buttons and what the three page videos show there.
TEST_F(ChapterPageVideoTest, EachPageVideoShowsItsItemsInTheirDrawingOrder) {
    ChooseTitle(3);
    frmVisualMenuForChapters& window = Chapters();
    window.Option1->click();
    PageEditor& editor = ChapterEditor();
    FlatBackground(Stored(kBackground));
    MakePictureItem(*window.Label11, "setup", kSetup, {600, 10, 60, 40});
    MakePictureItem(*window.Label5, "previous", kPrevious, {40, 500, 80, 50});
    MakePictureItem(*window.Label6, "next", kNext, {600, 500, 80, 50});
    MakePictureItem(*window.Label7, "main", kMain, {300, 500, 120, 50});
    editor.mnuAddText_Click();
    MakePictureItem(*editor.lNew[1], "free", kFreePicture, {400, 480, 240, 40});  // over Main, under Next

    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(40);
    for (PageLabel* title : {window.Label1, window.Label2, window.Label3}) {
        title->setFont(big);
        title->SetCaption(kBlock);
    }
    window.Label1->setGeometry(300, 10, 120, 50);
    window.Label1->SetForeColor(Stored(kTitle));
    window.Label2->SetForeColor(Stored(kTitleUp));
    window.Label3->SetForeColor(Stored(kTitleDown));
    editor.mnuAddText_Click();
    PageLabel& freeText = *editor.lNew[2];
    editor.lNew[0]->setFont(big);
    editor.lNew[0]->SetForeColor(Stored(kFreeText));
    freeText.SetCaption(kBlock);
    freeText.setGeometry(40, 400, 200, 50);  // wider than its text: drawn at its left edge
    editor.Page.FreeItemShadow = {Stored(kFreeShadow), 4};
    window.lbl[0]->setFont(big);
    window.lbl[0]->SetForeColor(Stored(kCaption));
    for (int i = 1; i <= window.NumOfChapters; ++i) window.Chapters[i].Caption = kBlock;
    window.Form_Resize();  // the shadow copies follow the title

    QString name = TestProgramFolder() + "/pages";
    QString setupID;
    ASSERT_FALSE(window.CreateFile(name, nullptr, nullptr, setupID, false).isEmpty());
    std::vector<QImage> pages;
    for (const QString& video : {name + ".avi", name + "_2.avi", name + "_3.avi"}) {
        const std::vector<DecodedFrame> frames = DecodedFrames(video);
        ASSERT_FALSE(frames.empty()) << video.toStdString();
        pages.push_back(frames.front().picture);
    }

    const QRect title = BlockInk(big, {300 + (120 - QFontMetrics(big).horizontalAdvance(kBlock)) / 2.0, 10});
    const QRect free = BlockInk(big, {40, 400});
    // The first chapter of every page lies at the same place: its caption centred 5 px below it.
    const QRect button = window.lbl[1]->geometry();
    const QRect caption = BlockInk(
        big,
        {button.x() + (button.width() - QFontMetrics(big).horizontalAdvance(kBlock)) / 2.0, button.bottom() + 1.0 + 5});
    struct Row {
        const char* what;
        QPoint at;
        QRgb shows[3];
    };
    const std::vector<Row> rows = {
        {"the background", {4, 300}, {kBackground, kBackground, kBackground}},
        {"Setup on page 1 only", {630, 30}, {kSetup, kBackground, kBackground}},
        {"Previous after page 1", {80, 530}, {kBackground, kPrevious, kPrevious}},
        {"Next before the last page", {660, 530}, {kNext, kNext, kBackground}},
        {"Next over the free picture", {620, 510}, {kNext, kNext, kFreePicture}},
        {"the free picture over Main", {410, 510}, {kFreePicture, kFreePicture, kFreePicture}},
        {"Main", {330, 530}, {kMain, kMain, kMain}},
        {"the title over its shadows", title.center(), {kTitle, kTitle, kTitle}},
        {"the shadow up-left", {title.center().x(), title.top() - 1}, {kTitleUp, kTitleUp, kTitleUp}},
        {"the shadow down-right", {title.center().x(), title.bottom() + 1}, {kTitleDown, kTitleDown, kTitleDown}},
        {"a free text at its left edge", free.center(), {kFreeText, kFreeText, kFreeText}},
        {"its shadow 4 px down-right", free.bottomRight() + QPoint(3, 3), {kFreeShadow, kFreeShadow, kFreeShadow}},
        {"a chapter caption under its button", caption.center(), {kCaption, kCaption, kCaption}},
        {"the caption's top, 5 px below the button",
         {caption.center().x(), caption.top() + 2},
         {kCaption, kCaption, kCaption}},
        {"nothing left of the caption",
         {caption.left() - 6, caption.center().y()},
         {kBackground, kBackground, kBackground}},
    };
    for (const Row& row : rows)
        for (int p = 0; p < 3; ++p) {
            const QRgb pixel = pages[size_t(p)].pixel(row.at);
            EXPECT_EQ(Hex(Nearest(pixel)), Hex(row.shows[p]))
                << row.what << " on page " << p + 1 << " at " << row.at.x() << "," << row.at.y() << ": " << Hex(pixel);
        }
}

// On a canvas of 723 x 579 the page picture is 720 x 576 and the gradient
// fills it: its corners carry the corner colours of a 720 x 576 gradient, not
// of the canvas cut 3 px short. A background picture is stretched over the
// whole canvas and cut.
TEST_F(ChapterPageVideoTest, TheGradientFillsThePagePictureAndAPictureTheCanvas) {
    ChooseTitle(0);
    frmVisualMenuForChapters& window = Chapters();
    for (PageLabel* item : {window.Label1, window.Label5, window.Label6, window.Label7, window.Label11}) item->hide();
    window.Label1->SetCaption(QString());  // the title has no visibility of its own: an empty picture item
    PageBackground& background = ChapterEditor().Page.Background;
    background.BackgroundPicture.clear();
    background.UseFourColors = true;
    background.ColorTopLeft = 0x000000;
    background.ColorTopRight = 0xFF0000;
    background.ColorBottomLeft = 0x0000FF;
    background.ColorBottomRight = 0xFFFFFF;
    window.Form_Resize();
    SaveWindowPicture(window, "chapter-window-four-colour-gradient");
    ChapterEditor().PicCon->resize(723, 579);
    PageGradient kept;
    QImage page = ChapterPagePicture(window, 1, 1, kept);
    ASSERT_EQ(page.size(), QSize(720, 576));

    PictureBox expected;
    expected.SetSize(720, 576);
    int32_t x = 0, y = 0, width = -1, height = -1;
    PaintGradient(expected, background.ColorTopLeft, background.ColorTopRight, background.ColorBottomLeft,
                  background.ColorBottomRight, std::nullopt, x, y, width, height, 0, 0);
    for (const QPoint corner : {QPoint(0, 0), QPoint(719, 0), QPoint(0, 575), QPoint(719, 575)})
        EXPECT_EQ(page.pixel(corner), expected.Image().pixel(corner)) << corner.x() << "," << corner.y();
    LayChapterButtons(page, ChapterButtonPlaces(window), [&](int i) { return window.Chapters[i].Frame; });
    QLabel shot;
    shot.setPixmap(QPixmap::fromImage(page));
    shot.resize(page.size());
    SaveWindowPicture(shot, "chapter-page-picture-gradient-720x576-of-723x579");

    // A picture whose right and bottom 3 px rows differ: stretched over 723 x 579, they are cut off.
    QImage picture(723, 579, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    for (int i = 720; i < 723; ++i)
        for (int j = 0; j < 579; ++j) picture.setPixel(i, j, qRgb(250, 250, 250));
    WriteTestPicture(TestProgramFolder() + "/wide.png", picture);
    background.BackgroundPicture = TestProgramFolder() + "/wide.png";
    EXPECT_EQ(ChapterPagePicture(window, 1, 1, kept).pixel(719, 300), qRgb(10, 20, 30));
}
