// Right-aligned and centred parts: from [lgr] or [lgc] to [lgl] or the end of
// the text, every line is drawn on the off-screen strip where the render pass
// would draw it on the canvas, and copied to the canvas moved right when it
// ends, with the hit rectangle of its last link piece. Pictures, rules and
// frames are drawn on the canvas directly and do not move.

#include "helpviewer/RenderPass.h"

#include "platform/vbcompat.h"

#include <algorithm>

// Shares the layout state; a line's content, the link in progress, the last tag
// letter, the alignment and the colour and face to go back to are the part's own.
void RenderPass::RenderMarkupPart() {
    const LayoutState outer = s_;
    s_.lineHasContent = false;
    s_.inLink = false;
    s_.linkRectCount = 0;
    s_.lastTagLetter.clear();
    s_.startForeColor = canvas_.ForeColor();
    s_.startFontName = canvas_.Font().name;
    part_ = PartState{s_.runRect.Left, s_.runRect.Top};
    while (s_.tokenIndex <= s_.tokenCount) {
        WalkToken();
        if (part_->ended) break;
        ++s_.tokenIndex;
    }
    if (!part_->ended) Guarded([&] { CopyAlignedLine(); });
    part_.reset();
    s_.lineHasContent = outer.lineHasContent;
    s_.inLink = outer.inLink;
    s_.linkRectCount = outer.linkRectCount;
    s_.lastTagLetter = outer.lastTagLetter;
    s_.partAlign = outer.partAlign;
    s_.startForeColor = outer.startForeColor;
    s_.startFontName = outer.startFontName;
}

// Inside a part the alignment tags change the alignment, [lgl] ends the part
// (the render pass reads it again), and a line break first copies the line.
void RenderPass::PartLineTag() {
    if (s_.tagText.size() > 1 && s_.tagText[1] == 'g') {
        const QString kind = s_.tagText.mid(2, 1);
        if (kind == "c") {
            s_.partAlign = 2;
        } else if (kind == "r") {
            s_.partAlign = 1;
        } else if (kind == "l") {
            part_->ended = true;
            --s_.tokenIndex;
            CopyAlignedLine();
        }
        return;
    }
    CopyAlignedLine();
    LineBreak();
    StartSegment(s_.runRect.Left, s_.runRect.Top);
}

// Copies the piece of the line drawn since the segment began so that it ends at
// the right limit, or lies in the middle between its start and the right limit.
void RenderPass::CopyAlignedLine() {
    PartState& p = *part_;
    if (p.segmentRight == 0) p.segmentRight = s_.runRect.Right;
    const int height = std::max(s_.runRect.Bottom - s_.runRect.Top, s_.lineHeight);
    const int free = s_.rightLimit - p.segmentRight;
    const int dx = p.segmentStartX + (s_.partAlign == 2 ? free / 2 : free);
    const int width = p.segmentRight - p.segmentStartX + 1;
    if (width > 0 && height > 0)
        canvas_.CopyBandFrom(strip_, QRect(p.segmentStartX, p.segmentTop, width, height), QPoint(dx, p.segmentTop));
    p.segmentRight = 0;
    if (p.linkPieceOnLine != 0) {
        TextRect& rect = linkTable_.back().Rects[p.linkPieceOnLine - 1];
        rect.Right += dx - p.segmentStartX;
        rect.Left += dx - p.segmentStartX;
    }
    p.linkPieceOnLine = 0;
}

void RenderPass::StartSegment(int x, int y) {
    part_->segmentStartX = x;
    part_->segmentTop = y;
}

// A piece that ends in blanks is aligned by its last visible character.
void RenderPass::PieceDrawn(const QString& piece) {
    if (!part_) return;
    int end = piece.size();
    while (end > 0 && piece[end - 1] == ' ') --end;
    part_->segmentRight = end == piece.size() ? 0 : CLng(s_.runRect.Left + TextSurface().TextWidth(piece.left(end)));
}
