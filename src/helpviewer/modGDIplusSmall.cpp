/*
 * Loads numbered resource pictures, and draws pictures from files or bitmap handles through one
 * shared routine. A missing picture reaches that routine as a null image and leaves the arguments
 * untouched. Size is settled before position, because alignment needs the final width.
 */
#include "helpviewer/modGDIplusSmall.h"

#include "helpviewer/MarkupSurface.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"

#include <QImageReader>

namespace {

constexpr int vbErrResourceNotFound = 326;

int Whole(double value) { return CLng(value); }

bool DrawImage(const QImage& picture, MarkupSurface& dc, int& X, int Y, int& Width, int& Height, bool relative,
               int freeWidth, int alignment) {
    if (picture.isNull()) return false;
    if (relative && freeWidth != 0 && Width != 0) {
        // With freeWidth 400 and a 100 by 80 picture, Width 50 becomes 200; Height 0 then becomes
        // 160, Height 50 becomes 40.
        Width = Whole(Width / 100.0 * freeWidth);
        if (Height != 0) Height = Whole(Height / 100.0 * picture.height());
        else
            Height = Whole(static_cast<float>(double(Width) / picture.width()) * picture.height());
    } else {
        // A relative size without a free width or Width also lands here: its numbers count as
        // pixels, and a zero side takes its natural length.
        if (Width == 0) Width = picture.width();
        if (Height == 0) Height = picture.height();
    }
    // X 10, free width 400 and Width 200 give 110 centred, 210 right.
    if (freeWidth != 0) {
        if (alignment == 2) X = Whole((freeWidth - Width) / 2.0 + X);
        else if (alignment == 1)
            X = freeWidth + X - Width;
    }
    dc.DrawPicture(picture, QRect(X, Y, Width, Height));
    return true;
}

}  // namespace

QImage LoadResPicture(int number, ResourceKind kind) {
    const char* extension = kind == ResourceKind::Icon ? "ico" : kind == ResourceKind::Cursor ? "cur" : "bmp";
    const QString path = ResourceFilePath(number, extension);
    QImage picture;
    if (FileExists(path)) picture = QImageReader(path).read();
    // A file that Qt cannot decode raises the same error as a missing one.
    if (picture.isNull())
        throw VbError(vbErrResourceNotFound, QString(),
                      QStringLiteral("Resource with identifier '%1' not found").arg(number));
    return picture;
}

bool DrawImageFile(const QString& fileName, MarkupSurface& dc, int& X, int Y, int& Width, int& Height, bool relative,
                   int freeWidth, int alignment) {
    const QImage picture = FileExists(fileName) ? QImageReader(fileName).read() : QImage();
    return DrawImage(picture, dc, X, Y, Width, Height, relative, freeWidth, alignment);
}

bool DrawImageHandle(int handle, MarkupSurface& dc, int& X, int Y, int& Width, int& Height, bool relative,
                     int freeWidth, int alignment) {
    const QImage* picture = BitmapOfHandle(handle);
    return DrawImage(picture ? *picture : QImage(), dc, X, Y, Width, Height, relative, freeWidth, alignment);
}
