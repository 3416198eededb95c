#pragma once
// Pictures damaged inside, made at test time from a small picture, each ending
// as a file of its kind should, so that nothing but their data tells: a JPEG
// scan cut short with the end marker put back (also behind a harmless first
// word of its decoder's, and arithmetic-coded, whose decoder says nothing),
// one filled out with zeros where its data were cut, restart markers out of
// order, one of thousands of scans, a GIF whose coded data end early or hold a
// code no table holds; with the reason the program refuses each with. And a
// JPEG that lacks only its end marker, every row of which its data give; and a
// GIF cut short, which Qt's reader would show with the rows it lacks.

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <vector>

// Qt's readers' allocation limit set to megabytes for the span of a scope,
// whatever this Qt's default: a limit the environment gives
// (QT_IMAGEIO_MAXALLOC) holds instead, which Holds tells.
class AllocationLimitSet {
public:
    explicit AllocationLimitSet(int megabytes) : megabytes_(megabytes) { QImageReader::setAllocationLimit(megabytes); }
    ~AllocationLimitSet() { QImageReader::setAllocationLimit(kept_); }
    AllocationLimitSet(const AllocationLimitSet&) = delete;
    AllocationLimitSet& operator=(const AllocationLimitSet&) = delete;

    // Whether the limit is the one set.
    bool Holds() const { return QImageReader::allocationLimit() == megabytes_; }

private:
    const int megabytes_;
    const int kept_ = QImageReader::allocationLimit();
};

// How the reason a picture past the ceiling is refused with ends: "at most "
// and Qt's readers' allocation limit (the largest bitmap's where it is lifted),
// " is read".
QString AtMostTheCeilingText();

struct DamagedPicture {
    const char* what;
    QByteArray bytes;
    QString why;
};

std::vector<DamagedPicture> DamagedPictures();

// A picture of smooth shades, different in every row.
QImage ShadesPicture(int width, int height);

// A JPEG of ShadesPicture, baseline or progressive, as Qt's writer makes it (with a JFIF header).
QByteArray ShadesJpeg(int width, int height, bool progressive);

// The JPEG's first kept bytes and as many zero bytes after them as the rest
// took (as a download's file is filled out ahead), and more, with its end
// marker after them or not.
QByteArray FilledOutWithZeros(const QByteArray& jpeg, qsizetype kept, qsizetype more, bool endMarker);

// The JPEG with its JFIF revision (the two bytes after "JFIF\0") made 2.01.
QByteArray JfifRevision201(QByteArray jpeg);

// A baseline JPEG of ShadesPicture without its two-byte end marker.
QByteArray JpegWithoutItsEndMarker(int width, int height);

// The first three quarters of the program's own DVD_Button_2.gif.
QByteArray CutShortGif();

// The JPEG with the size its frame header declares made width x height, its
// data left as they are.
QByteArray JpegDeclaring(QByteArray jpeg, int width, int height);

// JPEGs of a few kilobytes declaring 20000 and 40000 pixels a side, baseline
// and progressive, with the reason the program refuses each with.
std::vector<DamagedPicture> PicturesPastTheCeiling();

// A scan of a JPEG: its components (0 to 9), the coefficients it codes
// (spectral selection, 0 to 63) and the bits (successive approximation).
struct JpegScan {
    std::vector<int> components;
    int first = 0, last = 63;  // Ss, Se
    int high = 0, low = 0;     // Ah, Al
};

// A JPEG coded by libjpeg's encoder in the scans given, of the picture in
// YCbCr, or, for components other than 3, of its grey in that many components
// of no colour space: progressive where the first scan codes the DC
// coefficients alone.
QByteArray JpegOfScans(const QImage& picture, int components, const std::vector<JpegScan>& scans);

// How libjpeg's encoder codes a picture (CodedJpeg).
struct JpegCoding {
    const char* what;
    enum class Colours { YCbCr, Rgb, Grey, Cmyk, Ycck } colours = Colours::YCbCr;
    // Of YCbCr and YCCK, the luma's samples across and down for each of the colours' (2 x 2: 4:2:0).
    int lumaWidth = 2, lumaHeight = 2;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;  // rows of blocks between restart markers; 0: none
};

// The picture coded by libjpeg's encoder as coding says, with its defaults
// otherwise (quality 75, a JFIF header for YCbCr and grey, an Adobe one for
// the others).
QByteArray CodedJpeg(const QImage& picture, const JpegCoding& coding);

// A JPEG arithmetic-coded by libjpeg's encoder, sequential or in its own
// progression, with a restart marker after every restartRows rows of blocks (0: none).
QByteArray ArithmeticJpeg(const QImage& picture, bool progressive, int restartRows = 0);
// The sequential one's first share kept of its bytes, with its end marker after them or not.
QByteArray ArithmeticJpegCutShort(const QImage& picture, double kept, bool endMarker);

// A progressive JPEG of ShadesPicture in the encoder's ten scans, its second
// (with its table) repeated 3000 times after them, a few bytes each.
QByteArray ManyScans();
