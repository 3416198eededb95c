#include "platform/memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Above the planes of a movie's frames, which decoders take from pools of
// their own, and the many small blocks that come and go; below a page's
// picture (720 x 576 at 32 bits: 1.6 MB). Set once, the threshold stays where
// it is, and so does the top of each arena kept past it (128 KB).
constexpr int kLargeBlockBytes = 1024 * 1024;

}  // namespace

void GiveLargeBlocksBackWhenFreed() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void GiveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
