#include "generators/pageeditor/PagePictures.h"

#include "platform/dialogs.h"
#include "platform/gdi.h"

#include <QFileInfo>
#include <QPainter>

QImage PagePictures::Picture(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) return {};
    const auto found = kept_.constFind(path);
    if (found != kept_.constEnd() && found->modified == file.lastModified() && found->size == file.size())
        return found->picture;
    Kept picture{file.lastModified(), file.size(), LoadPicture(path)};
    if (!picture.picture.isNull()) picture.picture = picture.picture.convertToFormat(QImage::Format_RGB32);
    kept_.insert(path, picture);
    return picture.picture;
}

bool PictureChosenLoads(const QString& path, const QString& message, QWidget* owner) {
    if (!LoadPicture(path).isNull()) return true;
    MsgBox(message + path, vbExclamation, QString(), owner);
    return false;
}

void DrawKeyedPicture(QPainter& painter, const QRect& place, const QImage& picture) {
    if (picture.isNull() || place.width() <= 0 || place.height() <= 0) return;
    QImage stretched = picture.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < stretched.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(stretched.scanLine(y));
        for (int x = 0; x < stretched.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0x0000FF) row[x] = 0;
    }
    painter.drawImage(place.topLeft(), stretched);
}
