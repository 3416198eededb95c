#pragma once
// One full render of the viewer's mark-up: walks the tokens first to last,
// lets each tag change the layout state or draw, and lays out and draws each
// run of text on the canvas surface. The layout state is one record that the
// tag handlers and the text output share.

#include "helpviewer/MarkupSurface.h"
#include "helpviewer/MarkupTokenizer.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class VbError;

struct LayoutState {
    TextRect runRect;            // Right is the pen; Top the top of the current run
    int tokenIndex = 1;
    int tokenCount = 0;
    QString tagText;
    QString tagLetter;
    QString runText;
    QString lastTagLetter;       // first letter of the last tag since the last text run
    int leftMargin = 0;          // baseLeftMargin + boxLeftIndent + floatLeftIndent
    int baseLeftMargin = 0;
    int hangingIndent = 0;
    int rightLimit = 0;
    int fontLineHeight = 0;
    int lineHeight = 0;          // tallest font on the current line
    int prevLineHeight = 0;      // lineHeight before the latest font change
    struct {
        int tmAscent = 0;
    } textMetrics;               // of the current font
    int lineAscent = 0;          // the line's baseline lies this far below its top
    int priorLineAscent = 0;     // non-zero: the drawn part of the line still sits on this baseline
    bool lineHasContent = false;
    float lineSpacing = 1.0f;
    int extraSpaceA = 0;
    int extraSpaceB = 0;
    int partAlign = 0;           // 0 left, 1 right, 2 centred

    // A floating picture that text flows beside.
    int floatBottom = 0;
    int floatTop = 0;
    int floatLeftIndent = 0;
    int floatRightWidth = 0;
    int pictureAlign = 0;
    int pictureWidth = 0;
    bool pictureAuto = false;

    // Framed boxes and their columns.
    int boxLeftIndent = 0;
    int boxColumnCount = 0;
    std::vector<int> columnEdges;    // 0: left edge of the box; k: right edge of column k
    std::vector<bool> columnFramed;  // k: column k gets a frame
    int boxTop = 0;
    int boxHeight = 0;
    int boxInsetX = 2;
    int boxInsetY = 2;
    int boxBorder = 1;
    int boxShadow = 0;               // shadow line thickness + 1, or 0
    std::optional<double> boxColor;
    int savedForeColor = 0;
    bool boxJustClosed = false;
    float percentSum = 0.0f;
    int yMark = 0;
    int yMark2 = 0;

    float startFontSize = 0.0f;
    int startForeColor = 0;
    QString startFontName;
    int startDrawStyle = 0;
};

struct RenderInputs {
    QString preparedText;
    int formatMethod = 0;
    bool enabled = true;
    int grayTextColor = 0x808080;  // text colour of a disabled viewer
    QStringList fonts;             // faces the "f" tag selects, from 1
};

class RenderPass {
public:
    RenderPass(MarkupSurface& canvas, const TokenStacks& tokens, RenderInputs inputs);

    // Lays out and draws every token on the cleared canvas; returns the height the
    // content needs. Font, colour and line style are the canvas's own again afterwards.
    int Run();

    const LayoutState& State() const { return s_; }

private:
    enum class FloatEnd { None, BesideCentredPicture, Ended };

    void Prepare();
    void WalkToken();
    // Acts on the current tag; false when the handler has dealt with the token's text itself.
    bool DispatchTag();
    int ContentHeight() const;
    void RestoreCanvas();
    static void ReportError(const VbError& error);
    template <typename Step> void Guarded(Step step);

    // Character and paragraph tags.
    void ToggleStyle(char letter);
    void LineTag();
    void LineBreak();
    void AlignTag();
    void MarginTag();
    void FontSizeTag();
    void FontFaceTag();
    void AfterFontChange();
    void RuleTag();
    void ItemMarkTag();
    FloatEnd FloatEndCheck();

    // Text runs.
    void LineSpacingTag();
    void OutputRun();
    bool FitsOnLine(const QString& text);
    enum class Wrap { Continue, Restart, Done };
    Wrap WrapFittingPrefix();
    bool RestFitsOnOneLine();
    bool DrawLineByLine();
    void ResetLineMetrics();
    int LineTop() const;
    void ShiftLineToBaseline();

    // Boxes, columns and vertical marks.
    void BoxTag();
    void AddColumn(double n, bool fixedWidth, bool framed);
    void SnapToRightEdge(int& edge) const;
    void CloseBox();
    void DrawBoxFrame();
    void DrawFramePart(int thickness, QPoint start, QPoint thickEnd, QPoint thinEnd);
    void DrawTopFramePart(int thickness, QPoint start, QPoint brokenStart, QPoint thickEnd, QPoint thinEnd);
    void MarkTag();

    double N() const { return TagNumber(s_.tagText, 2); }

    MarkupSurface& canvas_;
    const TokenStacks& tokens_;
    RenderInputs in_;
    LayoutState s_;
};
