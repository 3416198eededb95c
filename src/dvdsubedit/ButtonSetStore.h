#pragma once
// The button sets imported from DVDSubEdit's window. They belong to the program
// run: closing and opening the import window keeps them.

#include "overlays/cDIB.h"
#include "platform/rect.h"

#include <array>
#include <cstdint>
#include <memory>

// A frame in pixels of the captured picture: the corner pixels of its one-pixel
// lines. In slot 0 of a set, Left is PictureWidth, Top PictureHeight and Right
// ButtonCount.
using ButtonRect = EdgeRect;

constexpr int32_t MaxButtonSets = 10;
constexpr int32_t MaxButtonsInSet = 20;

// Sets are numbered 1 to ButtonSetCount without gaps; index 0 of the outer
// tables is unused. Slots above a set's ButtonCount keep what an earlier set
// left there and are never read.
struct ButtonSetStore {
    int32_t ButtonSetCount = 0;
    std::array<std::array<ButtonRect, MaxButtonsInSet + 1>, MaxButtonSets + 1> ButtonSetRects{};
    // Slot j holds the inside of button j as a 4-bit picture; empty until first used.
    std::array<std::array<std::unique_ptr<cDIB>, MaxButtonsInSet + 1>, MaxButtonSets + 1> ButtonSetPictures;
};

ButtonSetStore& ButtonSets();
void ResetButtonSets();
