#pragma once
// The formatted-text viewer: a read-only control that shows a text in the
// program's mark-up on a canvas scrolled by a vertical scroll bar. Its host calls
// ReadProperties once after creating it (an empty bag gives the defaults); until
// then it draws nothing.

#include "helpviewer/CanvasImage.h"
#include "helpviewer/MarkupTokenizer.h"
#include "helpviewer/RenderPass.h"

#include <optional>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class PropertyBag;
class QAction;
class QFrame;
class QMenu;
class QScrollBar;

// The canvas: shows the image drawn on it; as wide as the viewer's text area
// and as tall as the content.
class CanvasPicture : public QWidget {
    Q_OBJECT

public:
    explicit CanvasPicture(QWidget* parent = nullptr);
    CanvasImage& Surface() { return surface_; }
    const CanvasImage& Surface() const { return surface_; }

    QPixmap MouseIcon;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CanvasImage surface_;
};

class TextFormat : public QWidget {
    Q_OBJECT

public:
    explicit TextFormat(QWidget* parent = nullptr);

    // Places and sizes the viewer and lays it out at once, also while it is hidden
    // (Qt holds back the resize events of hidden widgets).
    void Move(int Left, int Top, int Width, int Height);

    // The canvas, drawn: a render left waiting by DrawFirstWhenShown is done first.
    CanvasPicture* PictureBox();
    int BackColor() const;
    void SetBackColor(int color);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on);
    bool EnableSelectText() const { return enableSelectText_; }
    void SetEnableSelectText(bool on) { enableSelectText_ = on; }
    QStringList& Fonts();
    int RightMargin() const { return rightMargin_; }
    void SetRightMargin(int margin);
    int PrintAreaTM() const { return printAreaTM_; }
    void SetPrintAreaTM(int side);
    QPixmap PointerForLink() const { return Picture1->MouseIcon; }
    void SetPointerForLink(const QPixmap& picture) { Picture1->MouseIcon = picture; }
    int FormatMethod() const { return formatMethod_; }
    void SetFormatMethod(int method);
    int BorderStyle() const { return borderStyle_; }
    // Raises overflow for a value outside the 16-bit range.
    void SetBorderStyle(int style);
    QString Text() const { return text_; }
    void SetText(const QString& text);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on);
    bool MenuCopyVisible() const;
    void SetMenuCopyVisible(bool on);
    bool MenuCopyFormatedVisible() const;
    void SetMenuCopyFormatedVisible(bool on);
    // Renders once whatever AutoRedraw is.
    void Refresh();
    // The character under the point X, Y of the canvas: on a hit CharPos is its
    // 1-based position in the text with its line ends as line-break tags, X and Y
    // the caret's point and HitFont the font in force; Margin and Hanging are the
    // left margin and hanging indent to start from and come back as the walk left them.
    void LocateTextAtXY(int& CharPos, int& X, int& Y, std::optional<CanvasFont>& HitFont, int& Margin, int& Hanging);

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Height the canvas may be drawn down to: it keeps the area PrintAreaTM squared.
    int CanvasHeight() const { return canvasHeight_; }

    void RenderMarkup();
    // For a viewer that may stay hidden for long: until its first render is drawn,
    // renders asked for while it is hidden wait for it to be shown (or for its canvas
    // to be read) and only the last one is drawn, as it would have been drawn then.
    void DrawFirstWhenShown() { drawFirstWhenShown_ = true; }
    void UserControl_Resize();
    void VScroll1_Change();

    // The link (index into the last render's link table) whose rectangle holds the point, or 0.
    int GetLinkAtXY(float X, float Y) const;

    // The canvas's mouse and key handlers; buttons 1 left, 2 right, 4 middle,
    // keys as their virtual-key codes (38 up, 40 down, 33 page up, 34 page down, 36 home, 35 end).
    void Picture1_MouseDown(short Button, short Shift, float X, float Y);
    void Picture1_MouseMove(short Button, short Shift, float X, float Y);
    void Picture1_MouseUp(short Button, short Shift, float X, float Y);
    void Picture1_KeyDown(int KeyCode, short Shift);
    // The pop-up menus' commands: the whole text as plain text, as mark-up, and the last right-clicked link.
    void mnuCopy_Click();
    void mnuCopyFormated_Click();
    void mnuCopyLink_Click();

signals:
    // The canvas's mouse events, in canvas pixels, raised before the viewer acts on them.
    void MouseDown(short& Button, short& Shift, float& x, float& Y);
    void MouseMove(short& Button, short& Shift, float& x, float& Y);
    void MouseUp(short& Button, short& Shift, float& x, float& Y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UserControl_Initialize();
    void RecomputeCanvasHeight();
    void PlaceInFrame(QWidget* widget, int left, int top, int width, int height);
    void SetUpScrollBar(int contentHeight, int smallStep);
    void Draw(bool enabled);
    void DrawWaitingRender();
    int GrayTextColor() const;
    void SetLinkPointer(float X, float Y);
    void ShowPopup(QMenu* menu);
    void DrawSelection(int anchorX, int anchorY, int anchorPos, int currentPos, const CanvasFont& anchorFont,
                       int anchorMargin, int anchorIndent);

    QFrame* Picture2;
    CanvasPicture* Picture1;
    QScrollBar* VScroll1;
    CanvasImage picTemp;  // off-screen strip, as wide and tall as the canvas
    QMenu* mnuHidden;
    QAction* mnuCopy;
    QAction* mnuCopyFormated;
    QMenu* mnuHiddenLink;
    QAction* mnuCopyLink;

    std::vector<LinkRecord> LinkTable{1};  // the links drawn by the last render

    // Selection anchor: the caret point of the last left-button press and what was in force there.
    int SelAnchorX = 0;
    int SelAnchorY = 0;
    std::optional<CanvasFont> SelAnchorFont;  // none until a press has hit text
    bool SelAnchorBold = false;
    bool SelAnchorItalic = false;
    bool SelAnchorUnderline = false;
    float SelAnchorSize = 0.0f;
    int SelAnchorMargin = 0;
    int SelAnchorIndent = 0;
    int SelAnchorPos = 0;

    QString text_;
    TokenStacks tokens_;
    int formatMethod_ = 0;
    bool enableSelectText_ = false;
    int canvasHeight_ = 0;
    int rightMargin_ = 0;
    bool autoRedraw_ = false;
    bool drawFirstWhenShown_ = false;
    // The render waiting for the viewer to show, with the enabled state it was asked in.
    std::optional<bool> waitingRender_;
    int printAreaTM_ = 0;
    int borderStyle_ = 1;
    QStringList fonts_;
};
