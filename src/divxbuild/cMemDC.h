#pragma once
// A memory device context into which one cBmp at a time is selected, to be
// filled with a colour and painted onto another drawing target. The bitmap
// stays its cBmp's: the context only borrows it, by its handle.

#include "platform/gdi.h"

#include <cstdint>
#include <memory>
#include <optional>

class cBmp;

class cMemDC {
public:
    cMemDC() = default;
    cMemDC(const cMemDC&) = delete;
    cMemDC& operator=(const cMemDC&) = delete;
    ~cMemDC() { Dispose(); }

    void Create();
    void Dispose();
    // Selects the bitmap in place of the one selected before (which goes out first).
    void SelectObject(const cBmp& bitmap);
    void UnselectObject();
    // Fills the selected bitmap; a system colour is translated. Raises VbError 7
    // (source "Orvelline.cMemDC") without a selected bitmap.
    void Fill(int32_t color);
    // Copies the source rectangle of the selected bitmap onto the target rectangle,
    // scaled when the sizes differ; a negative width or height means the bitmap's
    // own. Raises VbError 7 without a selected bitmap.
    void PaintPicture(DeviceContext& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight);
    // nullptr before Create and after Dispose.
    DeviceContext* hdc() { return dc_.get(); }

private:
    void RequireBitmap() const;

    std::unique_ptr<MemoryContext> dc_;
    std::optional<int> replaced_;  // the bitmap to select back, while one of ours is selected
};
