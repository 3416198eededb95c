// libFuzzer target for the picture reader: any bytes must give a picture or a
// refusal with its reason, never a crash, a hang or undefined behaviour, in the
// structure walks, libjpeg's judgement of a JPEG or Qt's readers behind them.

#include "platform/picturefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QBuffer>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    QString why;
    const QImage picture = ReadWholePicture(file, &why);
    if (picture.isNull() == why.isEmpty()) std::abort();  // a refusal says why; a picture has none
    return 0;
}
