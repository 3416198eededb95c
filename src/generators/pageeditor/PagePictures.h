#pragma once
// The pictures of a generator page: the background and the pictures of the
// picture items, loaded from their files ("*.bmp", "*.jpg", "*.gif"). A file
// that is missing or holds no picture that loads is drawn as nothing, so a bad
// file never keeps a page from being drawn; when the user chooses such a file
// it is refused with a message that names it and says why.

#include <cstdint>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

class QWidget;

// The pictures a window has drawn, kept while their files stay as they were,
// so that a page redrawn at every drag step does not read its files again.
class PagePictures {
public:
    // A null image when the file is missing or holds no picture that loads.
    QImage Picture(const QString& path);
    // The picture stretched over size without smoothing; keyed: its pure blue
    // pixels (red 0, green 0, blue 255) made see-through. Null as Picture.
    QImage Stretched(const QString& path, const QSize& size, bool keyed);

private:
    struct Kept {
        QDateTime modified;
        qint64 size = 0;
        QImage picture;
        QHash<quint64, QImage> stretched;  // by width, height and key
    };
    Kept* Find(const QString& path);
    QHash<QString, Kept> kept_;
};

// Whether a chosen file holds a picture that loads; when not, the message is
// shown followed by the file's path and, after a blank line, why it does not load.
bool PictureChosenLoads(const QString& path, const QString& message, QWidget* owner);

// The picture stretched over size without smoothing, its pure blue pixels
// (red 0, green 0, blue 255) see-through.
QImage KeyedStretch(const QImage& picture, const QSize& size);
