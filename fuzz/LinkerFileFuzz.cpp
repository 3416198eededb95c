// libFuzzer target for the muxer's linker-file reader: any text must give a
// linker file or reasons, never a crash, a hang or undefined behaviour.

#include "LinkerFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList reasons;
    const std::optional<LinkerFile> linker =
        ParseLinkerFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "fuzz.txt", reasons);
    if (linker)
        for (int k = 0; k < 4; ++k) linker->SubtitleArgb(k);
    return 0;
}
