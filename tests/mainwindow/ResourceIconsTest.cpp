// The program's own icons are drawn when a picture of them is first asked for;
// in every way a window asks, they answer as icons made from their pictures at once.

#include "mainwindow/ResourceIcons.h"

#include <gtest/gtest.h>
#include <QPainter>

namespace {

// The icon made from the pictures the drawn one gives at its sizes.
QIcon FromPictures(const QIcon& icon) {
    QIcon made;
    for (const QSize& size : icon.availableSizes()) made.addPixmap(icon.pixmap(size));
    return made;
}

QImage Painted(const QIcon& icon, QSize area, QIcon::Mode mode) {
    QImage image(area, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
    return image;
}

}  // namespace

TEST(ResourceIcons, DrawnIconsAnswerAsIconsMadeFromTheirPictures) {
    struct Case {
        const char* name;
        QIcon icon;
        QList<QSize> sizes;
    };
    const Case cases[] = {
        {"tree icon", LoadResIcon("Movie"), {{16, 16}}},
        {"icon with a letter", LoadResIcon("node"), {{16, 16}}},
        {"program icon", ProgramIcon(), {{16, 16}, {32, 32}, {48, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.icon.isNull());
        EXPECT_EQ(c.icon.availableSizes(), c.sizes);
        const QIcon made = FromPictures(c.icon);
        EXPECT_NE(c.icon.pixmap(16).toImage(), QImage(16, 16, QImage::Format_ARGB32_Premultiplied)) << "drawn";
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
            for (QSize asked : {QSize(16, 16), QSize(24, 24), QSize(40, 40)}) {
                SCOPED_TRACE(QString("mode %1, %2 px").arg(mode).arg(asked.width()).toStdString());
                EXPECT_EQ(c.icon.actualSize(asked, mode), made.actualSize(asked, mode));
                EXPECT_EQ(c.icon.pixmap(asked, mode).toImage(), made.pixmap(asked, mode).toImage());
                EXPECT_EQ(Painted(c.icon, asked, mode), Painted(made, asked, mode));
            }
    }
    EXPECT_TRUE(LoadResIcon("nothing-of-that-name").isNull());
}
