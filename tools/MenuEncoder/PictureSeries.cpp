/*
 * Lists the files of a numbered series by splitting the first name into prefix, number and suffix
 * and counting up until a file is missing. The first name is returned without checking that it
 * exists.
 */
#include "PictureSeries.h"

#include <QFileInfo>

namespace {

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }
bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

}  // namespace

QStringList PictureSeries(const QString& firstPicture) {
    const qsizetype slash = firstPicture.lastIndexOf('/');
    const qsizetype dot = firstPicture.lastIndexOf('.');
    // A dot inside a folder name is no extension: in "a.b/menu7" the stem runs to the end.
    const qsizetype stemEnd = dot > slash ? dot : firstPicture.size();
    qsizetype digitsStart = stemEnd;
    while (digitsStart > slash + 1 && IsDigit(firstPicture[digitsStart - 1])) --digitsStart;
    const qsizetype width = stemEnd - digitsStart;
    // More digits than a 64-bit counter holds: no series, the picture alone.
    if (width == 0 || width > 18) return {firstPicture};

    const QString prefix = firstPicture.left(digitsStart);
    const QString suffix = firstPicture.mid(stemEnd);
    QStringList series{firstPicture};
    for (qint64 number = firstPicture.mid(digitsStart, width).toLongLong() + 1;; ++number) {
        // The width is a minimum: "menu007.png" leads to "menu008.png", and "VD9.jpg" to
        // "VD10.jpg".
        const QString next = prefix + QString::number(number).rightJustified(width, '0') + suffix;
        if (!IsFile(next)) break;
        series << next;
    }
    return series;
}
