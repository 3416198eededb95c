/*
 * Cuts the stretch between the anchor and the current position out of the prepared mark-up, splits
 * it into tokens and paints them on the canvas one after another. One SelectionWalk lives for a
 * single call and carries the pen, line heights, margins and link state from token to token: the
 * tag is applied first, then the token's text is placed with that new state. Foreground colour and
 * text background are put back at the end, but the canvas font stays as the last tag left it, so
 * the caller has to save and restore it.
 */
#include "helpviewer/SelectionPass.h"

#include "helpviewer/RenderPass.h"
#include "platform/vbcompat.h"

namespace {

constexpr int kWhite = 16777215;

class SelectionWalk {
public:
    SelectionWalk(MarkupSurface& canvas, const SelectionAnchor& anchor);

    void Token(const QString& tag, QString run, bool firstToken);

private:
    void Rule(int v);
    void LayoutRun(QString run, bool link);
    bool Fits(int height) const;
    void Measure(const QString& text, int height);
    void DrawLinesAboveLast(const QString& run, int& processed);

    MarkupSurface& canvas_;
    // Right is the pen between runs: a run starts with Left = Right, and measuring then moves
    // Right to the end of the text. Top is the top of the current line.
    TextRect r_;
    int fontLineHeight_ = 0;
    int lineHeight_ = 0;
    int leftMargin_ = 0;
    // Takes a margin tag's value at once, while leftMargin_ follows after the token's text. With a
    // margin of 10, the tag m+20 makes this 30, yet its own text still wraps to 10 and the next
    // token's to 30.
    int baseLeftMargin_ = 0;
    int hangingIndent_ = 0;
    bool lineHasContent_ = false;
    bool inLink_ = false;
};

SelectionWalk::SelectionWalk(MarkupSurface& canvas, const SelectionAnchor& anchor) : canvas_(canvas) {
    canvas_.SetFont(anchor.Font);
    fontLineHeight_ = lineHeight_ = canvas_.TextHeight();
    r_.Left = r_.Right = anchor.X;
    r_.Top = anchor.Y;
    leftMargin_ = baseLeftMargin_ = anchor.Margin;
    hangingIndent_ = anchor.Indent;
}

void SelectionWalk::Token(const QString& tag, QString run, bool firstToken) {
    const auto n = [&] { return TagNumber(tag, 2); };
    const CanvasFont& font = canvas_.Font();
    bool link = false;
    switch (tag.isEmpty() ? '\0' : tag.at(0).toLatin1()) {
    case 'b': canvas_.SetFontBold(!font.bold); break;
    case 'i': canvas_.SetFontItalic(!font.italic); break;
    case 'u': canvas_.SetFontUnderline(!font.underline); break;
    case 'l':
        r_.Top += lineHeight_;
        r_.Left = r_.Right = leftMargin_;
        hangingIndent_ = 0;
        lineHasContent_ = false;
        lineHeight_ = fontLineHeight_;
        break;
    case 'm':
        if (tag.mid(1, 1) == "+") baseLeftMargin_ = CLng(leftMargin_ + TagNumber(tag, 3));
        else if (tag.mid(1, 1) == "-")
            baseLeftMargin_ = CLng(leftMargin_ + n());
        else
            baseLeftMargin_ = CLng(n());
        hangingIndent_ = 0;
        if (firstToken) r_.Left = r_.Right = baseLeftMargin_;
        break;
    case 'n': hangingIndent_ = CLng(n()); break;
    case 's':
        canvas_.SetFontSize(static_cast<float>(n()));
        fontLineHeight_ = canvas_.TextHeight();
        if (lineHeight_ < fontLineHeight_) lineHeight_ = fontLineHeight_;
        break;
    case 'e': Rule(CLng(n())); break;
    case 'w':  // an opening tag's text takes the link layout; a closing tag's text is drawn as it is
        inLink_ = !inLink_;
        link = inLink_;
        break;
    case 'y': r_.Top = CLng(r_.Top + n()); break;
    case 't': r_.Left = r_.Right = DrawItemMark(canvas_, tag, r_.Left, r_.Top, fontLineHeight_); break;
    default: break;
    }
    if (!run.isEmpty()) LayoutRun(run, link);
    leftMargin_ = baseLeftMargin_;
}

// Rules and item marks are painted in the text colour, without the black cell.
void SelectionWalk::Rule(int v) {
    canvas_.CurrentX = r_.Left;
    canvas_.CurrentY = r_.Top;
    if (v < 2) {
        canvas_.Line(r_.Left, r_.Top, canvas_.Width(), r_.Top);
        r_.Top += 2;
    } else {
        canvas_.Box(r_.Left, r_.Top, canvas_.Width(), r_.Top + v - 1);
        r_.Top += v + 1;
    }
    r_.Left = leftMargin_;
}

void SelectionWalk::Measure(const QString& text, int height) {
    r_.Right = canvas_.Width();
    r_.Bottom = r_.Top + height;
    canvas_.MeasureText(r_, text);
}

bool SelectionWalk::Fits(int height) const { return canvas_.Width() > r_.Right && r_.Bottom == r_.Top + height; }

// The lines that fit above the last line of the measured rectangle.
void SelectionWalk::DrawLinesAboveLast(const QString& run, int& processed) {
    // Works on a copy, so r_ still holds the block for the caller, which has already cut the last
    // line off Bottom. With Top 100, Bottom 132 and a font height of 16, lines are drawn at 100
    // and 116. Counting at least one character per line guarantees progress when nothing fits.
    TextRect line = r_;
    for (; line.Top + fontLineHeight_ <= r_.Bottom && processed < run.size(); line.Top += fontLineHeight_) {
        line.Bottom = line.Top + fontLineHeight_;
        processed += std::max(canvas_.DrawTextLine(line, run.mid(processed)), 1);
    }
}

// The run from the pen, filled word by word and continued on further lines;
// link text ends with the pen at the right edge.
void SelectionWalk::LayoutRun(QString run, bool link) {
    const int fitHeight = link ? lineHeight_ : fontLineHeight_;
    r_.Left = r_.Right;
    Measure(run, fitHeight);
    if (Fits(fitHeight)) {
        canvas_.DrawText(r_, run);
        lineHasContent_ = true;
        return;
    }
    QString lineFit;
    int p = 0;
    while (p < run.size() && run[p] == ' ') ++p;
    // Each blank offers the text before it as a candidate: for "one two three" these are "one" and
    // "one two", and the last one that fits is kept. The whole run has already failed, so it is
    // not tried again.
    for (p = run.indexOf(' ', p); p >= 0; p = run.indexOf(' ', p + 1)) {
        Measure(run.left(p), lineHeight_);
        if (!Fits(lineHeight_)) break;
        lineFit = run.left(p);
    }
    if (!lineFit.isEmpty()) {
        if (link) Measure(lineFit, lineHeight_);
        canvas_.DrawText(r_, lineFit);
        lineHasContent_ = false;
        r_.Top += lineHeight_;
        r_.Left = leftMargin_ + hangingIndent_;
        run = WithoutLeadingBlanks(run.mid(lineFit.size()));
        if (run.isEmpty()) return;
    }
    // After a wrapped part Top has already moved and the flag is false, so the step down here is
    // for a run of which nothing fitted behind earlier text.
    if (lineHasContent_) r_.Top += lineHeight_;
    else
        lineHasContent_ = true;
    r_.Left = leftMargin_ + hangingIndent_;
    Measure(run, fontLineHeight_);
    if (r_.Top == r_.Bottom - fontLineHeight_) {
        canvas_.DrawText(r_, run);
        return;
    }
    // The last line is drawn on its own, because the next run starts at Right, which must be the
    // end of this line and not of the block.
    r_.Bottom -= fontLineHeight_;
    int processed = 0;
    DrawLinesAboveLast(run, processed);
    r_.Left = leftMargin_ + hangingIndent_;
    r_.Top = r_.Bottom;
    const QString rest = run.mid(processed);
    Measure(rest, link ? lineHeight_ : fontLineHeight_);
    if (link) r_.Right = canvas_.Width();
    canvas_.DrawText(r_, rest);
}

}  // namespace

void DrawSelection(MarkupSurface& canvas, TokenStacks& tokens, const QString& text, int formatMethod,
                   const SelectionAnchor& anchor, int currentPos) {
    const QString prepared = PrepareMarkup(text, formatMethod);
    QString stretch;
    if (currentPos == 0) {
        stretch = prepared.mid(anchor.Pos - 1);
    } else {
        // The character at the current position stays out: anchor 5 and position 9 give the four
        // characters 5 to 8.
        int n = currentPos - anchor.Pos;
        // The second bracket of an escaped pair keeps the pair whole.
        if (currentPos > 1 && prepared.mid(currentPos - 2, 2) == QStringLiteral("[[")) ++n;
        if (n <= 0) return;
        stretch = prepared.mid(anchor.Pos - 1, n);
    }
    tokens.TokenizeMarkup(stretch, formatMethod);
    const int startForeColor = canvas.ForeColor();
    canvas.SetTextBackground(0, true);
    canvas.SetForeColor(kWhite);
    SelectionWalk walk(canvas, anchor);
    const int count = tokens.Count();
    for (int i = 1; i <= count; ++i) {
        const MarkupToken token = tokens.Token(i);
        Guarded([&] {
            walk.Token(token.tag, UnescapeRun(stretch.mid(token.start - 1, token.length), formatMethod), i == 1);
        });
    }
    tokens.Clear();
    canvas.SetForeColor(startForeColor);
    // The full render draws its text on a transparent background.
    canvas.SetTextBackground(canvas.BackColor(), false);
}
