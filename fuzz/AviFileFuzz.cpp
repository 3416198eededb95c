// libFuzzer target for the AVI header and index reader: any bytes must give a
// file or a refusal, never a crash, a hang or undefined behaviour.

#include "platform/avifile.h"

#include <cstddef>
#include <cstdint>
#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<AviFile> file = AviFile::Read(buffer);
    if (!file) return 0;
    for (int i = 0; i < int(file->Info().streams); ++i) {
        const AviStreamInfo& stream = file->StreamInfo(i);
        for (const int64_t position : {int64_t(-1), int64_t(0), int64_t(stream.length) / 2, int64_t(stream.length)}) {
            file->FindKeyFrame(i, position, AviSearch::NextKey);
            file->FindKeyFrame(i, position, AviSearch::PreviousKey);
        }
    }
    return 0;
}
