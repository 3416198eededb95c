// cli.exe: the command-line DivX encoder the menu-video builder runs. See CliCommand.h.

#include "CliCommand.h"
#include "platform/files.h"

#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char* argv[]) {
    FailWritesPastFileSizeLimit();
    av_log_set_level(AV_LOG_ERROR);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return RunCli(arguments, std::cout, std::cerr);
}
