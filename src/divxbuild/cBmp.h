#pragma once
// One bitmap compatible with the display (32-bit colour), loaded from a picture
// file, made empty at a size or adopted from a handle, with its size. The bitmap
// is a registered bitmap handle (platform/gdi) that the object owns and releases,
// unless ExtracthBmp handed it over.

#include <cstdint>
#include <QImage>
#include <QString>

class cBmp {
public:
    cBmp() = default;
    cBmp(const cBmp&) = delete;
    cBmp& operator=(const cBmp&) = delete;
    ~cBmp() { Dispose(); }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int hBmp() const { return hBmp_; }
    // The bitmap's pixels; nullptr without one.
    QImage* Bitmap() const;

    // A BMP through our reader, else a JPEG, GIF, PNG or other picture Qt reads
    // (LoadPicture). Raises VbError 53 for a missing file, 75 naming the file
    // and the system's reason for one that cannot be opened, and 481 naming the
    // file and why for one that holds no whole picture; the bitmap held before
    // then stays.
    void Load(const QString& path);
    // A black bitmap of that size (none for a size a bitmap cannot have).
    void Create(int32_t width, int32_t height);
    // Adopts a registered bitmap handle.
    void Init(int handle);
    // Hands the handle over to the caller; the object forgets it.
    int ExtracthBmp();
    // Releases the bitmap; harmless when there is none.
    void Dispose();

private:
    int hBmp_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
