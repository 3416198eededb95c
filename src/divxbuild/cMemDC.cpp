/*
 * Guards the use of a memory context by remembering in replaced_ which bitmap ours pushed out. The
 * calls go Create, SelectObject, then Fill or PaintPicture. A value in replaced_ means that a
 * bitmap is selected, and RequireBitmap tests just that.
 */
#include "divxbuild/cMemDC.h"

#include "divxbuild/cBmp.h"
#include "platform/app.h"
#include "platform/colors.h"
#include "platform/vbcompat.h"

void cMemDC::Create() {
    Dispose();
    dc_ = std::make_unique<MemoryContext>();
}

void cMemDC::Dispose() {
    // This needs the context still alive, so it comes before dc_ is reset.
    UnselectObject();
    dc_.reset();
}

void cMemDC::SelectObject(const cBmp& bitmap) {
    UnselectObject();
    // Before Create nothing is selected, so a later Fill raises 7.
    if (dc_) replaced_ = dc_->SelectBitmap(bitmap.hBmp());
}

void cMemDC::UnselectObject() {
    if (!replaced_) return;
    dc_->SelectBitmap(*replaced_);
    replaced_.reset();
}

void cMemDC::Fill(int32_t color) {
    RequireBitmap();
    // A colour that cannot be translated is -1, which fills white as the platform's brushes do.
    FillRect(*dc_, QRect(QPoint(0, 0), dc_->Size()), TranslateColor(color) & 0xFFFFFF);
}

void cMemDC::PaintPicture(DeviceContext& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xSrc,
                          int32_t ySrc, int32_t srcWidth, int32_t srcHeight) {
    RequireBitmap();
    const QSize size = dc_->Size();
    // Only a negative size is replaced; 0 stays 0.
    if (width < 0) width = size.width();
    if (srcWidth < 0) srcWidth = size.width();
    if (height < 0) height = size.height();
    if (srcHeight < 0) srcHeight = size.height();
    if (width == srcWidth && height == srcHeight) BitBlt(target, x, y, width, height, *dc_, xSrc, ySrc, SRCCOPY);
    else
        StretchBlt(target, x, y, width, height, *dc_, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY);
}

void cMemDC::RequireBitmap() const {
    if (!replaced_)
        throw VbError(7, AppExeName() + QStringLiteral(".cMemDC"),
                      QStringLiteral("Cannot fill DC as no bitmap is selected."));
}
