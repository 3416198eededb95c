/*
 * Makes small media files for tests: a picture filled with one colour and handed to
 * WriteTestPicture, and a WAV file built whole in memory through Append, then written at once.
 */
#include "support/MenuFixtures.h"
#include "support/TestFiles.h"

#include <cmath>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

bool MakePictureFixture(const QString& path, int width, int height, QRgb colour, const char* format) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    WriteTestPicture(path, picture, format, 95);
    // Failure is read from gtest's state, so a fatal failure earlier in the same test gives false
    // too.
    return !::testing::Test::HasFatalFailure();
}

namespace {

template <typename T>
void Append(QByteArray& bytes, T value) {
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

}  // namespace

bool MakeWavFixture(const QString& path, int milliseconds) {
    constexpr quint32 kRate = 8000;
    const quint32 samples = kRate * quint32(milliseconds) / 1000;
    QByteArray bytes("RIFF");
    // 36 is 4 bytes of "WAVE", 24 of the "fmt " chunk and 8 of the data header: 250 ms give 2000
    // samples and a size of 4036.
    Append<quint32>(bytes, 36 + samples * 2);
    bytes += "WAVEfmt ";
    Append<quint32>(bytes, 16);
    Append<quint16>(bytes, 1);  // PCM
    Append<quint16>(bytes, 1);  // mono
    Append<quint32>(bytes, kRate);
    Append<quint32>(bytes, kRate * 2);
    Append<quint16>(bytes, 2);
    Append<quint16>(bytes, 16);
    bytes += "data";
    Append<quint32>(bytes, samples * 2);
    for (quint32 i = 0; i < samples; ++i) Append<qint16>(bytes, qint16(8000 * std::sin(i * 0.3)));
    QFile file(path);
    // flush brings out a write error that buffering would hide.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}
