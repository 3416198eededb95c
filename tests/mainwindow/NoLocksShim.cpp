// Preloaded into a process (LD_PRELOAD), every lock of a file fails with
// ENOLCK there, as on a network file system without its lock service.

#include <sys/file.h>
#include <cerrno>

extern "C" int flock(int, int) {
    errno = ENOLCK;
    return -1;
}
