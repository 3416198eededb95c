#pragma once
// Pictures damaged inside, made at test time from a small picture, each ending
// as a file of its kind should, so that nothing but their data tells: a JPEG
// scan cut short with the end marker put back, restart markers out of order, a
// GIF whose coded data end early or hold a code no table holds; with the
// reason the program refuses each with. And a JPEG that lacks only its end
// marker, every row of which its data give; and a GIF cut short, which Qt's
// reader would show with the rows it lacks.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

struct DamagedPicture {
    const char* what;
    QByteArray bytes;
    QString why;
};

std::vector<DamagedPicture> DamagedPictures();

// A picture of smooth shades, different in every row.
QImage ShadesPicture(int width, int height);

// A baseline JPEG of ShadesPicture without its two-byte end marker.
QByteArray JpegWithoutItsEndMarker(int width, int height);

// The first three quarters of the program's own DVD_Button_2.gif.
QByteArray CutShortGif();
