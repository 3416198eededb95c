// Text runs: measured from the pen, fitted on the rest of the line, broken at
// blanks, continued on further lines and drawn in the canvas's font and colour;
// the line-spacing tags; and the move of a line onto a lowered baseline.

#include "helpviewer/RenderPass.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <cstdlib>

namespace {

QString WithoutLeadingBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.mid(i);
}

}  // namespace

void RenderPass::LineSpacingTag() {
    const QChar kind = s_.tagText.size() > 1 ? s_.tagText[1] : QChar();
    const double n = TagNumber(s_.tagText, 3);
    if (kind == 'l') s_.lineSpacing = static_cast<float>(n);
    else if (kind == 'a') s_.extraSpaceA = CLng(n);
    else if (kind == 'b') s_.extraSpaceB = CLng(n);
}

int RenderPass::LineTop() const { return s_.runRect.Top + s_.textMetrics.tmAscent - s_.lineAscent; }

// Measures text from the pen to the right limit; it fits when it stays on one
// line (two pixels of tolerance) and ends before the limit.
bool RenderPass::FitsOnLine(const QString& text) {
    s_.runRect.Right = s_.rightLimit;
    s_.runRect.Bottom = s_.runRect.Top + s_.fontLineHeight;
    canvas_.MeasureText(s_.runRect, text);
    return s_.runRect.Bottom <= s_.runRect.Top + s_.fontLineHeight + 2 && s_.runRect.Right < s_.rightLimit;
}

void RenderPass::OutputRun() {
    while (!s_.runText.isEmpty()) {
        s_.runRect.Left = s_.runRect.Right;
        if (FitsOnLine(s_.runText)) {
            if (s_.priorLineAscent != 0) ShiftLineToBaseline();
            canvas_.DrawText(s_.runRect, s_.runText);
            s_.lineHasContent = true;
            return;
        }
        const Wrap wrap = WrapFittingPrefix();
        if (wrap == Wrap::Restart) continue;
        if (wrap == Wrap::Done || RestFitsOnOneLine() || !DrawLineByLine()) return;
    }
}

// Draws the longest part before a blank that fits on the rest of the line and
// moves to the next line.
RenderPass::Wrap RenderPass::WrapFittingPrefix() {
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
    if (s_.priorLineAscent != 0) ShiftLineToBaseline();
    canvas_.DrawText(s_.runRect, run.left(kept));
    s_.lineHasContent = false;
    s_.runRect.Top = CLng(LineTop() + double(s_.lineSpacing) * s_.lineHeight);
    s_.runText = WithoutLeadingBlanks(run.mid(kept));
    if (const FloatEnd end = FloatEndCheck(); end != FloatEnd::None) {
        s_.runRect.Right = end == FloatEnd::BesideCentredPicture ? s_.leftMargin : s_.leftMargin + s_.hangingIndent;
        return Wrap::Restart;
    }
    s_.runRect.Left = s_.leftMargin + s_.hangingIndent;
    return s_.runText.isEmpty() ? Wrap::Done : Wrap::Continue;
}

// The rest of the run from the start of a line; true when it was drawn on one line.
bool RenderPass::RestFitsOnOneLine() {
    if (s_.lineHasContent) {
        s_.runRect.Top = CLng(LineTop() + double(s_.lineSpacing) * s_.prevLineHeight);
        s_.runText = WithoutLeadingBlanks(s_.runText);
    } else {
        s_.lineHasContent = true;
    }
    s_.runRect.Left = s_.leftMargin + s_.hangingIndent;
    s_.runRect.Right = s_.rightLimit;
    canvas_.MeasureText(s_.runRect, s_.runText);
    if (s_.priorLineAscent != 0) ShiftLineToBaseline();
    if (std::abs(s_.runRect.Top - (s_.runRect.Bottom - s_.fontLineHeight)) > 2) return false;
    canvas_.DrawText(s_.runRect, s_.runText);
    ResetLineMetrics();
    return true;
}

// Draws the rest line by line, each within the width of the widest line still
// to come; true when a floating picture ended on the way and the run starts again.
bool RenderPass::DrawLineByLine() {
    const auto advance = [this] { return double(s_.lineSpacing) * s_.fontLineHeight; };
    while (!s_.runText.isEmpty()) {
        if (FloatEndCheck() != FloatEnd::None) {
            s_.runRect.Right = s_.leftMargin + s_.hangingIndent;
            return true;
        }
        s_.runRect.Bottom = s_.runRect.Top + s_.fontLineHeight;
        const int consumed = canvas_.DrawTextLine(s_.runRect, s_.runText);
        canvas_.MeasureText(s_.runRect, s_.runText);
        s_.runRect.Top = CLng(s_.runRect.Top + advance());
        s_.runText = s_.runText.mid(std::max(consumed, 1));
    }
    s_.runRect.Top = CLng(s_.runRect.Top - advance());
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
void RenderPass::ShiftLineToBaseline() {
    const int x0 = s_.leftMargin + s_.hangingIndent;
    const int yOld = LineTop();
    const int yNew = s_.runRect.Top - s_.priorLineAscent + s_.lineAscent;
    canvas_.CopyBand(QRect(x0, yOld, s_.runRect.Right - x0, s_.prevLineHeight), QPoint(x0, yNew));
    const int foreColor = canvas_.ForeColor();
    canvas_.SetForeColor(canvas_.BackColor());
    canvas_.Box(x0, yOld + 1, s_.runRect.Left, yNew - 1);
    canvas_.SetForeColor(foreColor);
    s_.priorLineAscent = 0;
}
