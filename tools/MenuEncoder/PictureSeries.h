#pragma once
// A numbered series of pictures: the first picture's name ends in a number
// ("VD1.jpg", "menu007.png"), and the series goes on with the next numbers,
// written with at least as many digits, up to the first number whose file is
// missing. A name without a number is a series of one.

#include <QString>
#include <QStringList>

QStringList PictureSeries(const QString& firstPicture);
