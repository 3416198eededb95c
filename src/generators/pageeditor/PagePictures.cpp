/*
 * Loads page pictures and keeps them, with their stretched forms, for repeated drawing. Picture
 * and Stretched both go through Find, which checks the file on each call and loads again only when
 * its time or size has changed. PictureChosenLoads and KeyedStretch stand apart from that store
 * and keep nothing.
 */
#include "generators/pageeditor/PagePictures.h"

#include "platform/dialogs.h"
#include "platform/gdi.h"

#include <QFileInfo>

PagePictures::Kept* PagePictures::Find(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) return nullptr;
    auto found = kept_.find(path);
    // A picture that fails to load is kept as a null image, so a bad file is not tried again until
    // it changes. Inserting replaces the whole entry, which also drops the stretched images made
    // from the old picture.
    if (found == kept_.end() || found->modified != file.lastModified() || found->size != file.size()) {
        QImage picture = LoadPicture(path);
        if (!picture.isNull()) picture = picture.convertToFormat(QImage::Format_RGB32);
        found = kept_.insert(path, Kept{file.lastModified(), file.size(), picture, {}});
    }
    // The pointer goes into the hash, so use it before the next Find, which may insert and move
    // the entries.
    return &*found;
}

QImage PagePictures::Picture(const QString& path) {
    const Kept* kept = Find(path);
    return kept ? kept->picture : QImage();
}

QImage PagePictures::Stretched(const QString& path, const QSize& size, bool keyed) {
    Kept* kept = Find(path);
    if (!kept || kept->picture.isNull() || size.isEmpty()) return {};
    // Packs the request into one number: keyed in bit 0, height from bit 1, width from bit 33. A
    // keyed 2 by 3 gives 2 * 2^33 + 6 + 1. Empty sizes are already turned away, so both sides are
    // positive.
    const quint64 key = (quint64(uint32_t(size.width())) << 33) | (quint64(uint32_t(size.height())) << 1) | keyed;
    auto found = kept->stretched.constFind(key);
    if (found != kept->stretched.constEnd()) return *found;
    const QImage stretched = keyed ? KeyedStretch(kept->picture, size)
                                   : kept->picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    kept->stretched.insert(key, stretched);
    return stretched;
}

bool PictureChosenLoads(const QString& path, const QString& message, QWidget* owner) {
    QString why;
    if (!LoadPicture(path, &why).isNull()) return true;
    MsgBox(message + path + QStringLiteral("\r\n\r\n") + why, vbExclamation, QString(), owner);
    return false;
}

QImage KeyedStretch(const QImage& picture, const QSize& size) {
    // Fast scaling only repeats or drops pixels, so pure blue stays exactly pure blue; smoothing
    // would blend it at the edges and the test below would miss it. The ARGB format is needed for
    // pixels to become see-through.
    QImage stretched =
        picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < stretched.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(stretched.scanLine(y));
        for (int x = 0; x < stretched.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0x0000FF) row[x] = 0;
    }
    return stretched;
}
