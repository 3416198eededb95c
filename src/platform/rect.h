#pragma once
// A rectangle record as the windows and the drawing code keep one: four signed
// 32-bit edges in this order.

#include <cstdint>

struct EdgeRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const EdgeRect&) const = default;
};
