#pragma once
// Pictures let go, kept to be written over once nothing else holds them: a new
// picture for every frame of a motion costs more than writing into one made
// before. One thread at a time keeps and takes them.

#include <cstddef>
#include <QImage>
#include <QSize>
#include <vector>

class SparePictures {
public:
    explicit SparePictures(size_t most) : most_(most) {}

    // Keeps picture while fewer than the most are kept, once however often it
    // is let go: kept twice, it would never be the spares' alone and so free.
    void Keep(const QImage& picture);
    // A kept picture of size that nothing else holds any longer, taken out of
    // the spares; null when there is none.
    QImage Free(const QSize& size);

private:
    const size_t most_;
    std::vector<QImage> kept_;
};
