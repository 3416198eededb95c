/*
 * Checks who owns a bitmap as it passes between cBmp objects, plain integer handles and a cMemDC.
 * A cBmp frees its bitmap when disposed or refilled unless the handle was extracted first, and
 * BitmapOfHandle shows from outside whether a handle is still alive. A cMemDC only borrows the
 * selected bitmap for filling and painting, so the bitmap has to outlive its use there. Errors are
 * compared by number through RaisedNumber.
 */
#include "divxbuild/cBmp.h"
#include "divxbuild/cMemDC.h"
#include "platform/bmpfile.h"
#include "platform/gdi.h"
#include "platform/vbcompat.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <QGuiApplication>
#include <QPalette>

namespace {

QString SavedPicture(const QString& name, const char* format, QSize size = QSize(40, 30)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QString path = ProgramFilePath(name);
    WriteTestPicture(path, picture, format);
    return path;
}

// Returns 0 when nothing is raised, and then leaves source and text untouched.
int RaisedNumber(const std::function<void()>& action, QString* source = nullptr, QString* text = nullptr) {
    try {
        action();
    } catch (const VbError& error) {
        if (source) *source = error.Source();
        if (text) *text = error.Description();
        return error.Number();
    }
    return 0;
}

}  // namespace

TEST(cBmp, LoadsBitmapsAndOtherPictures) {
    cBmp bitmap;
    ASSERT_TRUE(WriteBmpFile(ProgramFilePath("still.bmp"), *NewDib(24, 12, 4)));
    bitmap.Load(ProgramFilePath("still.bmp"));
    EXPECT_EQ(bitmap.Width(), 24);
    EXPECT_EQ(bitmap.Height(), 12);
    // Qt writes no GIF: a 1 x 1 picture by hand.
    WriteTestFile(ProgramFilePath("dot.gif"),
                  QByteArray::fromHex("47494638396101000100800000000000ffffff21f904010000000"
                                      "02c00000000010001000002024401003b"));
    const QStringList pictures = {SavedPicture("still.jpg", "jpg"), SavedPicture("still.png", "png"),
                                  ProgramFilePath("dot.gif")};
    // One object loads them all, so each Load must replace the previous picture. Whatever the file
    // format, the result is converted to 32-bit pixels, which code that writes to the rows
    // directly can rely on.
    for (const QString& path : pictures) {
        bitmap.Load(path);
        EXPECT_EQ(bitmap.Width(), path.endsWith("gif") ? 1 : 40) << path.toStdString();
        EXPECT_EQ(bitmap.Height(), path.endsWith("gif") ? 1 : 30) << path.toStdString();
        ASSERT_NE(bitmap.Bitmap(), nullptr);
        EXPECT_EQ(bitmap.Bitmap()->format(), QImage::Format_RGB32);
    }
}

TEST(cBmp, AFailedLoadKeepsTheBitmapHeldBefore) {
    cBmp bitmap;
    bitmap.Load(SavedPicture("kept.png", "png"));
    const int held = bitmap.hBmp();
    // A missing file and a folder both raise 53, while a file that exists but holds no picture
    // raises 481.
    EXPECT_EQ(RaisedNumber([&] { bitmap.Load(ProgramFilePath("missing.jpg")); }), 53);
    WriteTestFile(ProgramFilePath("text.jpg"), "not a picture");
    EXPECT_EQ(RaisedNumber([&] { bitmap.Load(ProgramFilePath("text.jpg")); }), 481);
    EXPECT_EQ(RaisedNumber([&] { bitmap.Load(TestProgramFolder()); }), 53);
    // The same handle, not just the same size, proves that the old bitmap was neither freed nor
    // loaded again.
    EXPECT_EQ(bitmap.hBmp(), held);
    EXPECT_EQ(bitmap.Width(), 40);
}

TEST(cBmp, OwnsItsBitmapUntilHandedOver) {
    // Declared outside the block so that the handles can still be looked up after the cBmp is
    // destroyed.
    int extracted = 0;
    int disposed = 0;
    {
        cBmp bitmap;
        bitmap.Load(SavedPicture("a.jpg", "jpg"));
        disposed = bitmap.hBmp();
        bitmap.Dispose();
        // A second Dispose must do nothing, as the handle is already 0.
        bitmap.Dispose();
        EXPECT_EQ(BitmapOfHandle(disposed), nullptr);
        EXPECT_EQ(bitmap.hBmp(), 0);

        bitmap.Load(SavedPicture("b.bmp", "bmp"));
        // Gives the handle away and sets the object's own to 0, so its destructor at the end of
        // the block frees nothing.
        extracted = bitmap.ExtracthBmp();
        EXPECT_EQ(bitmap.hBmp(), 0);
    }
    ASSERT_NE(BitmapOfHandle(extracted), nullptr) << "the caller owns it now";
    cBmp adopter;
    adopter.Init(extracted);
    EXPECT_EQ(adopter.Width(), 40);
    // Create first frees the bitmap taken over by Init, then makes a new one that starts out
    // black.
    adopter.Create(8, 6);
    EXPECT_EQ(BitmapOfHandle(extracted), nullptr) << "an adopted bitmap is the object's own";
    EXPECT_EQ(adopter.Width(), 8);
    EXPECT_EQ(adopter.Bitmap()->pixel(7, 5), qRgb(0, 0, 0));
}

TEST(cMemDC, FillAndPaintNeedASelectedBitmap) {
    cMemDC dc;
    dc.Create();
    QString source, text;
    // Create alone is not enough: without a selected bitmap there is nothing to draw on.
    EXPECT_EQ(RaisedNumber([&] { dc.Fill(0); }, &source, &text), 7);
    EXPECT_EQ(source, "Orvelline.cMemDC");
    EXPECT_EQ(text, "Cannot fill DC as no bitmap is selected.");
    QImage page(4, 4, QImage::Format_RGB32);
    ImageContext target(page);
    EXPECT_EQ(RaisedNumber([&] { dc.PaintPicture(target, 0, 0, -1, -1, 0, 0, -1, -1); }), 7);

    cBmp bitmap;
    bitmap.Create(4, 4);
    dc.SelectObject(bitmap);
    // Puts the context back to having no bitmap, so Fill raises the same error as before the
    // selection.
    dc.UnselectObject();
    EXPECT_EQ(RaisedNumber([&] { dc.Fill(0); }), 7);
}

TEST(cMemDC, SelectsOneBitmapAtATime) {
    // Declared before the context's block, so both bitmaps outlive the context that borrows them.
    cBmp first, second;
    first.Create(6, 4);
    second.Create(3, 2);
    {
        cMemDC dc;
        dc.Create();
        dc.SelectObject(first);
        dc.Fill(0x0000FF);
        dc.SelectObject(second);
        // The high bit marks a system colour and the low byte is its index: 15 is the button face,
        // compared below with the palette's Button colour.
        dc.Fill(int32_t(0x8000000F));  // a system colour
        EXPECT_EQ(first.Bitmap()->pixel(5, 3), qRgb(255, 0, 0));
        EXPECT_EQ(QColor(second.Bitmap()->pixel(2, 1)), QGuiApplication::palette().color(QPalette::Button));

        QImage page(8, 8, QImage::Format_RGB32);
        page.fill(Qt::black);
        ImageContext target(page);
        dc.SelectObject(first);
        // A size of -1 means the whole bitmap. The 6 x 4 picture at (1, 1) covers x 1 to 6 and y 1
        // to 4, so (6, 4) is its last red pixel and (7, 5) stays black.
        dc.PaintPicture(target, 1, 1, -1, -1, 0, 0, -1, -1);
        EXPECT_EQ(page.pixel(1, 1), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(6, 4), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(7, 5), qRgb(0, 0, 0));
        // Cleared again so that red at (7, 7) can only come from the stretched painting of a 3 x 2
        // part to 8 x 8.
        page.fill(Qt::black);
        dc.PaintPicture(target, 0, 0, 8, 8, 0, 0, 3, 2);
        EXPECT_EQ(page.pixel(7, 7), qRgb(255, 0, 0)) << "stretched";
        dc.Dispose();
        dc.Dispose();
    }
    EXPECT_EQ(first.Bitmap()->size(), QSize(6, 4)) << "the context only borrowed it";
}
