#pragma once
// One full render of the viewer's mark-up: walks the tokens first to last,
// lets each tag change the layout state or draw, and lays out and draws each
// run of text on the canvas surface. The layout state is one record that the
// tag handlers and the text output share.

#include "helpviewer/MarkupSurface.h"
#include "helpviewer/MarkupTokenizer.h"

#include <array>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

// Runs one step of a pass; an error in it sounds the beep and is shown in a
// message box, and the pass goes on with its next step.
void Guarded(const std::function<void()>& step);

QString WithoutLeadingBlanks(const QString& text);

// The item mark of a "t" tag at the start of a line: a round dot, or with "t2" a
// small square, in the surface's colour. Returns the x where the item's text begins.
int DrawItemMark(MarkupSurface& surface, const QString& tagText, int left, int top, int fontLineHeight);

// A link of the text: the canvas areas its text covers, in the order drawn, and
// what it opens (its text).
struct LinkRecord {
    std::array<TextRect, 7> Rects{};
    QString Target;
};

struct LayoutState {
    TextRect runRect;  // Right is the pen; Top the top of the current run
    int tokenIndex = 1;
    int tokenCount = 0;
    QString tagText;
    QString tagLetter;
    QString runText;
    QString lastTagLetter;  // first letter of the last tag since the last text run
    int leftMargin = 0;     // baseLeftMargin + boxLeftIndent + floatLeftIndent
    int baseLeftMargin = 0;
    int hangingIndent = 0;
    int rightLimit = 0;
    int fontLineHeight = 0;
    int lineHeight = 0;      // tallest font on the current line
    int prevLineHeight = 0;  // lineHeight before the latest font change
    struct {
        int tmAscent = 0;
    } textMetrics;            // of the current font
    int lineAscent = 0;       // the line's baseline lies this far below its top
    int priorLineAscent = 0;  // non-zero: the drawn part of the line still sits on this baseline
    bool lineHasContent = false;
    float lineSpacing = 1.0f;
    int extraSpaceA = 0;
    int extraSpaceB = 0;
    int partAlign = 0;      // 0 left, 1 right, 2 centred
    bool inLink = false;    // between an opening and a closing "w"
    int linkRectCount = 0;  // rectangles recorded for the current link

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
    int boxShadow = 0;  // shadow line thickness + 1, or 0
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
    // strip: the off-screen surface, as wide as the canvas, on which right-aligned
    // and centred lines are drawn before they are copied into place.
    RenderPass(MarkupSurface& canvas, MarkupSurface& strip, const TokenStacks& tokens, RenderInputs inputs);

    // Lays out and draws every token on the cleared canvas; returns the height the
    // content needs. Font, colour and line style are the canvas's own again afterwards.
    int Run();

    const LayoutState& State() const { return s_; }
    // Entry 0 is never a link; link i is the i-th link of the text.
    const std::vector<LinkRecord>& LinkTable() const { return linkTable_; }

private:
    enum class FloatEnd { None, BesideCentredPicture, Ended };

    // The state of a right-aligned or centred part that the render pass does not share.
    struct PartState {
        int segmentStartX = 0;    // first column of the line piece drawn on the strip
        int segmentTop = 0;       // first row of the band the next copy takes
        int segmentRight = 0;     // right end of the visible piece; 0: the pen
        int linkPieceOnLine = 0;  // number of the newest link rectangle since the piece began
        bool ended = false;       // [lgl] was read
    };

    void Prepare();
    void WalkToken();
    // Acts on the current tag; false when the handler has dealt with the token's text itself.
    bool DispatchTag();
    int ContentHeight() const;
    void RestoreCanvas();

    // Character and paragraph tags.
    void ToggleStyle(char letter);
    bool LineTag();
    void LineBreak();
    void AlignTag();
    void MarginTag();
    void FontSizeTag();
    void FontFaceTag();
    void AfterFontChange();
    void RuleTag();
    void ItemMarkTag();
    bool FloatEndDue() const;
    FloatEnd FloatEndCheck();
    // The surface text is drawn on: the strip inside an aligned part, with the
    // canvas's font, colour and line style.
    MarkupSurface& TextSurface();

    // Links.
    void LinkTag();
    void RecordLinkRect();

    // Pictures.
    void PictureTag();
    void EndFloat();
    void PlacePicture();
    void DrawPicture(const QString& source, int& pictureHeight, bool relative);
    void PictureInText(int pictureTop, int pictureHeight);
    void FloatingPicture(int pictureTop, int pictureHeight);
    void GrowBoxTo(int bottom);

    // Right-aligned and centred parts.
    void RenderMarkupPart();
    void PartLineTag();
    void CopyAlignedLine();
    void StartSegment(int x, int y);
    void PieceDrawn(const QString& piece);

    // Text runs; link text records its rectangles on the way.
    void LineSpacingTag();
    void OutputRun(bool link);
    bool FitsOnLine(const QString& text);
    enum class Wrap { Continue, Restart, Done };
    Wrap WrapFittingPrefix(bool link);
    bool RestFitsOnOneLine(bool link);
    bool DrawLineByLine(bool link);
    void RestartAfterFloatEnd(FloatEnd end, bool wrapped);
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
    MarkupSurface& strip_;
    const TokenStacks& tokens_;
    RenderInputs in_;
    LayoutState s_;
    std::vector<LinkRecord> linkTable_{1};
    std::optional<PartState> part_;
};
