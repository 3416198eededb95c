#pragma once
// What menu videos are made from, made at test time: plain pictures of one
// colour and short sounds.

#include <QRgb>
#include <QString>

// A picture of one colour in the format its name ends in (".jpg", ".bmp", ".png"),
// or in the given format ("JPEG") whatever its name, written as WriteTestPicture
// writes it. False where it was not written and the test could not end there.
bool MakePictureFixture(const QString& path, int width, int height, QRgb colour, const char* format = nullptr);

// A 16-bit mono PCM WAV file of a tone, lasting the given milliseconds at 8000 Hz.
bool MakeWavFixture(const QString& path, int milliseconds);
