/*
 * Finds the character under a point by laying the mark-up out again and testing pieces of text
 * against the point as they are placed. Run takes the tokens in text order: Tag applies a token's
 * tag to the font, margins and position, then LayoutRun splits the token's run into pieces for
 * TestPiece. r_ carries the position along, its Right being where the next run starts. The first
 * hit overwrites the point in the arguments and sets resolved_, which ends the walk.
 */
#include "helpviewer/HitTestPass.h"

#include "helpviewer/RenderPass.h"
#include "platform/vbcompat.h"

namespace {

class HitTestWalk {
public:
    HitTestWalk(MarkupSurface& canvas, const HitTestArgs& args) : canvas_(canvas), a_(args) {}

    void Run(TokenStacks& tokens, const QString& text, int formatMethod);

private:
    void Tag(const QString& tag, int tokenIndex);
    void LineBreak();
    void LayoutRun(QString run, bool link);
    bool FitsOneLine(const QString& text);
    void LineByLine(QString run, bool link);
    void TestPiece(const QString& piece);
    void ResolveAtLineStart(int position);
    void ResolveByCharacter(const QString& piece);

    MarkupSurface& canvas_;
    // The struct holds references, so writes through this const reference still reach the caller's
    // variables.
    const HitTestArgs& a_;
    TextRect r_;
    // The margin for the tokens to come: Run copies it to a_.Margin only after the token's own run
    // is laid out.
    int baseLeftMargin_ = 0;
    int fontLineHeight_ = 0;
    // Grows when an s tag picks a taller font and falls back to fontLineHeight_ only at a line
    // break tag.
    int lineHeight_ = 0;
    bool lineHasContent_ = false;
    // Set when the point is level with a piece but right of its end. A later piece on that line
    // may still hold it; otherwise the next lower line claims it. If the text ends first, there is
    // no hit.
    bool pointPastPiece_ = false;
    bool inLink_ = false;
    int tokenStart_ = 1;
    // Characters of the run before the current piece, counted after the escapes are undone.
    int pieceOffset_ = 0;
    bool resolved_ = false;
};

void HitTestWalk::Run(TokenStacks& tokens, const QString& text, int formatMethod) {
    const QString prepared = PrepareMarkup(text, formatMethod);
    tokens.TokenizeMarkup(prepared, formatMethod);
    canvas_.SetFontBold(false);
    canvas_.SetFontItalic(false);
    canvas_.SetFontUnderline(false);
    const float startFontSize = canvas_.Font().size;
    fontLineHeight_ = lineHeight_ = canvas_.TextHeight();
    const int tokenCount = tokens.Count();
    for (int i = 1; i <= tokenCount && !resolved_; ++i) {
        const MarkupToken token = tokens.Token(i);
        tokenStart_ = token.start;
        pieceOffset_ = 0;
        const QString run = UnescapeRun(prepared.mid(token.start - 1, token.length), formatMethod);
        Guarded([&] {
            // The tag goes first because w toggles inLink_: an opening tag turns it on for its own
            // run, a closing one turns it off.
            Tag(token.tag, i);
            if (!resolved_ && !run.isEmpty()) LayoutRun(run, token.tag.startsWith('w') && inLink_);
        });
        a_.Margin = baseLeftMargin_;
    }
    tokens.Clear();
    if (!resolved_) canvas_.SetFontSize(startFontSize);
}

void HitTestWalk::Tag(const QString& tag, int tokenIndex) {
    if (tag.isEmpty()) return;
    const auto n = [&] { return CLng(TagNumber(tag, 2)); };
    const CanvasFont& font = canvas_.Font();
    switch (tag.at(0).toLatin1()) {
    case 'b': canvas_.SetFontBold(!font.bold); break;
    case 'i': canvas_.SetFontItalic(!font.italic); break;
    case 'u': canvas_.SetFontUnderline(!font.underline); break;
    case 'l': LineBreak(); break;
    case 'm':
        // The plus is skipped but the minus is read as part of the number, so both branches add:
        // from a margin of 20, m+5 gives 25 and m-5 gives 15.
        if (tag.mid(1, 1) == "+") baseLeftMargin_ = CLng(a_.Margin + TagNumber(tag, 3));
        else if (tag.mid(1, 1) == "-")
            baseLeftMargin_ = CLng(a_.Margin + TagNumber(tag, 2));
        else
            baseLeftMargin_ = n();
        a_.Hanging = 0;
        if (tokenIndex == 1) r_.Left = r_.Right = baseLeftMargin_;
        break;
    case 'n': a_.Hanging = n(); break;
    case 's':
        canvas_.SetFontSize(static_cast<float>(TagNumber(tag, 2)));
        fontLineHeight_ = canvas_.TextHeight();
        if (lineHeight_ < fontLineHeight_) lineHeight_ = fontLineHeight_;
        break;
    case 'e': {
        const int v = n();
        r_.Top += v < 2 ? 2 : v + 1;
        r_.Left = a_.Margin;
        break;
    }
    case 'w': inLink_ = !inLink_; break;
    case 'y': r_.Top += n(); break;
    case 't':
        // A t2 tag scales with the font: a line height of 15 gives 12 + 3 = 15 pixels, where other
        // t tags give 13.
        r_.Left += tag.mid(1, 1) == "2" ? 12 + CLng(fontLineHeight_ / 5.0) : 13;
        r_.Right = r_.Left;
        lineHasContent_ = true;
        break;
    default: break;
    }
}

// The band of the new line decides a point left of the line's start, or right of
// the end of the line above.
void HitTestWalk::LineBreak() {
    // lineHeight_ is reset only at the end, so the band tested here still has the height of the
    // line above.
    r_.Top += lineHeight_;
    r_.Left = r_.Right = a_.Margin;
    if (r_.Top <= a_.Y && a_.Y <= r_.Top + lineHeight_) {
        if (a_.X <= r_.Left) ResolveAtLineStart(tokenStart_);
        else
            pointPastPiece_ = true;
    } else if (a_.Y < r_.Top && pointPastPiece_) {
        ResolveAtLineStart(tokenStart_);
    }
    a_.Hanging = 0;
    lineHasContent_ = false;
    lineHeight_ = fontLineHeight_;
}

// Leaves the measured box of the text in r_, which the tests then rely on. The comparison is
// strict: on a canvas 200 wide, text starting at 150 fits with 49 pixels but not with 50.
bool HitTestWalk::FitsOneLine(const QString& text) {
    r_.Right = canvas_.Width();
    r_.Bottom = r_.Top + fontLineHeight_;
    canvas_.MeasureText(r_, text);
    return canvas_.Width() > r_.Right && r_.Bottom == r_.Top + fontLineHeight_;
}

// Lays the run out as the render pass does in simpler form and tests every
// piece; link text is laid out but never tested.
void HitTestWalk::LayoutRun(QString run, bool link) {
    const auto test = [&](const QString& piece) {
        if (!link) TestPiece(piece);
    };
    r_.Left = r_.Right;
    if (FitsOneLine(run)) {
        test(run);
        lineHasContent_ = true;
        return;
    }
    // Leading blanks are passed over so that the run is not split before its first word.
    int q = 0;
    while (q < run.size() && run[q] == ' ') ++q;
    int kept = -1;
    for (; q < run.size(); ++q) {
        if (run[q] != ' ') continue;
        if (!FitsOneLine(run.left(q))) break;
        kept = q;
    }
    if (kept >= 0) {
        // The last trial may have been a longer part that did not fit, so the kept part is
        // measured again to put its own box back into r_.
        FitsOneLine(run.left(kept));
        test(run.left(kept));
        if (resolved_) return;
        pieceOffset_ = kept;
        // The move to the next line happens here; clearing the flag keeps the check further down
        // from moving a second time.
        lineHasContent_ = false;
        r_.Top += lineHeight_;
        r_.Left = a_.Margin + a_.Hanging;
        run = WithoutLeadingBlanks(run.mid(kept));
        if (run.isEmpty()) return;
    }
    // Nothing of the run fitted beside what is already on this line, so it starts on the next one.
    // An empty line is used as it is.
    if (lineHasContent_) r_.Top += lineHeight_;
    lineHasContent_ = true;
    r_.Left = a_.Margin + a_.Hanging;
    r_.Right = canvas_.Width();
    canvas_.MeasureText(r_, run);
    if (r_.Bottom - fontLineHeight_ == r_.Top) {
        test(run);
        return;
    }
    LineByLine(run, link);
}

// The remainder line by line, as the render pass draws it; the walk goes on
// from the end of the last line.
void HitTestWalk::LineByLine(QString run, bool link) {
    // MeasureText has just shrunk Right, so this is the width of the widest wrapped line, not the
    // room up to the canvas edge.
    const int width = r_.Right - r_.Left;
    const int lineTop = r_.Top;
    for (int top = lineTop; !run.isEmpty() && !resolved_; top += fontLineHeight_) {
        // At least one character is taken each time, so the loop always ends.
        const int consumed = std::max(canvas_.FirstLineLength(width, run), 1);
        const QString piece = run.left(consumed);
        r_.Left = a_.Margin + a_.Hanging;
        r_.Top = top;
        r_.Right = canvas_.Width();
        r_.Bottom = top + fontLineHeight_;
        canvas_.MeasureText(r_, piece);
        r_.Bottom = top + fontLineHeight_;
        if (!link) TestPiece(piece);
        pieceOffset_ += consumed;
        run = run.mid(consumed);
    }
}

// Both edges of the band count as inside. A point above this piece with pointPastPiece_ set lay
// beyond the end of an earlier line, so it goes to the start of this piece.
void HitTestWalk::TestPiece(const QString& piece) {
    if (r_.Top <= a_.Y && a_.Y <= r_.Bottom) {
        if (a_.X <= r_.Left) {
            ResolveAtLineStart(tokenStart_ + pieceOffset_);
        } else if (a_.X <= r_.Right) {
            pointPastPiece_ = false;
            ResolveByCharacter(piece);
        } else {
            pointPastPiece_ = true;
        }
    } else if (a_.Y < r_.Top && pointPastPiece_) {
        ResolveAtLineStart(tokenStart_ + pieceOffset_);
    }
}

// Overwrites the point being searched for, so no piece may be tested after this.
void HitTestWalk::ResolveAtLineStart(int position) {
    a_.X = a_.Margin;
    a_.Y = r_.Top;
    a_.CharPos = position;
    a_.HitFont = canvas_.Font();
    resolved_ = true;
}

// The character whose cell holds the point; the caret stands before it. Each
// bracket before it stands for two characters of the mark-up.
void HitTestWalk::ResolveByCharacter(const QString& piece) {
    // Measures ever longer beginnings of the piece until one ends right of the point. With 8-pixel
    // characters from 10 and the point at 27, the ends 18 and 26 are passed and 34 is not: i is 3
    // and the caret goes to 26, before the third character.
    const int left = r_.Left;
    int i = 1;
    while (a_.X >= left + canvas_.TextWidth(piece.left(i)) && i < piece.size()) ++i;
    const QString before = piece.left(i - 1);
    a_.X = left + canvas_.TextWidth(before);
    a_.Y = r_.Top;
    a_.CharPos = tokenStart_ + pieceOffset_ + (i - 1) + int(before.count('[') + before.count(']'));
    a_.HitFont = canvas_.Font();
    resolved_ = true;
}

}  // namespace

// Each call needs a new walk, since Run does not reset resolved_ or the layout state.
void LocateTextAtXY(MarkupSurface& canvas, TokenStacks& tokens, const QString& text, int formatMethod,
                    const HitTestArgs& args) {
    HitTestWalk(canvas, args).Run(tokens, text, formatMethod);
}
