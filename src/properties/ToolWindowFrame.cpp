#include "properties/ToolWindowFrame.h"

#include "overlays/modGradient.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/vbcompat.h"
#include "properties/Properties.h"
#include "services/cToolTipNew.h"
#include "services/Module1.h"

#include <qdrawutil.h>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kCaptionHeight = 19;
constexpr int kCloseSize = 12;
constexpr int kPinGlyphWidth = 12;
constexpr int kPinGlyphHeight = 7;
// How far along an edge from a corner the sizing border sizes both ways.
constexpr int kCornerReach = 12;

constexpr int32_t kActiveCaption = SystemColorValue(SysColor::ActiveCaption);
constexpr int32_t kInactiveCaption = SystemColorValue(SysColor::InactiveCaption);
constexpr int32_t kWindowBackground = SystemColorValue(SysColor::Window);
constexpr int32_t kWindowText = SystemColorValue(SysColor::WindowText);
constexpr int32_t kCaptionText = SystemColorValue(SysColor::CaptionText);
constexpr int32_t kInactiveCaptionText = SystemColorValue(SysColor::InactiveCaptionText);

// A value that would be negative leaves what was there.
int UnlessNegative(int value, int kept) { return value < 0 ? kept : value; }

LogFont LogFontOf(const QFont& font) {
    LogFont logFont;
    logFont.faceName = font.family();
    logFont.height = -std::max(1, font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize());
    logFont.weight = font.weight();
    logFont.italic = font.italic();
    return logFont;
}

// Text at a point of a picture box, in its fore colour and the given font, its background left as it is.
void PrintAt(PictureBox& picture, const QFont& font, int x, int y, const QString& text) {
    DeviceContext& dc = picture.hdc();
    dc.SelectFont(LogFontOf(font));
    dc.SetTextColor(picture.ForeColor());
    TextRect rect{x, y, picture.Width(), picture.Height()};
    DrawText(dc, text, rect, 0);
}

// A one-pixel outline in the fore colour whose corners are (x1, y1) and (x2, y2), both drawn.
void Outline(PictureBox& picture, int x1, int y1, int x2, int y2) {
    DrawRectangle(picture.hdc(), x1, y1, x2 + 1, y2 + 1, 1, picture.ForeColor());
}

PictureBox* Named(PictureBox* picture, const char* name) {
    picture->setObjectName(name);
    return picture;
}

}  // namespace

// ---- FrameShape -------------------------------------------------------------

FrameShape::FrameShape(QWidget* parent) : QWidget(parent) {
    setObjectName("Shape1");
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameShape::SetBorderColor(int32_t color) {
    borderColor_ = color;
    update();
}

void FrameShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = ControlColor(borderColor_);
    const int w = BorderWidth();
    for (const QRect& side : {QRect(0, 0, width(), w), QRect(0, height() - w, width(), w), QRect(0, 0, w, height()),
                              QRect(width() - w, 0, w, height())})
        painter.fillRect(side, color);
}

// ---- ToolWindowFrame ----------------------------------------------------------

ToolWindowFrame::ToolWindowFrame(QWidget* parent, const char* titleName, const QString& title)
    : QFrame(parent), ControlsOnDemand(static_cast<QWidget&>(*this)) {
    client_ = new PictureBox(this);
    Picture4 = new QWidget(client_);
    Picture4->setObjectName("Picture4");
    Picture4->setAutoFillBackground(true);
    Shape1 = new FrameShape(client_);
    Picture1 = Named(new PictureBox(client_), "Picture1");
    PicX = Named(new PictureBox(Picture1), "PicX");
    PicAutoHide = Named(new PictureBox(Picture1), "PicAutoHide");
    title_ = new QLabel(title, Picture1);
    title_->setObjectName(titleName);
    title_->hide();
    Properties1 = new Properties(Picture4);
    Properties1->setObjectName("Properties1");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(300);
    TipManager = new cToolTipNew(this);

    QFont small = font();  // the design's 8-point sans, which the design places fit
    small.setPixelSize(11);
    setFont(small);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    Shape1->lower();
    Picture1->SetSize(0, kCaptionHeight);
    PicX->SetSize(kCloseSize, kCloseSize);
    PicAutoHide->SetSize(14, kCloseSize);
    PicAutoHide->hide();
    SetControlTag(*PicAutoHide, QStringLiteral("1"));
    Properties1->move(2, 2);
    // Before the first activation: the caption bar as an inactive one, the close button in its design colours.
    Picture1->SetBackColor(TranslateColor(kInactiveCaption));
    Picture1->SetForeColor(TranslateColor(kInactiveCaptionText));
    Shape1->SetBorderColor(kInactiveCaption);
    PicX->SetBackColor(TranslateColor(kWindowBackground));
    PicX->SetForeColor(TranslateColor(kWindowText));
    QPalette panel = Picture4->palette();
    panel.setColor(QPalette::Window, SystemColor(SysColor::ButtonFace));
    Picture4->setPalette(panel);

    Picture1->setMouseTracking(true);
    PicX->setMouseTracking(true);
    connect(Timer1, &QTimer::timeout, this, &ToolWindowFrame::Timer1_Timer);
    connect(qApp, &QApplication::focusChanged, this, &ToolWindowFrame::FocusChanged);
    // The mouse on the caption bar and the close button, and presses elsewhere that take no focus.
    qApp->installEventFilter(this);
}

bool ToolWindowFrame::Pinned() const { return !ControlTag(*PicAutoHide).isEmpty(); }

void ToolWindowFrame::SetPinned(bool pinned) {
    SetControlTag(*PicAutoHide, pinned ? QStringLiteral("1") : QString());
    Picture1_Paint();
}

int ToolWindowFrame::CollapsedHeight() const {
    const double borders = (height() - client_->height()) / 2.0;
    return static_cast<int>(RoundHalfEven(Picture1->y() + 1 + Picture1->Height() + borders + 2));
}

void ToolWindowFrame::MoveWindow(int left, int top, int width, int height) {
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    client_->move(SizingBorder, SizingBorder);
    const QSize inner(this->width() - 2 * SizingBorder, this->height() - 2 * SizingBorder);
    // Hidden, the inner area only takes the size: its picture is made for the
    // size it has when shown (or drawn on), not for each size start-up passes through.
    if (client_->isVisible()) client_->SetSize(inner.width(), inner.height());
    else
        client_->resize(inner.expandedTo(QSize(0, 0)));
    Form_Resize();
}

void ToolWindowFrame::Unload() {
    unloading_ = true;
    close();
}

void ToolWindowFrame::SetActionFramePlace(int left, int height) {
    actionFrameLeft_ = left;
    actionFrameHeight_ = height;
}

// A frame made while the window is shown is shown with it.
void ToolWindowFrame::SetActionFrame(QWidget* frame, const QList<QListWidget*>& lists) {
    actionFrame_ = frame;
    actionLists_ = lists;
    PlaceActionFrame(client_->Height());
    if (frame->parentWidget()->isVisible()) frame->show();
}

void ToolWindowFrame::SetUpFrame() {
    TipManager->Create(this, false);
    TipManager->SetMaxWidth(400);
    TipManager->AddControl(PicAutoHide, QStringLiteral("Toggle auto hide"), false);
    TipManager->AddControl(PicX, QStringLiteral("Close"), false);
    PinLeft = 97;
    PinTop = 3;
    PinRight = 109;
    PinBottom = 14;
    ActiveHeight = height();
    Shape1->move(1, 1);
    Picture1->move(0, 0);
    Picture4->move(Shape1->BorderWidth(), Picture1->y() + Picture1->Height());
    const int closeTop = static_cast<int>(RoundHalfEven((Picture1->Height() - PicX->Height()) / 2.0));
    PicX->move(PicX->x(), closeTop);
    PicAutoHide->move(PicAutoHide->x(), closeTop);
    Picture1_Paint();
    PicX_Paint();
    MoveWindow(x(), y(), width(), height());
}

// ---- Painting -----------------------------------------------------------------

void ToolWindowFrame::Picture1_Paint() { DoThePaint(Pinned(), true); }

void ToolWindowFrame::DoThePaint(bool IsPined, bool DrawAlsoPin) {
    // Each drawing covers the whole bar: a hidden window keeps only the last one
    // asked for and draws it when shown.
    if (!isVisible()) {
        pendingCaption_ = {IsPined, DrawAlsoPin};
        return;
    }
    pendingCaption_.reset();
    Picture1->Cls();
    int32_t x = 0, y = 0, width = -1, height = -1;
    PaintGradient(*Picture1, 0, 16711680, 255, 65535, std::nullopt, x, y, width, height, 0, 0);
    if (DrawAlsoPin) {
        int32_t glyphWidth = kPinGlyphWidth, glyphHeight = kPinGlyphHeight;
        DrawAutoHideGlyph(*Picture1, IsPined, false, glyphWidth, glyphHeight, PinLeft, PinTop, PinRight, PinBottom,
                          false);
    }
    PrintAt(*Picture1, font(), 5, 3, title_->text());
}

void ToolWindowFrame::PaintTheX(bool AlsoLine) {
    pendingClose_ = false;
    PicX->Cls();
    PrintAt(*PicX, font(), 3, -2, QStringLiteral("x"));
    if (AlsoLine) Outline(*PicX, 0, 0, PicX->Width() - 1, PicX->Height() - 1);
}

// Hidden, as the caption bar: drawn when shown.
void ToolWindowFrame::PicX_Paint() {
    if (isVisible()) PaintTheX(true);
    else
        pendingClose_ = true;
}

void ToolWindowFrame::Form_Paint() {
    client_->SetSize(client_->width(), client_->height());  // the picture in step with a size taken while hidden
    gradientSize_ = client_->size();
    int32_t x = 0, y = 0, width = -1, height = -1;
    PaintGradientForm(*client_, client_->hdc(), 255, 65535, 0, 16711680, std::nullopt, x, y, width, height, 0, 0);
}

void ToolWindowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false, &palette().brush(QPalette::Button));
}

// The close button hot (no button held) or pressed (left button held): only the
// top and left sides of its outline fall inside when hot, only the right and bottom when pressed.
void ToolWindowFrame::ShowCloseLook(int Button) {
    PicX->SetBackColor(TranslateColor(kInactiveCaption));
    PaintTheX(false);
    const int b = Button == 1 ? 1 : 0;
    Outline(*PicX, -b, -b, PicX->Width() - b, PicX->Height() - b);
}

void ToolWindowFrame::ShowNormalClose() {
    PicX->SetBackColor(Picture1->BackColor());
    PicX_Paint();
}

void ToolWindowFrame::DrawPinFrame() { Outline(*Picture1, PinLeft, PinTop, PinRight, PinBottom); }

// What a release would make of the pin.
void ToolWindowFrame::ShowPressedPin() {
    DoThePaint(!Pinned(), true);
    DrawPinFrame();
}

// ---- Activation and auto-hide ---------------------------------------------------

void ToolWindowFrame::SetColors(int32_t back, int32_t fore) {
    Picture1->SetBackColor(TranslateColor(back));
    Picture1->SetForeColor(TranslateColor(fore));
    Picture1_Paint();
    Shape1->SetBorderColor(back);
    PicX->SetBackColor(TranslateColor(back));
    PicX->SetForeColor(TranslateColor(fore));
    PicX_Paint();
}

void ToolWindowFrame::SetOuterHeight(int height) { MoveWindow(x(), y(), width(), height); }

void ToolWindowFrame::Form_Activate() {
    isActive_ = true;
    Timer1->stop();
    SetColors(kActiveCaption, kCaptionText);
    if (!Pinned()) SetOuterHeight(ActiveHeight);
}

void ToolWindowFrame::Form_Deactivate() {
    isActive_ = false;
    SetColors(kInactiveCaption, kInactiveCaptionText);
    if (Pinned()) return;
    ActiveHeight = height();
    SetOuterHeight(CollapsedHeight());
}

void ToolWindowFrame::Timer1_Timer() {
    const QPoint pointer = PointerPosition();
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const bool inside = corner.x() < pointer.x() && pointer.x() < corner.x() + width() && corner.y() < pointer.y() &&
                        pointer.y() < corner.y() + height();
    if (inside) {
        SetOuterHeight(ActiveHeight);
        return;
    }
    SetOuterHeight(CollapsedHeight());
    Timer1->stop();
}

bool ToolWindowFrame::Contains(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
        if (widget == this) return true;
    return false;
}

// Popups of the window's own lists count as inside it (their parent chain
// leads back here). Focus that leaves the program altogether (no widget, no
// active window) changes nothing, as switching to another program leaves a
// tool window of this one as it was.
void ToolWindowFrame::FocusChanged(QWidget* old, QWidget* now) {
    const bool wasInside = Contains(old);
    const bool isInside = Contains(now);
    if (!wasInside && isInside) Form_Activate();
    else if (wasInside && !isInside && (now || QApplication::activeWindow()))
        Form_Deactivate();
}

// A press anywhere else in the program deactivates the window as it would a
// window of its own, also on a control that takes no focus (the page, the
// menu bar): the focus leaves the window. The widget under the pointer
// decides, not the receiver: a press that no control of the window takes
// travels on to the window's parents.
void ToolWindowFrame::PressElsewhere(QObject* target, const QPoint& global) {
    if (!isActive_ || !target->isWidgetType()) return;
    const QWidget* under = QApplication::widgetAt(global);
    if (Contains(under ? under : static_cast<QWidget*>(target))) return;
    if (QWidget* focus = QApplication::focusWidget(); Contains(focus)) focus->clearFocus();
}

// ---- Closing ------------------------------------------------------------------

void ToolWindowFrame::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    if (UnloadMode != 0) return;
    hide();
    Cancel = true;
}

void ToolWindowFrame::closeEvent(QCloseEvent* event) {
    bool Cancel = false;
    Form_QueryUnload(Cancel, unloading_ ? 1 : 0);
    event->setAccepted(!Cancel);
}

// ---- Layout -------------------------------------------------------------------

void ToolWindowFrame::resizeEvent(QResizeEvent*) {
    if (client_->size() == size() - QSize(2 * SizingBorder, 2 * SizingBorder)) return;
    MoveWindow(x(), y(), width(), height());
}

void ToolWindowFrame::Form_Resize() {
    const int W = client_->Width();
    const int H = client_->Height();
    const int pinWas = PinLeft;
    const bool widthChanged = Picture1->Width() != W;
    Shape1->resize(UnlessNegative(W - 2, Shape1->width()), UnlessNegative(H - 2, Shape1->height()));
    Picture4->resize(UnlessNegative(W - 2 * Shape1->BorderWidth(), Picture4->width()), Picture4->height());
    Picture1->SetWidth(W);
    PicX->move(Picture1->Width() - PicX->Width() - 5, PicX->y());
    PinLeft = PicX->x() - PicAutoHide->Width() - 2;
    PinRight = PinLeft + kPinGlyphWidth;
    PlaceActionFrame(H);
    // The caption bar is drawn again only across a new width: a change of height
    // leaves the look of the pin and the close button as it was.
    if (widthChanged || PinLeft != pinWas) Picture1_Paint();
    // Only the size shapes the gradient, and start-up sizes a window several
    // times over, before it is shown: each drawing is one pass over every pixel,
    // so a hidden window draws it when shown.
    if (client_->size() != gradientSize_ && client_->isVisible()) Form_Paint();
}

void ToolWindowFrame::PlaceActionFrame(int innerHeight) {
    if (actionFrameHeight_ == 0) return;
    const int listWidth = UnlessNegative(Picture4->width() - 2 * Properties1->x(), Properties1->width());
    const int listHeight = UnlessNegative(innerHeight - actionFrameHeight_ - Picture4->y() - 13, Properties1->height());
    Properties1->Move(Properties1->x(), Properties1->y(), listWidth, listHeight);
    const QRect frame(actionFrameLeft_, Properties1->y() + Properties1->height() + 3, Properties1->width(),
                      actionFrameHeight_);
    if (actionFrame_) {
        actionFrame_->setGeometry(frame);
        for (QListWidget* list : actionLists_)
            list->resize(UnlessNegative(frame.width() - list->x() - 5, list->width()), list->height());
    }
    Picture4->resize(Picture4->width(), frame.y() + frame.height() + 5);
}

void ToolWindowFrame::showEvent(QShowEvent*) {
    MakeControls();
    if (pendingCaption_) DoThePaint(pendingCaption_->first, pendingCaption_->second);
    if (pendingClose_) PicX_Paint();
    if (client_->size() != gradientSize_) Form_Paint();
}

// ---- Caption bar and close button ---------------------------------------------

bool ToolWindowFrame::OnPin(float X, float Y) const {
    return PinLeft < X && X < PinRight && PinTop < Y && Y < PinBottom;
}

void ToolWindowFrame::Picture1_MouseDown(int Button, int, float X, float Y) {
    if (Button != 1) return;
    if (OnPin(X, Y)) {
        ShowPressedPin();
        return;
    }
    ReleaseMouseCapture();
    drag_.Begin(*this);
}

void ToolWindowFrame::Picture1_MouseMove(int Button, int, float X, float Y) {
    if (drag_.Active()) {
        drag_.Follow();
        return;
    }
    if (OnPin(X, Y)) {
        DrawPinFrame();
        CaptureMouse(*Picture1);
        if (Button == 1) ShowPressedPin();
    } else if (MouseCaptureHolder() == Picture1) {
        ReleaseMouseCapture();
        Picture1_Paint();
    }
    if (isActive_ || Pinned()) return;
    SetOuterHeight(ActiveHeight);
    if (!Timer1->isActive()) Timer1->start();
}

void ToolWindowFrame::Picture1_MouseUp(int Button, int, float X, float Y) {
    if (drag_.Active()) {
        drag_.End();
        return;
    }
    if (Button != 1 || !OnPin(X, Y)) return;
    SetPinned(!Pinned());
    DrawPinFrame();
}

void ToolWindowFrame::PicX_MouseDown(int Button, int Shift, float X, float Y) {
    if (Button != 1 || !(0 < X && X < PicX->Width() && 0 < Y && Y < PicX->Height())) return;
    if (!isActive_) PicX->update();
    PicX_MouseMove(1, Shift, X, Y);
}

void ToolWindowFrame::PicX_MouseMove(int Button, int, float X, float Y) {
    if (Button != 0 && Button != 1) return;
    if (0 < X && X < PicX->Width() && 0 < Y && Y < PicX->Height()) {
        CaptureMouse(*PicX);
        ShowCloseLook(Button);
        return;
    }
    ReleaseMouseCapture();
    ShowNormalClose();
}

void ToolWindowFrame::PicX_MouseUp(int Button, int, float X, float Y) {
    if (Button != 1) return;
    ReleaseMouseCapture();
    if (!(0 < X && X < PicX->Width() && 0 < Y && Y < PicX->Height())) return;
    hide();
    ShowNormalClose();
}

bool ToolWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    if (watched != Picture1 && watched != PicX) {
        if (type == QEvent::MouseButtonPress) PressElsewhere(watched, mouse.globalPosition().toPoint());
        return false;
    }
    const int Button = ButtonNumber(mouse);
    const int Shift = ShiftState(mouse.modifiers());
    const auto X = static_cast<float>(mouse.position().x());
    const auto Y = static_cast<float>(mouse.position().y());
    const bool caption = watched == Picture1;
    if (type == QEvent::MouseButtonPress)
        caption ? Picture1_MouseDown(Button, Shift, X, Y) : PicX_MouseDown(Button, Shift, X, Y);
    else if (type == QEvent::MouseMove)
        caption ? Picture1_MouseMove(Button, Shift, X, Y) : PicX_MouseMove(Button, Shift, X, Y);
    else
        caption ? Picture1_MouseUp(Button, Shift, X, Y) : PicX_MouseUp(Button, Shift, X, Y);
    return false;
}

// ---- Sizing border --------------------------------------------------------------

Qt::Edges ToolWindowFrame::EdgesAt(const QPoint& at) const {
    const QRect inner = rect().adjusted(SizingBorder, SizingBorder, -SizingBorder, -SizingBorder);
    if (!rect().contains(at) || inner.contains(at)) return {};
    Qt::Edges edges;
    if (at.x() < kCornerReach) edges |= Qt::LeftEdge;
    else if (at.x() >= width() - kCornerReach)
        edges |= Qt::RightEdge;
    if (at.y() < kCornerReach) edges |= Qt::TopEdge;
    else if (at.y() >= height() - kCornerReach)
        edges |= Qt::BottomEdge;
    return edges;
}

void ToolWindowFrame::mousePressEvent(QMouseEvent* event) {
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !edges) return QFrame::mousePressEvent(event);
    sizing_ = {edges, PointerPosition(), geometry()};
}

void ToolWindowFrame::mouseMoveEvent(QMouseEvent* event) {
    if (!sizing_.edges) {
        const Qt::Edges edges = EdgesAt(event->position().toPoint());
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        const bool rising = edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge);
        setCursor(falling                                  ? Qt::SizeFDiagCursor
                  : rising                                 ? Qt::SizeBDiagCursor
                  : edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor
                  : edges                                  ? Qt::SizeVerCursor
                                                           : Qt::ArrowCursor);
        return;
    }
    const QPoint moved = PointerPosition() - sizing_.pointerStart;
    const int least = 2 * SizingBorder;
    QRect place = sizing_.start;
    if (sizing_.edges & Qt::LeftEdge) place.setLeft(std::min(place.left() + moved.x(), place.right() + 1 - least));
    if (sizing_.edges & Qt::RightEdge) place.setRight(std::max(place.right() + moved.x(), place.left() + least - 1));
    if (sizing_.edges & Qt::TopEdge) place.setTop(std::min(place.top() + moved.y(), place.bottom() + 1 - least));
    if (sizing_.edges & Qt::BottomEdge) place.setBottom(std::max(place.bottom() + moved.y(), place.top() + least - 1));
    MoveWindow(place.x(), place.y(), place.width(), place.height());
}

void ToolWindowFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (!sizing_.edges) return QFrame::mouseReleaseEvent(event);
    sizing_.edges = {};
    SetControlTag(*this, QString::number(RightEdgeDistance(*this)));
}
