#pragma once
// The colours of the pictures the overlay tests make, as pixels and as the
// program's colour values (blue*65536 + green*256 + red).

#include <cstdint>
#include <QRgb>

constexpr QRgb Blue = 0x0000FF, Red = 0xFF0000, Yellow = 0xFFFF00, White = 0xFFFFFF;

constexpr int32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kWhite = 0xFFFFFF, kBlue = 0xFF0000;
