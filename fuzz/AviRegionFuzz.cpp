// libFuzzer target for the muxer's opening of an input AVI (its walk, then its
// indexes held against the chunks the walk found) and its rewriting when it is
// embedded in the final file: any bytes must be refused, or walked, measured
// and moved, never a crash, a hang or undefined behaviour. The final file copies
// and moves an input while it is walked, so the move meets inputs the walk
// refuses as well.

#include "AviRegion.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("avi", 0);
    if (fd < 0) return 0;
    QString error;
    if (WriteAt(fd, 0, data, size)) {
        QStringList reasons;
        OpenAviInput(QStringLiteral("/proc/self/fd/%1").arg(fd), reasons);
        if (const std::optional<uint64_t> extent = AviExtent(fd, size, error))
            RebaseAvi(fd, 0, *extent, 0, 1000, "JUNK", error);
    }
    close(fd);
    return 0;
}
