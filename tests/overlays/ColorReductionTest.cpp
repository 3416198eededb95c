// Reducing pictures to overlay pictures on tiny pictures made here.

#include "PictureColours.h"

#include "overlays/ColorReduction.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "support/OverlayPixels.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb Green = 0x008000, Navy = 0x000080;

// A picture of the given rows of colours.
QImage Picture(const std::vector<std::vector<QRgb>>& rows) {
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xFF000000 | rows[size_t(y)][size_t(x)]);
    return image;
}

std::vector<int> Indices(cDIB& dib) {
    std::vector<int> indices;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) indices.push_back(IndexAt(dib, x, y));
    return indices;
}

std::vector<uint32_t> Table(const cDIB& dib) {
    std::vector<uint32_t> table;
    dib.GetColorTable(table);
    return table;
}

}  // namespace

TEST(ColorReduction, TheTransparentColourIsZeroAndTheOthersFollowInColumnOrder) {
    std::unique_ptr<cDIB> plain = CreateDIB16FromPic(Picture({{Blue, Blue}, {Blue, Blue}}), kBlue);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->BPP(), 4);
    EXPECT_EQ(Indices(*plain), std::vector<int>({0, 0, 0, 0}));

    // Row order would meet red first; the columns meet yellow first.
    std::unique_ptr<cDIB> dib = CreateDIB16FromPic(Picture({{Blue, Red}, {Yellow, White}}), kBlue);
    EXPECT_EQ(Indices(*dib), std::vector<int>({0, 2, 1, 3}));
    const std::vector<uint32_t> table = Table(*dib);
    EXPECT_EQ(std::vector<uint32_t>(table.begin(), table.begin() + 4),
              std::vector<uint32_t>({Blue, Yellow, Red, White}));
}

TEST(ColorReduction, TheFifthBaseColourFoldsTheTableOntoItsFirstFour) {
    // Four colours before the transparent one: 1 to 4 handed out, the fold at the
    // transparent one, which is 0; position 4 now shows the transparent colour,
    // and the greens go to the nearest of the first four (yellow), the first one too.
    std::unique_ptr<cDIB> dib = CreateDIB16FromPic(Picture({{Red, Yellow, White, Green, Blue, Green}}), kBlue);
    EXPECT_EQ(Indices(*dib), std::vector<int>({1, 2, 3, 2, 0, 2}));
    const std::vector<uint32_t> table = Table(*dib);
    for (size_t j = 4; j < 16; ++j) EXPECT_EQ(table[j], table[j % 4]) << j;
    EXPECT_EQ(table[4], Blue);

    // The transparent colour first: the fifth colour also goes to the nearest of the four.
    std::unique_ptr<cDIB> late = CreateDIB16FromPic(Picture({{Blue, Red, Yellow, White, Green, Green}}), kBlue);
    EXPECT_EQ(Indices(*late), std::vector<int>({0, 1, 2, 3, 2, 2}));

    // Four colours and no transparent one: no fold, and the fourth has no place of its own.
    std::unique_ptr<cDIB> four = CreateDIB16FromPic(Picture({{Red, Yellow, White, Green}}), kBlue);
    EXPECT_EQ(Indices(*four), std::vector<int>({1, 2, 3, 2}));
}

// The overlays, the highlight bitmaps and the muxer know indices 0 to 3 only.
TEST(ColorReduction, APhotoKeepsToTheFirstFourIndices) {
    const QImage photo = PhotoLikePicture(72, 56);
    std::unique_ptr<cDIB> dib = CreateDIB16FromPic(photo, kBlue);
    ASSERT_TRUE(dib);
    const std::vector<uint32_t> table = Table(*dib);
    auto distance = [](QRgb a, uint32_t b) {
        const int red = qRed(a) - int(b >> 16 & 0xFF), green = qGreen(a) - int(b >> 8 & 0xFF),
                  blue = qBlue(a) - int(b & 0xFF);
        return red * red + green * green + blue * blue;
    };
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const int index = IndexAt(*dib, x, y);
            ASSERT_LE(index, 3) << x << "," << y;
            for (size_t other = 0; other < 4; ++other)
                EXPECT_LE(distance(photo.pixel(x, y), table[size_t(index)]), distance(photo.pixel(x, y), table[other]))
                    << x << "," << y << ": index " << index << " is not the nearest of the four";
        }
}

TEST(ColorReduction, NearColoursShareTheirBaseColour) {
    // Two reds share one position; a picked colour between base colours makes
    // every colour nearest its base colour see-through, and entry 0 is that base colour.
    std::unique_ptr<cDIB> dib =
        CreateDIB16FromPic(Picture({{0xFA0000, 0xFF0505, 0x0000E6, Blue, Navy}}), ColorValue(QColor(0, 0, 200)));
    EXPECT_EQ(Indices(*dib), std::vector<int>({1, 1, 0, 0, 2}));
    EXPECT_EQ(Table(*dib)[0], Blue);
    EXPECT_EQ(Table(*dib)[2], Navy);
}

TEST(ColorReduction, AnOverlayPictureReducesToItsOwnColours) {
    const QString path = TestProgramFolder() + "/ring.bmp";
    WriteOverlayFile(path, 12, 9, [](int x, int y) { return (x / 3 + y) % 4; });
    const QImage picture = LoadPicture(path);
    std::unique_ptr<cDIB> dib = CreateDIB16FromPic(picture, kBlue);
    const std::vector<uint32_t> table = Table(*dib);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(table[size_t(IndexAt(*dib, x, y))], picture.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

TEST(ColorReduction, NothingForANullOrTooLargePicture) {
    EXPECT_FALSE(CreateDIB16FromPic(QImage(), kBlue));
    EXPECT_FALSE(CreateDIB16FromPic(QImage(4097, 4096, QImage::Format_Mono), kBlue));
    EXPECT_TRUE(CreateDIB16FromPic(QImage(1, 1, QImage::Format_Mono), kBlue));
}
