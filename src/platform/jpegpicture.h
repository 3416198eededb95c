#pragma once
// A JPEG's picture as libjpeg, the decoder Qt's JPEG reader runs, takes in its
// scans and makes its rows, with an error manager of this reading's own: every
// word the decoder says is heard, on the reading thread, with its code, where
// Qt's reader passes on only the first, as text, to the process's message
// handler. The picture is decoded once to be judged and shown.

#include <QByteArray>
#include <QImage>
#include <QString>

// What libjpeg says of a JPEG as it takes in every scan.
struct JpegJudgement {
    QString outOfBounds;          // why a picture past the ceiling, or of too many scans, is not taken in
    QString error;                // its words where it takes in no picture
    QString damage;               // its first words of rows it could not take from the file
    bool complete = true;         // a progressive picture's scans gave every coefficient to its last bit
    bool madeUpRows = false;      // an arithmetic-coded picture's rows decoded past the end of its data are not plain
    bool endedInItsData = false;  // the bytes of an arithmetic-coded picture ended in its coded data

    // Whether it says nothing against the picture.
    bool Whole() const;
};

// libjpeg's judgement of a JPEG's bytes, every scan taken in; a picture past the
// ceiling (PixelCeiling), or of a side longer than libjpeg takes, is refused
// from its header, before anything of its size is taken, and one of more than
// 100 scans at the first scan too many.
// Where picture is given, the picture made as Qt's reader makes it, pixel for
// pixel, in the same pass, with the density and colour space Qt's reader keeps
// beside it: grey as Format_Grayscale8, colour as Format_RGB32;
// null where the judgement says anything against it, and for a kind Qt's
// reader converts itself (CMYK), which is judged alone. A run of zero bytes
// its decoder took some of as coded data before bytes it passed over is
// looked at as soon as it is passed over, the decoder asked again without it;
// the rows an arithmetic decoder made after its data ended, in a second pass
// of the coefficients alone.
JpegJudgement JudgedJpeg(const QByteArray& bytes, QImage* picture = nullptr);

// The most scans a JPEG is read in. Encoders refine a picture in ten scans or
// so, a script of a user's own in a few dozen; each scan is a pass over the
// blocks of its components, so a file of thousands of scans of a few bytes each
// would keep its decoder busy for minutes.
inline constexpr int kMostJpegScans = 100;

// Why a JPEG of more scans than that is refused.
QString TooManyScansText();
