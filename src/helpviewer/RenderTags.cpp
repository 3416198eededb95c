// Character and paragraph tags: styles, line breaks, alignment, margins,
// indents, font size and face, rules, pen moves, colours and item marks.

#include "helpviewer/RenderPass.h"

#include "platform/vbcompat.h"

void RenderPass::ToggleStyle(char letter) {
    const CanvasFont& font = canvas_.Font();
    if (letter == 'b') canvas_.SetFontBold(!font.bold);
    else if (letter == 'i')
        canvas_.SetFontItalic(!font.italic);
    else
        canvas_.SetFontUnderline(!font.underline);
}

// [lgr] and [lgc] hand the lines that follow to the aligned-line pass, which
// takes the token's text with it.
bool RenderPass::LineTag() {
    const bool alignTag = s_.tagText.size() > 1 && s_.tagText[1] == 'g';
    if (part_) {
        PartLineTag();
        return !(alignTag && s_.tagText.mid(2, 1) == "l");
    }
    if (!alignTag) {
        LineBreak();
        return true;
    }
    AlignTag();
    if (s_.partAlign == 0) return true;
    RenderMarkupPart();
    return false;
}

// The line advances by the current font's height from the top of the current run.
void RenderPass::LineBreak() {
    s_.runRect.Top =
        CLng(s_.runRect.Top + double(s_.lineSpacing) * s_.fontLineHeight + s_.extraSpaceA + s_.extraSpaceB);
    FloatEndCheck();
    s_.runRect.Left = s_.runRect.Right = s_.leftMargin;
    s_.hangingIndent = 0;
    s_.lineHasContent = false;
    s_.lineHeight = s_.fontLineHeight;
    s_.lineAscent = s_.textMetrics.tmAscent;
}

void RenderPass::AlignTag() {
    const QString kind = s_.tagText.mid(2, 1);
    if (kind == "l") s_.partAlign = 0;
    else if (kind == "c")
        s_.partAlign = 2;
    else if (kind == "r")
        s_.partAlign = 1;
}

void RenderPass::MarginTag() {
    const QString rest = s_.tagText.mid(1);
    if (rest.startsWith('+')) s_.baseLeftMargin = CLng(s_.leftMargin - s_.floatLeftIndent + TagNumber(s_.tagText, 3));
    else if (rest.startsWith('-'))
        s_.baseLeftMargin = CLng(s_.leftMargin - s_.floatLeftIndent + N());
    else
        s_.baseLeftMargin = CLng(N());
    s_.hangingIndent = 0;
    if (s_.tokenIndex == 1) {
        s_.runRect.Left = s_.runRect.Right = s_.baseLeftMargin;
    } else if (s_.lastTagLetter == "a" && s_.boxColumnCount != 0) {
        // Right after a column stop: the column's text starts at the new margin at once.
        s_.runRect.Right = s_.runRect.Left = s_.boxLeftIndent + s_.baseLeftMargin;
        s_.leftMargin = s_.baseLeftMargin + s_.boxLeftIndent;
    }
}

void RenderPass::FontSizeTag() {
    canvas_.SetFontSize(static_cast<float>(N()));
    AfterFontChange();
}

void RenderPass::FontFaceTag() {
    // A face that cannot be chosen leaves the face as it is, without a message.
    try {
        const double n = N();
        if (n < 1) {
            canvas_.SetFontName(s_.startFontName);
        } else if (const int index = CLng(n); index <= in_.fonts.size()) {
            canvas_.SetFontName(in_.fonts.at(index - 1));
        }
    } catch (const VbError&) {}
    AfterFontChange();
}

// Runs of different sizes share one baseline: a font that rises above the line
// so far moves the line's baseline down (the drawn part follows before the next run).
void RenderPass::AfterFontChange() {
    s_.prevLineHeight = s_.lineHeight;
    s_.fontLineHeight = canvas_.TextHeight();
    if (s_.lineHeight < s_.fontLineHeight) s_.lineHeight = s_.fontLineHeight;
    const int prevAscent = s_.textMetrics.tmAscent;
    s_.textMetrics.tmAscent = canvas_.TextAscent();
    if (s_.lineAscent < s_.textMetrics.tmAscent) {
        if (s_.lineHasContent) s_.priorLineAscent = s_.lineAscent;
        s_.runRect.Top += prevAscent - s_.lineAscent;
        s_.lineAscent = s_.textMetrics.tmAscent;
    } else {
        s_.runRect.Top += prevAscent - s_.textMetrics.tmAscent;
        s_.priorLineAscent = 0;
    }
}

// A rule from the pen to a percentage of the right limit (as a coordinate).
void RenderPass::RuleTag() {
    canvas_.CurrentX = s_.runRect.Right;
    canvas_.CurrentY = s_.runRect.Top;
    const int x = s_.tagText.indexOf('x');
    double percent = x >= 0 ? TagNumber(s_.tagText, x + 2) : 0;
    if (percent <= 0) percent = 100;
    const double thickness = N();
    const double end = percent / 100 * s_.rightLimit;
    if (thickness < 2) {
        canvas_.Line(canvas_.CurrentX, canvas_.CurrentY, end, canvas_.CurrentY);
        s_.runRect.Top += 2;
    } else {
        canvas_.Box(canvas_.CurrentX, canvas_.CurrentY, end - 1, s_.runRect.Top + thickness - 1);
        s_.runRect.Top = CLng(s_.runRect.Top + thickness + 1);
    }
    s_.runRect.Bottom = s_.runRect.Top;
    s_.runRect.Left = s_.leftMargin;
}

int DrawItemMark(MarkupSurface& surface, const QString& tagText, int left, int top, int fontLineHeight) {
    if (tagText.mid(1, 1) == "2") {
        const double x = left + 5;
        const double y = top + fontLineHeight / 2.5;
        surface.SetDrawWidth(3);
        surface.Box(x, y, x + fontLineHeight / 5.0, y + fontLineHeight / 5.0);
    } else {
        surface.SetDrawWidth(5);
        surface.Circle(left + 6, top + fontLineHeight / 2.0, fontLineHeight / 13);
    }
    surface.SetDrawWidth(1);
    return CLng(surface.CurrentX + 7);
}

void RenderPass::ItemMarkTag() {
    s_.runRect.Left = s_.runRect.Right =
        DrawItemMark(TextSurface(), s_.tagText, s_.runRect.Left, s_.runRect.Top, s_.fontLineHeight);
    s_.lineHasContent = true;
}
