// Framed boxes with fixed and percentage columns, and the vertical marks that
// send the text back to a recorded height.

#include "helpviewer/RenderPass.h"

#include "platform/vbcompat.h"

#include <algorithm>

void RenderPass::BoxTag() {
    const QString& tag = s_.tagText;
    if (const double n = TagNumber(tag, 2); n != 0) {
        const QString flags = tag.right(2);
        AddColumn(n, flags.contains('f'), !flags.contains('n'));
        return;
    }
    const QString rest = tag.mid(1);
    if (rest.startsWith(QStringLiteral("bc"))) {
        s_.boxColor = TagNumber(tag, 4);
    } else if (rest.startsWith('b')) {
        // The frame changes, the margins inside it stay.
        s_.boxInsetX -= s_.boxBorder + s_.boxShadow;
        s_.boxInsetY -= s_.boxBorder + s_.boxShadow;
        s_.boxBorder = CLng(TagNumber(tag, 3));
        const int x = tag.indexOf('x');
        s_.boxShadow = x >= 0 ? CLng(TagNumber(tag, x + 2) + 1) : 0;
        if (s_.boxShadow == 1) s_.boxShadow = 0;
        s_.boxInsetX += s_.boxBorder + s_.boxShadow;
        s_.boxInsetY += s_.boxBorder + s_.boxShadow;
    } else if (rest.startsWith(QStringLiteral("mt"))) {
        s_.boxInsetY = CLng(TagNumber(tag, 4) + s_.boxBorder + s_.boxShadow);
    } else if (rest.startsWith('m')) {
        s_.boxInsetX = CLng(TagNumber(tag, 3) + s_.boxBorder + s_.boxShadow);
    } else {
        CloseBox();
    }
}

// Opens a box or adds a column to the open one: n pixels wide with the fixed
// flag, else n percent of the width that remains.
void RenderPass::AddColumn(double n, bool fixedWidth, bool framed) {
    if (part_) CopyAlignedLine();
    if (s_.boxJustClosed) {
        // Right after a box: share its bottom frame lines.
        s_.runRect.Top -= s_.boxBorder + s_.boxShadow;
        s_.boxJustClosed = false;
    }
    if (s_.boxColumnCount != 0) {
        ++s_.boxColumnCount;
        s_.boxHeight = std::max(s_.boxHeight, s_.runRect.Bottom - s_.boxTop);
        s_.runRect.Top = s_.boxTop;
    } else {
        if (s_.floatBottom != 0) {
            s_.runRect.Top = s_.floatBottom + 3;
            s_.leftMargin -= s_.floatLeftIndent;
            s_.floatBottom = s_.floatLeftIndent = s_.floatRightWidth = 0;
        }
        s_.boxTop = s_.runRect.Top;
        s_.boxColumnCount = 1;
        s_.columnEdges.assign(1, s_.leftMargin);
    }
    const int k = s_.boxColumnCount;
    const int previous = s_.columnEdges[k - 1];
    int edge;
    if (fixedWidth) {
        edge = CLng(previous + n + s_.boxInsetX);
    } else {
        const float rest = 100 - s_.percentSum;
        const float share = rest > 0 ? static_cast<float>(n / rest) : 0.0f;
        edge = previous - s_.boxInsetX + CLng(static_cast<float>(canvas_.Width() - 1 - previous) * share);
        s_.percentSum += static_cast<float>(n);
    }
    SnapToRightEdge(edge);
    s_.columnEdges.resize(k + 1);
    s_.columnEdges[k] = edge;
    s_.columnFramed.resize(k + 1);
    s_.columnFramed[k] = framed;
    s_.leftMargin = s_.boxLeftIndent = s_.runRect.Left = s_.runRect.Right = previous + s_.boxInsetX;
    s_.baseLeftMargin = 0;
    s_.rightLimit = edge - s_.boxInsetX + s_.boxBorder + s_.boxShadow;
    s_.runRect.Top += s_.boxInsetY;
    if (part_) StartSegment(s_.runRect.Left, s_.runRect.Top);
}

// An edge close to the canvas's right side moves so that the frame ends on its last pixel column.
void RenderPass::SnapToRightEdge(int& edge) const {
    const int frame = s_.boxBorder + s_.boxShadow;
    if (std::abs(canvas_.Width() - (edge + frame)) < frame + 1) edge = canvas_.Width() - frame;
}

void RenderPass::CloseBox() {
    if (part_) CopyAlignedLine();
    s_.boxJustClosed = true;
    if (s_.boxColumnCount != 0) {
        SnapToRightEdge(s_.columnEdges[s_.boxColumnCount]);
        s_.boxHeight = std::max(s_.boxHeight, s_.runRect.Bottom - s_.boxTop);
        if (s_.boxColor) {
            s_.savedForeColor = canvas_.ForeColor();
            canvas_.SetForeColor(CLng(*s_.boxColor));
        }
        DrawBoxFrame();
        if (s_.boxColor) canvas_.SetForeColor(s_.savedForeColor);
        s_.baseLeftMargin = s_.columnEdges[0];
        s_.runRect.Top = s_.boxTop + s_.boxHeight + s_.boxInsetY;
        s_.runRect.Left = s_.runRect.Right = s_.columnEdges[0];
        s_.floatBottom = s_.floatLeftIndent = s_.floatRightWidth = 0;
    }
    s_.runRect.Bottom = s_.runRect.Top;
    s_.boxColumnCount = 0;
    s_.boxHeight = 0;
    if (!s_.columnEdges.empty()) s_.leftMargin = s_.columnEdges[0];
    s_.boxLeftIndent = 0;
    s_.rightLimit = canvas_.Width();
    s_.percentSum = 0;
    if (part_) StartSegment(s_.runRect.Left, s_.runRect.Top);
}

// Each framed column gets an outer frame B thick and, with a shadow setting S,
// a shadow frame S - 1 thick one pixel away from it (inside on the left and
// top, outside on the right and bottom). Neighbouring columns share their lines.
void RenderPass::DrawBoxFrame() {
    const int T = s_.boxTop, H = s_.boxHeight, I = s_.boxInsetY, B = s_.boxBorder, S = s_.boxShadow;
    const int Yb = T + H + I - B - S;
    const int Ys = T + H + I - S + 1;
    const int D = B + 1;
    s_.columnFramed.push_back(false);
    for (int c = 1; c <= s_.boxColumnCount; ++c) {
        if (!s_.columnFramed[c] || B <= 0) continue;
        const int L = s_.columnEdges[c - 1];
        const int R = s_.columnEdges[c];
        DrawFramePart(B, {L, T}, {L + B - 1, Yb}, {L, Yb});
        DrawTopFramePart(B, {L + B - 1, T}, {L, T}, {R, T + B - 1}, {R, T});
        DrawFramePart(B, {R, T}, {R + B - 1, Yb}, {R, Yb});
        DrawFramePart(B, {L, Yb}, {R + B - 1, Yb + B - 1}, {R + 1, Yb});
        if (S <= 0) continue;
        const int shadow = S - 1;
        if (c == 1 || !s_.columnFramed[c - 1]) DrawFramePart(shadow, {L + D, T + D}, {L + B + S - 1, Ys}, {L + D, Ys});
        DrawTopFramePart(shadow, {L + D, T + D}, {L + D, T + D}, {R + B + S - 1, T + B + S - 1},
                         {R + B + S - 1, T + D});
        const int j = c < s_.boxColumnCount && s_.columnFramed[c + 1] ? 2 : 0;
        DrawFramePart(shadow, {R + D, T + D}, {R + B + S - 1, Ys - j}, {R + D, Ys - j});
        DrawFramePart(shadow, {L + D, Ys}, {R + B + S - 1, T + H + I - 1}, {R + B + S, Ys});
    }
}

// A part more than one pixel thick is a filled rectangle; a thin one a line
// whose end point is left out.
void RenderPass::DrawFramePart(int thickness, QPoint start, QPoint thickEnd, QPoint thinEnd) {
    if (thickness > 1) canvas_.Box(start.x(), start.y(), thickEnd.x(), thickEnd.y());
    else
        canvas_.Line(start.x(), start.y(), thinEnd.x(), thinEnd.y());
}

// Under a broken line style a top part is first drawn solid in the background
// colour, so that the bottom lines of a box right above do not show through its
// gaps; the outer top then starts at the box's left edge. Inside an aligned part
// each frame line is drawn once.
void RenderPass::DrawTopFramePart(int thickness, QPoint start, QPoint brokenStart, QPoint thickEnd, QPoint thinEnd) {
    if (canvas_.DrawStyle() == vbSolid) {
        DrawFramePart(thickness, start, thickEnd, thinEnd);
        return;
    }
    if (!part_) {
        const int foreColor = canvas_.ForeColor();
        const int style = canvas_.DrawStyle();
        canvas_.SetForeColor(canvas_.BackColor());
        canvas_.SetDrawStyle(vbSolid);
        DrawFramePart(thickness, start, thickEnd, thinEnd);
        canvas_.SetForeColor(foreColor);
        canvas_.SetDrawStyle(style);
    }
    DrawFramePart(thickness, brokenStart, thickEnd, thinEnd);
}

// "z" records a height or, when one is recorded, returns the text to it; "z2"
// does the same with a second mark. A final "." also looks at the other mark.
void RenderPass::MarkTag() {
    const int h = CLng(s_.runRect.Top + (s_.lineHasContent ? s_.lineHeight : 0));
    const bool other = s_.tagText.endsWith('.');
    const bool second = s_.tagText.mid(1, 1) == "2";
    int& mark = second ? s_.yMark2 : s_.yMark;
    const int otherMark = second ? s_.yMark : s_.yMark2;
    if (mark == 0) {
        mark = h;
        if (!second && other) mark = std::max(mark, otherMark);
        return;
    }
    s_.runRect.Top = other && otherMark > mark ? otherMark : mark;
    mark = 0;
}
