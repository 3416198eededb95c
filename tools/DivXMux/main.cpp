// DivXMux.exe: the muxer the build runs. See DivXMux.h.

#include "DivXMux.h"
#include "platform/files.h"

#include <iostream>
#include <QDir>

int main(int argc, char* argv[]) {
    FailWritesPastFileSizeLimit();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return RunDivXMux(arguments, QDir::currentPath(), std::cout, std::cerr);
}
