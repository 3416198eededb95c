// libFuzzer target for the muxer's 4-bit BMP reader: any bytes must give a
// bitmap or a reason, never a crash or a read past the bytes.

#include "HighlightBitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const std::optional<HighlightBitmap> bitmap =
        ReadHighlightBitmap(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), error);
    if (bitmap && bitmap->indices.size() != size_t(bitmap->width) * size_t(bitmap->height)) __builtin_trap();
    return 0;
}
