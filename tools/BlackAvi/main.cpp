// Writes the intro video "black.avi" to the path given; run by the build.

#include "media/BlackAvi.h"
#include "platform/files.h"

#include <cstdio>
#include <QString>

int main(int argc, char** argv) {
    FailWritesPastFileSizeLimit();
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_black_avi <output file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (WriteBlackAvi(path)) return 0;
    std::fprintf(stderr, "make_black_avi: could not write %s\n", argv[1]);
    return 1;
}
