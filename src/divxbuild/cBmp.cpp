/*
 * Keeps one registered bitmap handle together with a size. Load decodes a file completely and
 * passes the picture to Init, while Create registers a black picture itself. Both drop the old
 * handle through Dispose before the new one is stored, and handle 0 stands for no bitmap.
 */
#include "divxbuild/cBmp.h"

#include "platform/app.h"
#include "platform/bmpfile.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"

#include <QFileInfo>
#include <utility>

namespace {

constexpr int vbErrFileNotFound = 53;
constexpr int vbErrInvalidPicture = 481;

// A picture file that gave no picture: one that could not be opened with the
// system's reason, one that holds no whole picture with what it lacks.
VbError UnreadablePicture(int number, const QString& path, const QString& why) {
    return VbError(number, AppExeName(),
                   QStringLiteral("Can not read the picture ") + path + QStringLiteral(": ") + why);
}

}  // namespace

QImage* cBmp::Bitmap() const { return BitmapOfHandle(hBmp_); }

void cBmp::Load(const QString& path) {
    if (!QFileInfo(path).isFile()) throw VbError(vbErrFileNotFound, AppExeName(), QStringLiteral("File not found"));
    RegularFile file(path, kPictureFileCeiling);
    if (!file.open(QIODevice::ReadOnly)) throw UnreadablePicture(vbErrPathFileAccess, path, file.errorString());
    QString why;
    const QImage picture = LoadPicture(file, &why);
    if (picture.isNull()) throw UnreadablePicture(vbErrInvalidPicture, path, why);
    // Everything in Load that can throw comes before this call, because Init begins by releasing
    // the old bitmap.
    Init(RegisterBitmapHandle(picture.convertToFormat(QImage::Format_RGB32)));
}

void cBmp::Create(int32_t width, int32_t height) {
    Dispose();
    if (width >= 1 && height >= 1 && width <= kMaxDibSide && height <= kMaxDibSide) {
        QImage bitmap(width, height, QImage::Format_RGB32);
        if (!bitmap.isNull()) {
            bitmap.fill(Qt::black);
            hBmp_ = RegisterBitmapHandle(bitmap);
        }
    }
    // The size asked for is kept even when no bitmap was made: Create(0, 10) leaves handle 0 with
    // width 0 and height 10.
    width_ = width;
    height_ = height;
}

void cBmp::Init(int handle) {
    Dispose();
    hBmp_ = handle;
    const QImage* bitmap = Bitmap();
    width_ = bitmap ? bitmap->width() : 0;
    height_ = bitmap ? bitmap->height() : 0;
}

// With hBmp_ back at 0 the destructor releases nothing; the size stays as it was.
int cBmp::ExtracthBmp() { return std::exchange(hBmp_, 0); }

void cBmp::Dispose() {
    if (hBmp_ != 0) ReleaseBitmapHandle(hBmp_);
    hBmp_ = 0;
}
