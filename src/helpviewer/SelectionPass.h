#pragma once
// The selection highlight: the stretch of mark-up between the anchor and the
// caret under the pointer is laid out again from the anchor's point, with a
// reduced set of tags, and painted white on black over the page. Nothing of it
// is recorded; the next full render clears it.

#include "helpviewer/MarkupSurface.h"
#include "helpviewer/MarkupTokenizer.h"

struct SelectionAnchor {
    int X = 0;        // caret x
    int Y = 0;        // top of the caret's line
    int Pos = 0;      // 1-based position in the prepared text
    CanvasFont Font;  // face, bold, italic, underline and size in force there
    int Margin = 0;
    int Indent = 0;
};

// currentPos 0 paints from the anchor to the end of the text; a current position
// before the anchor paints nothing.
void DrawSelection(MarkupSurface& canvas, TokenStacks& tokens, const QString& text, int formatMethod,
                   const SelectionAnchor& anchor, int currentPos);
