// libFuzzer target for the BMP reader: any bytes must give a bitmap or a
// refusal, never a crash, a hang, undefined behaviour or a bitmap whose pixel
// block disagrees with its size.

#include "platform/bmpfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(const std::optional<DibImage>& dib) {
    if (!dib) return;
    if (dib->width < 1 || dib->height < 1 || dib->width > kMaxDibSide || dib->height > kMaxDibSide ||
        int64_t(dib->bits.size()) != dib->ImageSize() || dib->colors.size() != size_t(DibTableSize(dib->bitCount)))
        std::abort();
    // Touch the first and last pixel bytes of every row, as a reader of the rows would.
    volatile uint8_t sum = 0;
    for (int y = 0; y < dib->height; ++y) sum = sum + dib->TopRow(y)[0] + dib->TopRow(y)[dib->BytesPerLine() - 1];
    // What was read writes out and reads back the same.
    const std::optional<DibImage> again = ReadBmp(BmpFileBytes(*dib));
    if (!again || again->bits != dib->bits || again->colors != dib->colors) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(ReadBmp(bytes));
    Check(ReadPackedDib(bytes));
    return 0;
}
