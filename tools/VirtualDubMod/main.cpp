// VirtualDubMod.exe: runs the scripts the menu-video builders write. See VirtualDubMod.h.

#include "platform/files.h"
#include "VirtualDubMod.h"

#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char* argv[]) {
    FailWritesPastFileSizeLimit();
    av_log_set_level(AV_LOG_ERROR);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return RunVirtualDubMod(arguments, std::cout, std::cerr);
}
