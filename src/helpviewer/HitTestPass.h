#pragma once
// The hit test of the viewer: walks the text again with a reduced set of tags,
// measuring instead of drawing, and finds the character under a point of the
// canvas. Its positions follow its own simpler layout: boxes, pictures, fonts,
// line spacing and aligned parts are passed over, and link text is never hit.

#include "helpviewer/MarkupSurface.h"
#include "helpviewer/MarkupTokenizer.h"

#include <optional>

struct HitTestArgs {
    int& CharPos;                        // out on a hit: 1-based position in the prepared text
    int& X;                              // in: the point; out on a hit: the caret's x
    int& Y;                              // in: the point; out on a hit: the top of the caret's line
    std::optional<CanvasFont>& HitFont;  // out on a hit: the canvas font in force there
    int& Margin;                         // in, out: the working left margin
    int& Hanging;                        // in, out: the indent of wrapped lines
};

// Without a hit CharPos, X, Y and HitFont keep their values and the canvas font
// its starting size. The canvas font keeps the attributes in force at a hit.
void LocateTextAtXY(MarkupSurface& canvas, TokenStacks& tokens, const QString& text, int formatMethod,
                    const HitTestArgs& args);
