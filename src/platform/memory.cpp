#include "platform/memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Above the planes of a movie's frames, which decoders take from pools of
// their own, and the many small blocks that come and go; below a page's
// picture (720 x 576 at 32 bits: 1.6 MB). Set once, the threshold stays where
// it is: the allocator no longer raises it to the largest block freed.
constexpr int kLargeBlockBytes = 1024 * 1024;

// Free memory an arena keeps at its top rather than giving it back at once:
// the picture pools of a decoder or two (a 720 x 576 picture of planes is
// 0.6 MB), so that the decoder of the next group takes the pages the one
// before it freed instead of faulting in fresh ones. Fixing the threshold
// above fixes this one too, at 128 KB.
constexpr int kKeptFreeBytes = 8 * 1024 * 1024;

}  // namespace

void GiveLargeBlocksBackWhenFreed() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

void GiveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
