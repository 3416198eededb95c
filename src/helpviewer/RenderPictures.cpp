// Pictures in the text: from files, the program's resources or bitmap handles,
// sized and aligned, standing in the text or floating with the text beside them;
// "ga" and "gn" switch floating on and off and "gr" ends a float.

#include "helpviewer/RenderPass.h"

#include "helpviewer/modGDIplusSmall.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/vbcompat.h"

#include <algorithm>

namespace {

const QString kAppPathPrefix = QStringLiteral("<APP.PATH>");
const QString kResourcePrefix = QStringLiteral("<R>");

ResourceKind KindOfResource(const QString& source) {
    if (source.endsWith('I')) return ResourceKind::Icon;
    if (source.endsWith('C')) return ResourceKind::Cursor;
    return ResourceKind::Bitmap;
}

}  // namespace

void RenderPass::PictureTag() {
    const QString& tag = s_.tagText;
    if (tag == "ga") {
        s_.pictureAuto = true;
    } else if (tag == "gn") {
        s_.pictureAuto = false;
    } else if (tag == "gr") {
        if (s_.floatBottom != 0 && s_.runRect.Top < s_.floatBottom + 3) EndFloat();
    } else {
        if (part_) CopyAlignedLine();
        PlacePicture();
    }
}

// The text goes on below the floating picture, at the line start without its indent.
void RenderPass::EndFloat() {
    s_.runRect.Top = s_.floatBottom + 3;
    s_.rightLimit += s_.floatRightWidth;
    s_.runRect.Right = s_.runRect.Left = s_.leftMargin - s_.floatLeftIndent;
    s_.floatBottom = s_.floatLeftIndent = s_.floatRightWidth = 0;
}

// Tag: "g" source ["|" width ["x" height] [flags]], flags among the last two
// characters: "f" absolute size, "r" right, "c" centred. Source "|" handle is a bitmap handle.
void RenderPass::PlacePicture() {
    const QString& tag = s_.tagText;
    bool relative = false;
    s_.pictureWidth = 0;
    int pictureHeight = 0;
    s_.pictureAlign = 0;
    const int separator = tag.indexOf('|', 2);
    const QString source = tag.mid(1, separator < 0 ? -1 : separator - 1);
    if (separator >= 0) {
        s_.pictureWidth = CLng(TagNumber(tag, separator + 2));
        if (const int x = tag.indexOf('x', separator + 1); x >= 0) pictureHeight = CLng(TagNumber(tag, x + 2));
        const QString flags = tag.right(2);
        if (!flags.contains('f') && (s_.pictureWidth != 0 || pictureHeight != 0))
            relative = s_.rightLimit - s_.runRect.Right != 0;
        s_.pictureAlign = flags.contains('r') ? 1 : flags.contains('c') ? 2 : 0;
    }
    if (s_.floatBottom != 0) EndFloat();
    s_.runRect.Top += s_.lineHasContent ? s_.lineHeight : 2;
    const int pictureTop = s_.runRect.Top;
    DrawPicture(source, pictureHeight, relative);
    if (s_.pictureAuto) FloatingPicture(pictureTop, pictureHeight);
    else
        PictureInText(pictureTop, pictureHeight);
}

// Draws on the canvas at the pen; the pen moves to the picture's left edge after alignment.
void RenderPass::DrawPicture(const QString& source, int& pictureHeight, bool relative) {
    const int freeWidth = s_.rightLimit - s_.runRect.Right;
    const auto drawHandle = [&](int handle) {
        DrawImageHandle(handle, canvas_, s_.runRect.Right, s_.runRect.Top, s_.pictureWidth, pictureHeight, relative,
                        freeWidth, s_.pictureAlign);
    };
    if (source.startsWith('|')) {
        drawHandle(CLng(TagNumber(source, 2)));
    } else if (source.startsWith(kResourcePrefix, Qt::CaseInsensitive)) {
        // A missing resource is reported; the layout goes on as for a missing file.
        Guarded([&] {
            const int handle = RegisterBitmapHandle(LoadResPicture(CLng(TagNumber(source, 4)), KindOfResource(source)));
            drawHandle(handle);
            ReleaseBitmapHandle(handle);
        });
    } else {
        QString path = source;
        if (path.startsWith(kAppPathPrefix, Qt::CaseInsensitive)) path = AppPath() + path.mid(kAppPathPrefix.size());
        DrawImageFile(path, canvas_, s_.runRect.Right, s_.runRect.Top, s_.pictureWidth, pictureHeight, relative,
                      freeWidth, s_.pictureAlign);
    }
}

// The current line ends at the picture's bottom; the text goes on right of it.
void RenderPass::PictureInText(int pictureTop, int pictureHeight) {
    s_.floatBottom = s_.floatLeftIndent = s_.floatRightWidth = 0;
    s_.runRect.Top = pictureTop + pictureHeight - s_.lineHeight;
    s_.runRect.Right += s_.pictureWidth;
    s_.lineHasContent = true;
    GrowBoxTo(s_.runRect.Top + s_.lineHeight);
    if (part_) {
        s_.runRect.Bottom = s_.runRect.Top + s_.lineHeight;
        StartSegment(s_.runRect.Right, s_.runRect.Top);
    }
}

// The text flows beside the picture until a new line passes its bottom; a line
// break brings the next line back to the picture's top.
void RenderPass::FloatingPicture(int pictureTop, int pictureHeight) {
    const int pictureLeft = s_.runRect.Right;
    s_.floatBottom = std::max(s_.floatBottom, pictureTop + pictureHeight);
    s_.rightLimit += s_.floatRightWidth;
    if (s_.pictureAlign == 1) {
        s_.floatRightWidth += s_.pictureWidth + 3;
    } else if (s_.pictureAlign == 2) {
        s_.floatRightWidth = s_.rightLimit - s_.floatRightWidth - pictureLeft + 3;
        s_.floatTop = s_.lineHasContent ? pictureTop + 1 : pictureTop;
    } else {
        s_.floatLeftIndent += s_.leftMargin - s_.boxLeftIndent + s_.pictureWidth + 3;
    }
    s_.runRect.Right = s_.leftMargin + s_.floatLeftIndent;
    s_.rightLimit -= s_.floatRightWidth;
    GrowBoxTo(pictureTop + pictureHeight);
    if (part_) StartSegment(s_.runRect.Left, s_.runRect.Top);
    s_.runRect.Top = CLng(pictureTop - double(s_.lineSpacing) * s_.fontLineHeight + s_.extraSpaceA + s_.extraSpaceB);
}

// An open box is made tall enough to hold what reaches down to bottom.
void RenderPass::GrowBoxTo(int bottom) {
    if (s_.boxColumnCount != 0 && s_.boxHeight < bottom - s_.boxTop) s_.boxHeight = bottom - s_.boxTop;
}
