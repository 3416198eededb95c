/*
 * Drives a render pass: the canvas is reset and measured, then the tokens are walked, each tag
 * acting before its own text is drawn. The handlers pass results to one another through the shared
 * record s_, whose runRect is the pen. While part_ holds a value, text goes to the strip instead
 * of the canvas. Starting font, colour and line style are saved before any tag runs, because
 * RestoreCanvas puts them back at the end.
 */
#include "helpviewer/RenderPass.h"

#include "platform/dialogs.h"
#include "platform/vbcompat.h"

#include <algorithm>
#include <QApplication>

RenderPass::RenderPass(MarkupSurface& canvas, MarkupSurface& strip, const TokenStacks& tokens, RenderInputs inputs)
    : canvas_(canvas), strip_(strip), tokens_(tokens), in_(std::move(inputs)) {}

int RenderPass::Run() {
    Prepare();
    // The index lives in s_ because aligned parts move it too: on an [lgl] at token 7, PartLineTag
    // steps back to 6 and this increment reads 7 again.
    for (s_.tokenIndex = 1; s_.tokenIndex <= s_.tokenCount; ++s_.tokenIndex) WalkToken();
    const int height = ContentHeight();
    RestoreCanvas();
    return height;
}

QString WithoutLeadingBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.mid(i);
}

// Catches VbError only. A failed step stops where it threw, and layout changes it had already made
// stay.
void Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const VbError& error) {
        QApplication::beep();
        MsgBox(error.Description(), vbOKOnly);
    }
}

void RenderPass::Prepare() {
    canvas_.SetFontBold(false);
    canvas_.SetFontItalic(false);
    canvas_.SetFontUnderline(false);
    s_.startFontSize = canvas_.Font().size;
    s_.startForeColor = canvas_.ForeColor();
    s_.startFontName = canvas_.Font().name;
    s_.startDrawStyle = canvas_.DrawStyle();
    // Set after startForeColor is saved, so the gray is not what RestoreCanvas brings back.
    if (!in_.enabled) canvas_.SetForeColor(in_.grayTextColor);
    s_.fontLineHeight = canvas_.TextHeight();
    s_.lineHeight = s_.prevLineHeight = s_.fontLineHeight;
    s_.textMetrics.tmAscent = canvas_.TextAscent();
    s_.lineAscent = s_.textMetrics.tmAscent;
    s_.rightLimit = canvas_.Width();
    canvas_.Cls();
    strip_.Cls();
    s_.tokenCount = tokens_.Count();
}

void RenderPass::WalkToken() {
    const MarkupToken token = tokens_.Token(s_.tokenIndex);
    s_.runText = UnescapeRun(in_.preparedText.mid(token.start - 1, token.length), in_.formatMethod);
    s_.tagText = token.tag;
    s_.tagLetter = token.tag.left(1);
    bool drawRun = true;
    // If the handler throws, drawRun is still true and the token's text is drawn all the same.
    if (!s_.tagLetter.isEmpty()) Guarded([&] { drawRun = DispatchTag(); });
    if (drawRun) {
        s_.lastTagLetter = s_.tagText.left(1);
        if (!s_.runText.isEmpty()) {
            s_.lastTagLetter.clear();
            s_.boxJustClosed = false;
            Guarded([&] { OutputRun(false); });
        }
    }
    // Rebuilt after each token, so a lasting margin change must go into one of these three parts,
    // not into leftMargin.
    s_.leftMargin = s_.baseLeftMargin + s_.boxLeftIndent + s_.floatLeftIndent;
}

bool RenderPass::DispatchTag() {
    const char letter = s_.tagLetter.at(0).toLatin1();
    switch (letter) {
    case 'b':
    case 'i':
    case 'u': ToggleStyle(letter); break;
    case 'l': return LineTag();
    case 'm': MarginTag(); break;
    case 'n': s_.hangingIndent = CLng(N()); break;
    case 's': FontSizeTag(); break;
    case 'f': FontFaceTag(); break;
    case 'e':
        RuleTag();
        if (part_) StartSegment(s_.runRect.Left, s_.runRect.Top);
        break;
    case 'y':
        s_.runRect.Top = CLng(s_.runRect.Top + N());
        if (part_) part_->segmentTop = s_.runRect.Top;
        break;
    // An opening link has already output its text, so false prevents a second drawing; text after
    // the closing tag is an ordinary run.
    case 'w': LinkTag(); return !s_.inLink;
    case 'g': PictureTag(); break;
    case 'c':
        if (in_.enabled) canvas_.SetForeColor(CLng(N()));
        break;
    case 't': ItemMarkTag(); break;
    case 'd': canvas_.SetDrawStyle(CInt(N())); break;
    case 'a': BoxTag(); break;
    case 'z': MarkTag(); break;
    case 'p': LineSpacingTag(); break;
    default: break;  // not a tag letter: the text after it is drawn unchanged
    }
    return true;
}

// A floating picture still beside the last lines is not cut off.
int RenderPass::ContentHeight() const {
    const int belowPen = CLng(canvas_.CurrentY + s_.fontLineHeight);
    return std::max({belowPen, s_.runRect.Bottom, s_.floatBottom});
}

void RenderPass::RestoreCanvas() {
    canvas_.SetFontSize(s_.startFontSize);
    canvas_.SetForeColor(s_.startForeColor);
    canvas_.SetFontName(s_.startFontName);
    canvas_.SetDrawStyle(s_.startDrawStyle);
}

MarkupSurface& RenderPass::TextSurface() {
    if (!part_) return canvas_;
    // Tags change the canvas only, so the strip is brought up to date on each call.
    strip_.SetFont(canvas_.Font());
    strip_.SetForeColor(canvas_.ForeColor());
    strip_.SetDrawStyle(canvas_.DrawStyle());
    return strip_;
}

bool RenderPass::FloatEndDue() const {
    // With floatBottom 100 and a font height of 16, due from Top 84 on.
    return s_.floatBottom != 0 && s_.runRect.Top + s_.fontLineHeight >= s_.floatBottom;
}

// When a new line reaches the bottom of a floating picture, the margins it took
// are given back: the text moves to the column right of a centred picture, or
// continues below the picture.
RenderPass::FloatEnd RenderPass::FloatEndCheck() {
    if (!FloatEndDue()) return FloatEnd::None;
    s_.rightLimit += s_.floatRightWidth;
    s_.leftMargin -= s_.floatLeftIndent;
    if (s_.pictureAlign == 2 && s_.floatRightWidth > 0) {
        // Picture at 150, 100 wide, limit 400: floatRightWidth was 253, so text starts at 400 -
        // 253 + 100 + 6 = 253, three pixels right of the picture.
        s_.floatLeftIndent = s_.rightLimit - s_.floatRightWidth + s_.pictureWidth + 6 - s_.boxLeftIndent;
        s_.leftMargin += s_.floatLeftIndent;
        s_.runRect.Top = s_.floatTop;
        // Zero here with floatBottom kept makes the next check take the final branch below.
        s_.floatRightWidth = 0;
        return FloatEnd::BesideCentredPicture;
    }
    s_.runRect.Top = s_.floatBottom + 3;
    s_.floatLeftIndent = 0;
    s_.floatRightWidth = 0;
    s_.floatBottom = 0;
    return FloatEnd::Ended;
}
