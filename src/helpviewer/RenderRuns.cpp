// Text runs: measured from the pen, fitted on the rest of the line, broken at
// blanks, continued on further lines and drawn in the canvas's font and colour;
// the line-spacing tags; and the move of a line onto a lowered baseline.

#include "helpviewer/RenderPass.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <cstdlib>

void RenderPass::LineSpacingTag() {
    const QChar kind = s_.tagText.size() > 1 ? s_.tagText[1] : QChar();
    const double n = TagNumber(s_.tagText, 3);
    if (kind == 'l') s_.lineSpacing = static_cast<float>(n);
    else if (kind == 'a')
        s_.extraSpaceA = CLng(n);
    else if (kind == 'b')
        s_.extraSpaceB = CLng(n);
}

int RenderPass::LineTop() const { return s_.runRect.Top + s_.textMetrics.tmAscent - s_.lineAscent; }

// Measures text from the pen to the right limit; it fits when it stays on one
// line (two pixels of tolerance) and ends before the limit.
bool RenderPass::FitsOnLine(const QString& text) {
    s_.runRect.Right = s_.rightLimit;
    s_.runRect.Bottom = s_.runRect.Top + s_.fontLineHeight;
    TextSurface().MeasureText(s_.runRect, text);
    const bool fits = s_.runRect.Bottom <= s_.runRect.Top + s_.fontLineHeight + 2 && s_.runRect.Right < s_.rightLimit;
    if (fits && part_) part_->segmentRight = 0;
    return fits;
}

void RenderPass::OutputRun(bool link) {
    while (!s_.runText.isEmpty()) {
        s_.runRect.Left = s_.runRect.Right;
        if (FitsOnLine(s_.runText)) {
            if (link) RecordLinkRect();
            if (s_.priorLineAscent != 0) ShiftLineToBaseline();
            TextSurface().DrawText(s_.runRect, s_.runText);
            PieceDrawn(s_.runText);
            s_.lineHasContent = true;
            return;
        }
        const Wrap wrap = WrapFittingPrefix(link);
        if (wrap == Wrap::Restart) continue;
        if (wrap == Wrap::Done || RestFitsOnOneLine(link) || !DrawLineByLine(link)) return;
    }
}

// Draws the longest part before a blank that fits on the rest of the line and
// moves to the next line.
RenderPass::Wrap RenderPass::WrapFittingPrefix(bool link) {
    const QString run = s_.runText;
    int q = 0;
    while (q < run.size() && run[q] == ' ') ++q;
    int kept = -1;
    for (; q < run.size(); ++q) {
        if (run[q] != ' ') continue;
        if (!FitsOnLine(run.left(q))) break;
        kept = q;
    }
    if (kept < 0) {
        // A run right after a size tag that goes wholly to the next line ends the
        // line above with the height it had before the size change.
        if (!s_.tagText.startsWith('s')) s_.prevLineHeight = s_.lineHeight;
        return Wrap::Continue;
    }
    if (link || part_) {
        // The kept part on its own: the link's rectangle, the aligned piece's right end.
        s_.runRect.Right = s_.rightLimit;
        TextSurface().MeasureText(s_.runRect, run.left(kept));
    }
    if (link) RecordLinkRect();
    if (s_.priorLineAscent != 0) ShiftLineToBaseline();
    TextSurface().DrawText(s_.runRect, run.left(kept));
    if (part_) CopyAlignedLine();
    s_.lineHasContent = false;
    s_.runRect.Top = CLng(LineTop() + double(s_.lineSpacing) * s_.lineHeight);
    s_.runText = WithoutLeadingBlanks(run.mid(kept));
    if (const FloatEnd end = FloatEndCheck(); end != FloatEnd::None) {
        RestartAfterFloatEnd(end, true);
        return Wrap::Restart;
    }
    s_.runRect.Left = s_.leftMargin + s_.hangingIndent;
    if (part_) StartSegment(s_.runRect.Left, s_.runRect.Top);
    return s_.runText.isEmpty() ? Wrap::Done : Wrap::Continue;
}

// The run starts again where the float end check put the new line; beside a
// centred picture a wrapped line starts without the hanging indent.
void RenderPass::RestartAfterFloatEnd(FloatEnd end, bool wrapped) {
    const bool withoutIndent = end == FloatEnd::BesideCentredPicture && wrapped;
    s_.runRect.Right = s_.leftMargin + (withoutIndent ? 0 : s_.hangingIndent);
    if (part_) StartSegment(s_.runRect.Right, s_.runRect.Top);
}

// The rest of the run from the start of a line; true when it was drawn on one line.
bool RenderPass::RestFitsOnOneLine(bool link) {
    if (s_.lineHasContent) {
        if (part_) CopyAlignedLine();
        s_.runRect.Top = CLng(LineTop() + double(s_.lineSpacing) * s_.prevLineHeight);
        s_.runText = WithoutLeadingBlanks(s_.runText);
        if (part_) StartSegment(s_.leftMargin + s_.hangingIndent, s_.runRect.Top);
    } else {
        s_.lineHasContent = true;
    }
    s_.runRect.Left = s_.leftMargin + s_.hangingIndent;
    s_.runRect.Right = s_.rightLimit;
    TextSurface().MeasureText(s_.runRect, s_.runText);
    if (s_.priorLineAscent != 0) ShiftLineToBaseline();
    if (std::abs(s_.runRect.Top - (s_.runRect.Bottom - s_.fontLineHeight)) > 2) return false;
    if (link) RecordLinkRect();
    TextSurface().DrawText(s_.runRect, s_.runText);
    PieceDrawn(s_.runText);
    ResetLineMetrics();
    return true;
}

// Draws the rest line by line, each within the width of the widest line still
// to come; true when a floating picture ended on the way and the run starts again.
// A link records the block of its lines but the last, and its last line.
bool RenderPass::DrawLineByLine(bool link) {
    const auto advance = [this] { return double(s_.lineSpacing) * s_.fontLineHeight; };
    const int blockTop = s_.runRect.Top;
    QString line;
    while (!s_.runText.isEmpty()) {
        if (FloatEndDue()) {
            if (link) {
                s_.runRect.Top = blockTop;
                RecordLinkRect();
            }
            RestartAfterFloatEnd(FloatEndCheck(), false);
            return true;
        }
        s_.runRect.Bottom = s_.runRect.Top + s_.fontLineHeight;
        line = s_.runText.left(std::max(TextSurface().DrawTextLine(s_.runRect, s_.runText), 1));
        if (part_) {
            // An aligned line is copied at once, by its own right end.
            TextSurface().MeasureText(s_.runRect, line);
            PieceDrawn(line);
            part_->segmentTop = s_.runRect.Top;
            CopyAlignedLine();
        } else if (!link) {
            TextSurface().MeasureText(s_.runRect, s_.runText);
        }
        s_.runRect.Top = CLng(s_.runRect.Top + advance());
        s_.runText = s_.runText.mid(line.size());
    }
    s_.runRect.Top = CLng(s_.runRect.Top - advance());
    if (link) {
        s_.runRect.Top = blockTop;
        s_.runRect.Bottom = CLng(s_.runRect.Bottom - advance());
        if (part_) s_.runRect.Right = s_.rightLimit;
        RecordLinkRect();
        s_.runRect.Bottom = CLng(s_.runRect.Bottom + advance());
        s_.runRect.Top = s_.runRect.Bottom - s_.fontLineHeight;
        s_.runRect.Left = s_.leftMargin + s_.hangingIndent;
        s_.runRect.Right = s_.rightLimit;
        TextSurface().MeasureText(s_.runRect, line);
        RecordLinkRect();
    }
    ResetLineMetrics();
    return false;
}

void RenderPass::ResetLineMetrics() {
    s_.lineHeight = s_.fontLineHeight;
    s_.lineAscent = s_.textMetrics.tmAscent;
    s_.prevLineHeight = s_.lineHeight;
}

// A taller font lowered the line's baseline: the part of the line already drawn
// moves down onto it, and the band it uncovered is cleared.
// Inside an aligned part only the piece of the line on the strip moves.
void RenderPass::ShiftLineToBaseline() {
    MarkupSurface& surface = TextSurface();
    const int x0 = part_ ? part_->segmentStartX : s_.leftMargin + s_.hangingIndent;
    const int right = part_ ? s_.runRect.Left : s_.runRect.Right;
    const int yOld = LineTop();
    const int yNew = s_.runRect.Top - s_.priorLineAscent + s_.lineAscent;
    surface.CopyBand(QRect(x0, yOld, right - x0, s_.prevLineHeight), QPoint(x0, yNew));
    const int foreColor = surface.ForeColor();
    surface.SetForeColor(surface.BackColor());
    surface.Box(x0, yOld + 1, s_.runRect.Left, yNew - 1);
    surface.SetForeColor(foreColor);
    s_.priorLineAscent = 0;
}
