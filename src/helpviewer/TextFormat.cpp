/*
 * Renders marked-up text into an image, shows it in a scrolling frame and answers keys, mouse and
 * copy menus on it. Changes of text, size or enabled state go through RenderMarkup, which draws,
 * parks the request in waitingRender_ or drops it; Draw then tokenizes, runs the render pass and
 * fits the image and scroll bar to the content. Mouse handling relies on the LinkTable of the last
 * render and on the SelAnchor fields of the last press. Methods such as SetBackColor and the mouse
 * handlers call DrawWaitingRender first, so that a parked render comes before them.
 */
#include "helpviewer/TextFormat.h"

#include "helpviewer/HitTestPass.h"
#include "helpviewer/RenderPass.h"
#include "helpviewer/SelectionPass.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/vbcompat.h"
#include "services/DefaultHandler.h"
#include "services/PropertyBag.h"

#include <algorithm>
#include <climits>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

// Both edges together: the frame line is half of this, 2 pixels, on each side.
constexpr int kBorderAllowance = 4;

void PutOnClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace

CanvasPicture::CanvasPicture(QWidget* parent) : QWidget(parent) { surface_.SetFont({QStringLiteral("Arial"), 8.0f}); }

void CanvasPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ControlColor(surface_.ClearColor()));
    painter.drawImage(0, 0, surface_.Image());
}

TextFormat::TextFormat(QWidget* parent) : QWidget(parent) {
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Picture1 = new CanvasPicture(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button held would not arrive and the pointer could not
    // change over a link.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    setFocusProxy(Picture1);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture2);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    mnuHidden = new QMenu(QStringLiteral("Hidden"), this);
    mnuHidden->setObjectName(QStringLiteral("mnuHidden"));
    mnuCopy = mnuHidden->addAction(QStringLiteral("Copy"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuCopyFormated = mnuHidden->addAction(QStringLiteral("Copy Formated"));
    mnuCopyFormated->setObjectName(QStringLiteral("mnuCopyFormated"));
    mnuHiddenLink = new QMenu(QStringLiteral("HiddenLink"), this);
    mnuHiddenLink->setObjectName(QStringLiteral("mnuHiddenLink"));
    mnuCopyLink = mnuHiddenLink->addAction(QStringLiteral("Copy link"));
    mnuCopyLink->setObjectName(QStringLiteral("mnuCopyLink"));
    connect(mnuCopy, &QAction::triggered, this, [this] { mnuCopy_Click(); });
    connect(mnuCopyFormated, &QAction::triggered, this, [this] { mnuCopyFormated_Click(); });
    connect(mnuCopyLink, &QAction::triggered, this, [this] { mnuCopyLink_Click(); });

    // Comes after the widgets are made, because setting the border style lays out frame, canvas
    // and scroll bar, and that layout reads the bar width set by UserControl_Initialize.
    UserControl_Initialize();
    SetBorderStyle(1);
    SetBackColor(0xFFFFFF);
}

void TextFormat::UserControl_Initialize() {
    VScroll1->resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), VScroll1->height());
    Picture2->move(0, 0);
    VScroll1->move(VScroll1->x(), 0);
    // A starting height for as long as the canvas has no width to compute one from.
    canvasHeight_ = 5000;
}

int TextFormat::BackColor() const { return Picture1->Surface().BackColor(); }

void TextFormat::SetBackColor(int color) {
    DrawWaitingRender();
    Picture1->Surface().SetBackColor(color);
    picTemp.SetBackColor(color);
    QPalette palette = Picture2->palette();
    palette.setColor(QPalette::Window, ControlColor(color));
    Picture2->setPalette(palette);
}

void TextFormat::SetAutoRedraw(bool on) {
    DrawWaitingRender();
    autoRedraw_ = on;
    if (on) RenderMarkup();
}

void TextFormat::SetRightMargin(int margin) {
    rightMargin_ = margin;
    UserControl_Resize();
}

void TextFormat::SetPrintAreaTM(int side) {
    DrawWaitingRender();
    printAreaTM_ = side;
    RecomputeCanvasHeight();
}

void TextFormat::SetBorderStyle(int style) {
    borderStyle_ = CInt(style);
    Picture2->setFrameStyle(borderStyle_ == 0 ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
    Picture2->setLineWidth(kBorderAllowance / 2);
    UserControl_Resize();
}

void TextFormat::SetText(const QString& text) {
    // No waiting render is drawn first: it reads text_ when it runs, so several texts set before
    // the first show cost one drawing.
    text_ = text;
    RenderMarkup();
}

void TextFormat::SetEnabled(bool on) {
    setEnabled(on);
    // The bar is enabled before the render because Draw has the last word: it disables the bar
    // again when the content fits or the viewer is disabled.
    VScroll1->setEnabled(on);
    RenderMarkup();
}

bool TextFormat::MenuCopyVisible() const { return mnuCopy->isVisible(); }
void TextFormat::SetMenuCopyVisible(bool on) { mnuCopy->setVisible(on); }
bool TextFormat::MenuCopyFormatedVisible() const { return mnuCopyFormated->isVisible(); }
void TextFormat::SetMenuCopyFormatedVisible(bool on) { mnuCopyFormated->setVisible(on); }

// Goes past the checks in RenderMarkup, so it draws at once even with autoRedraw_ off or while the
// viewer is hidden, and it uses up a waiting render.
void TextFormat::Refresh() { Draw(Enabled()); }

CanvasPicture* TextFormat::PictureBox() {
    DrawWaitingRender();
    return Picture1;
}

// Fonts and the format method change the next render: one still waiting is drawn
// with the ones it was asked with.
QStringList& TextFormat::Fonts() {
    DrawWaitingRender();
    return fonts_;
}

void TextFormat::SetFormatMethod(int method) {
    DrawWaitingRender();
    formatMethod_ = method;
}

// The order matters: the intermediate layouts run while AutoRedraw is still
// False, so the text is drawn once, when it is read.
void TextFormat::ReadProperties(const PropertyBag& bag) {
    mnuCopyFormated->setVisible(bag.ReadProperty(QStringLiteral("MenuCopyFormatedVisible"), true).toBool());
    mnuCopy->setVisible(bag.ReadProperty(QStringLiteral("MenuCopyVisible"), true).toBool());
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    SetBorderStyle(bag.ReadProperty(QStringLiteral("BorderStyle"), 1).toInt());
    SetFormatMethod(bag.ReadProperty(QStringLiteral("FormatMethod"), 0).toInt());
    // Set without the setter, and before SetRightMargin, whose layout recomputes the canvas height
    // from it.
    printAreaTM_ = bag.ReadProperty(QStringLiteral("PrintAreaTM"), 5000).toInt();
    SetPointerForLink(bag.ReadProperty(QStringLiteral("PointerForLink"), QPixmap()).value<QPixmap>());
    SetRightMargin(bag.ReadProperty(QStringLiteral("RightMargin"), 0).toInt());
    DrawWaitingRender();
    autoRedraw_ = bag.ReadProperty(QStringLiteral("AutoRedraw"), true).toBool();
    SetBackColor(bag.ReadProperty(QStringLiteral("BackColor"), BackColor()).toInt());
    SetText(bag.ReadProperty(QStringLiteral("Text"), QString()).toString());
    SetEnableSelectText(bag.ReadProperty(QStringLiteral("EnableSelectText"), false).toBool());
}

void TextFormat::WriteProperties(PropertyBag& bag) const {
    // A default given here has to stay equal to the one ReadProperties uses for the same name, or
    // a property left at its default could come back with another value.
    bag.WriteProperty(QStringLiteral("MenuCopyFormatedVisible"), MenuCopyFormatedVisible(), true);
    bag.WriteProperty(QStringLiteral("MenuCopyVisible"), MenuCopyVisible(), true);
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("BorderStyle"), borderStyle_, 1);
    bag.WriteProperty(QStringLiteral("FormatMethod"), formatMethod_);
    bag.WriteProperty(QStringLiteral("PrintAreaTM"), printAreaTM_);
    bag.WriteProperty(QStringLiteral("PointerForLink"), PointerForLink());
    bag.WriteProperty(QStringLiteral("RightMargin"), rightMargin_);
    bag.WriteProperty(QStringLiteral("AutoRedraw"), autoRedraw_, true);
    bag.WriteProperty(QStringLiteral("BackColor"), BackColor());
    bag.WriteProperty(QStringLiteral("Text"), text_, QString());
    bag.WriteProperty(QStringLiteral("EnableSelectText"), enableSelectText_, false);
}

// A narrower canvas gets a taller one. A canvas of width 0 keeps the height it had.
void TextFormat::RecomputeCanvasHeight() {
    const int width = Picture1->width();
    if (width <= 0) return;
    // The drawing area stays at the square of printAreaTM_: 5000 gives a height of 50000 for a
    // width of 500 and 25000 for 1000. The cap comes before the cast because a double beyond int's
    // range cannot be converted.
    const double height = double(printAreaTM_) / width * printAreaTM_;
    canvasHeight_ = static_cast<int>(RoundHalfEven(std::min(height, double(INT_MAX))));
}

// Children of the frame are placed inside its border.
void TextFormat::PlaceInFrame(QWidget* widget, int left, int top, int width, int height) {
    const QPoint origin = Picture2->contentsRect().topLeft();
    widget->setGeometry(origin.x() + left, origin.y() + top, width, height);
}

void TextFormat::UserControl_Resize() {
    RecomputeCanvasHeight();
    Picture2->setGeometry(0, 0, width(), height());
    const int border = borderStyle_ == 0 ? 0 : kBorderAllowance;
    // Width 300, bar 17, right margin 10 and border 4 leave a canvas of 269; the bar then starts
    // at 279 and ends at 296, the inner edge. A control too narrow for these gets 0, not a
    // negative width.
    const int canvasWidth = std::max(0, width() - VScroll1->width() - rightMargin_ - border);
    PlaceInFrame(Picture1, 0, 0, canvasWidth, Picture1->height());
    Picture1->Surface().SetWidth(canvasWidth);
    picTemp.SetWidth(canvasWidth);
    PlaceInFrame(VScroll1, canvasWidth + rightMargin_, 0, VScroll1->width(), height() - border);
    RenderMarkup();
}

void TextFormat::Move(int Left, int Top, int Width, int Height) {
    const QSize before = size();
    setGeometry(Left, Top, Width, Height);
    if (!isVisible() && size() != before) UserControl_Resize();  // a shown viewer has had its resize event
}

void TextFormat::resizeEvent(QResizeEvent*) { UserControl_Resize(); }

// Qt delivers a hidden viewer's held-back resize before the show, so the waiting
// render is drawn once, for the size it is shown at.
void TextFormat::showEvent(QShowEvent*) { DrawWaitingRender(); }

void TextFormat::VScroll1_Change() {
    // Scrolling moves the finished canvas up behind the frame: value 120 puts its top at -120,
    // with no new render.
    PlaceInFrame(Picture1, 0, -VScroll1->value(), Picture1->width(), Picture1->height());
}

int TextFormat::GrayTextColor() const { return ColorValue(SystemColor(SysColor::GrayText)); }

void TextFormat::RenderMarkup() {
    if (!autoRedraw_) return;
    if (drawFirstWhenShown_ && !isVisible()) {
        // Just the enabled state is kept for later; text and size are read when the render is
        // drawn. Draw clears drawFirstWhenShown_, so after the first drawing a hidden viewer is
        // rendered at once.
        waitingRender_ = Enabled();
        return;
    }
    Draw(Enabled());
}

void TextFormat::DrawWaitingRender() {
    if (waitingRender_) Draw(*waitingRender_);
}

void TextFormat::Draw(bool enabled) {
    drawFirstWhenShown_ = false;
    waitingRender_.reset();
    CanvasImage& canvas = Picture1->Surface();
    // The pass gets the full working height because the content's height is known only when it has
    // run; the canvas is cut to that height afterwards.
    canvas.SetHeight(canvasHeight_);
    picTemp.SetHeight(canvasHeight_);
    const QString prepared = PrepareMarkup(text_, formatMethod_);
    tokens_.TokenizeMarkup(prepared, formatMethod_);
    RenderPass pass(canvas, picTemp, tokens_, {prepared, formatMethod_, enabled, GrayTextColor(), fonts_});
    const int contentHeight = pass.Run();
    LinkTable = pass.LinkTable();
    canvas.SetHeight(contentHeight);
    Picture1->resize(Picture1->width(), contentHeight);
    Picture1->update();
    SetUpScrollBar(contentHeight, pass.State().fontLineHeight);
    if (!enabled) VScroll1->setEnabled(false);
    tokens_.Clear();
}

// Keeps the relative scroll position when the content is taller than the control.
void TextFormat::SetUpScrollBar(int contentHeight, int smallStep) {
    const int border = borderStyle_ == 0 ? 0 : kBorderAllowance;
    if (contentHeight <= height()) {
        // Value and maximum are left alone, so the old relative position comes back when the
        // content is taller than the control again.
        VScroll1->setEnabled(false);
        PlaceInFrame(Picture1, 0, 0, Picture1->width(), Picture1->height());
        return;
    }
    VScroll1->setEnabled(true);
    // Read before the new maximum is set, which could clamp the value. Half way down stays half
    // way: 300 of 600 becomes 500 of 1000.
    const float relative = VScroll1->maximum() > 0 ? float(VScroll1->value()) / float(VScroll1->maximum()) : 0.0f;
    // Content of 1000 in a frame of 400 with border 4 gives 604, so that at the end of the range
    // the last 396 rows fill the inside of the frame.
    const int maximum = contentHeight - Picture2->height() + border;
    const QSignalBlocker blocker(VScroll1);  // the position is set below
    VScroll1->setMaximum(maximum);
    VScroll1->setSingleStep(smallStep);
    VScroll1->setPageStep(height() - (borderStyle_ == 0 ? 5 : 7));
    const int position = static_cast<int>(RoundHalfEven(double(relative) * maximum));
    if (position < VScroll1->minimum() || position > VScroll1->maximum()) {
        VScroll1->setValue(0);
        PlaceInFrame(Picture1, 0, 0, Picture1->width(), Picture1->height());
        return;
    }
    VScroll1->setValue(position);
    // With the bar's signal blocked, nothing else moves the canvas to the new position.
    VScroll1_Change();
}

bool TextFormat::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Picture1) return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Picture1_KeyDown(VirtualKeyCode(*key), static_cast<short>(ShiftState(key->modifiers())));
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A move event names no single button, so the held ones are taken; a press or release gives
    // the button that caused it.
    const auto button = static_cast<short>(
        ButtonNumber(type == QEvent::MouseMove ? mouse->buttons() : Qt::MouseButtons(mouse->button())));
    const auto shift = static_cast<short>(ShiftState(mouse->modifiers()));
    const auto x = static_cast<float>(mouse->position().x());
    const auto y = static_cast<float>(mouse->position().y());
    if (type == QEvent::MouseButtonPress) Picture1_MouseDown(button, shift, x, y);
    else if (type == QEvent::MouseMove)
        Picture1_MouseMove(button, shift, x, y);
    else
        Picture1_MouseUp(button, shift, x, y);
    return false;
}

// The passes behind the selection leave the canvas font as their walk ended; the
// canvas gets its own font back so that the next render starts from it.
void TextFormat::LocateTextAtXY(int& CharPos, int& X, int& Y, std::optional<CanvasFont>& HitFont, int& Margin,
                                int& Hanging) {
    DrawWaitingRender();
    CanvasImage& canvas = Picture1->Surface();
    const CanvasFont font = canvas.Font();
    ::LocateTextAtXY(canvas, tokens_, text_, formatMethod_, {CharPos, X, Y, HitFont, Margin, Hanging});
    canvas.SetFont(font);
}

// Edges are not inside; where links overlap, the first in the text wins.
int TextFormat::GetLinkAtXY(float X, float Y) const {
    // Entry 0 is skipped because 0 is the answer for no link. A link can have several rectangles,
    // one hit being enough; a rectangle from 10 to 50 is hit at 10.5 but not at 10 or 50.
    for (int i = 1; i < int(LinkTable.size()); ++i) {
        for (const TextRect& r : LinkTable[i].Rects)
            if (r.Left < X && X < r.Right && r.Top < Y && Y < r.Bottom) return i;
    }
    return 0;
}

void TextFormat::SetLinkPointer(float X, float Y) {
    Picture1->setCursor(GetLinkAtXY(X, Y) != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The host sees the event first and may change its arguments.
void TextFormat::Picture1_MouseDown(short Button, short Shift, float X, float Y) {
    DrawWaitingRender();
    emit MouseDown(Button, Shift, X, Y);
    if (Button == 1 && enableSelectText_) {
        // These fields go into the search by reference: they carry the pointer's point in, and
        // what they hold afterwards is where the highlight starts.
        SelAnchorX = CLng(X);
        SelAnchorY = CLng(Y);
        LocateTextAtXY(SelAnchorPos, SelAnchorX, SelAnchorY, SelAnchorFont, SelAnchorMargin, SelAnchorIndent);
        if (SelAnchorFont) {
            SelAnchorBold = SelAnchorFont->bold;
            SelAnchorItalic = SelAnchorFont->italic;
            SelAnchorUnderline = SelAnchorFont->underline;
            SelAnchorSize = SelAnchorFont->size;
        }
    }
    if (GetLinkAtXY(X, Y) != 0) Picture1->setCursor(Qt::PointingHandCursor);
}

// A drag paints from the anchor to the character under the pointer; before any
// press has hit text there is no anchor and nothing is painted.
void TextFormat::Picture1_MouseMove(short Button, short Shift, float X, float Y) {
    DrawWaitingRender();
    emit MouseMove(Button, Shift, X, Y);
    if (Button == 0) {
        SetLinkPointer(X, Y);
    } else if (Button == 1 && enableSelectText_ && SelAnchorFont) {
        // A position still 0 after the search makes the highlight run to the end of the text.
        int position = 0, x = CLng(X), y = CLng(Y), margin = 0, hanging = 0;
        std::optional<CanvasFont> font;
        LocateTextAtXY(position, x, y, font, margin, hanging);
        DrawSelection(SelAnchorX, SelAnchorY, SelAnchorPos, position, *SelAnchorFont, SelAnchorMargin, SelAnchorIndent);
    }
}

void TextFormat::Picture1_MouseUp(short Button, short Shift, float X, float Y) {
    DrawWaitingRender();
    emit MouseUp(Button, Shift, X, Y);
    // Looked up after the signal, whose handler may have changed the point or set a new text and
    // with it the table.
    const int link = GetLinkAtXY(X, Y);
    if (Button == 2) {
        if (link != 0) {
            // Stored in the action because the popup returns at once; by the time of the click
            // another render may have replaced LinkTable.
            mnuCopyLink->setData(LinkTable[link].Target);
            ShowPopup(mnuHiddenLink);
        } else if (mnuCopy->isVisible() || mnuCopyFormated->isVisible()) {
            ShowPopup(mnuHidden);
        }
    } else if (Button == 1 && link != 0) {
        OpenOrTell(LinkTable[link].Target, this);
    }
}

void TextFormat::ShowPopup(QMenu* menu) { menu->popup(QCursor::pos()); }

// The keys scroll within the scroll bar's range.
void TextFormat::Picture1_KeyDown(int KeyCode, short) {
    DrawWaitingRender();
    // A disabled bar means that the content fits or the viewer is disabled, so the keys do
    // nothing. Otherwise a changed value moves the canvas through VScroll1_Change.
    if (!VScroll1->isEnabled()) return;
    const int v = VScroll1->value();
    const int max = VScroll1->maximum();
    switch (KeyCode) {
    case vbKeyUp: VScroll1->setValue(std::max(v - VScroll1->singleStep(), 0)); break;
    case vbKeyDown: VScroll1->setValue(std::min(v + VScroll1->singleStep(), max)); break;
    case vbKeyPageUp: VScroll1->setValue(std::max(v - VScroll1->pageStep(), 0)); break;
    case vbKeyPageDown: VScroll1->setValue(std::min(v + VScroll1->pageStep(), max)); break;
    case vbKeyHome: VScroll1->setValue(0); break;
    case vbKeyEnd: VScroll1->setValue(max); break;
    default: break;
    }
}

void TextFormat::DrawSelection(int anchorX, int anchorY, int anchorPos, int currentPos, const CanvasFont& anchorFont,
                               int anchorMargin, int anchorIndent) {
    CanvasFont font = anchorFont;
    // The separately kept style and size replace those of the font passed in, which is left to
    // supply the face.
    font.bold = SelAnchorBold;
    font.italic = SelAnchorItalic;
    font.underline = SelAnchorUnderline;
    font.size = SelAnchorSize;
    CanvasImage& canvas = Picture1->Surface();
    const CanvasFont canvasFont = canvas.Font();
    // Draw cut the canvas to the content's height; the highlight is laid out on the full working
    // height again, while the widget keeps its size.
    canvas.SetHeight(canvasHeight_);
    ::DrawSelection(canvas, tokens_, text_, formatMethod_,
                    {anchorX, anchorY, anchorPos, font, anchorMargin, anchorIndent}, currentPos);
    canvas.SetFont(canvasFont);
    Picture1->update();
}

// Every text of the mark-up in order, a line end for every line break, no tags.
void TextFormat::mnuCopy_Click() {
    const QString prepared = PrepareMarkup(text_, formatMethod_);
    tokens_.TokenizeMarkup(prepared, formatMethod_);
    QString result;
    for (int i = 1; i <= tokens_.Count(); ++i) {
        const MarkupToken token = tokens_.Token(i);
        // The line end goes in before the token's text, because the tag stands before it: a token
        // with text "one" and then an l token with "two" give "one", a line end and "two". Just
        // the bare l counts; an alignment tag such as lgc adds no line end.
        if (token.tag == QStringLiteral("l")) result += QStringLiteral("\r\n");
        result += UnescapeRun(prepared.mid(token.start - 1, token.length), formatMethod_);
    }
    tokens_.Clear();
    PutOnClipboard(result);
}

// Copies the mark-up as it was set, tags included, without the preparation and unescaping that the
// plain copy goes through.
void TextFormat::mnuCopyFormated_Click() { PutOnClipboard(text_); }

void TextFormat::mnuCopyLink_Click() { PutOnClipboard(mnuCopyLink->data().toString()); }
