/*
 * Qt controls with the numbering, captions and change notices the program's windows expect. They
 * add little state to their Qt bases: mostly they translate values, or compare old with new so
 * that a notice goes out only on a real change. The status bar builds its panels itself and finds
 * them again by key or by position.
 */
#include "platform/controls.h"

#include <QHash>
#include <QKeyEvent>

// Digits and letters have the same number in Qt as in the result, so they pass through: Key_A is
// 65. A key outside the ranges and the table gives 0.
int VirtualKeyCode(const QKeyEvent& key) {
    const int k = key.key();
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    // The function keys are consecutive: F1 gives 112, F5 gives 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},   {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},  {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},  {Qt::Key_Home, 36},   {Qt::Key_Left, 37},  {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}};
    return codes.value(k, 0);
}

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {}

Container::Container(QWidget* parent) : QWidget(parent) {}

void Container::Move(int left, int top, int width, int height) {
    const QSize before = size();
    setGeometry(left, top, width, height);
    // The size is read back rather than compared with the arguments, since minimum and maximum
    // sizes can limit it. A mere move emits nothing.
    if (size() != before) emit Resize();
}

// ---- Buttons captioned in the symbol font of players ------------------------

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The symbol the Webdings font draws for a character; other characters as they are.
QString WebdingsSymbol(const QString& caption) {
    // The whole caption is looked up, not each character: "4" becomes a triangle, "44" stays.
    static const QHash<QString, QString> symbols = {
        {"4", QStringLiteral("\u25B6")}, {";", QStringLiteral("\u275A\u275A")}, {"<", QStringLiteral("\u25A0")}};
    return symbols.value(caption, caption);
}

}  // namespace

WebdingsButton::WebdingsButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void WebdingsButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the drawn text is replaced; text() still gives the original character to code that
    // reads the caption.
    option.text = WebdingsSymbol(text());
    painter.drawControl(QStyle::CE_PushButton, option);
}

// ---- Slider -------------------------------------------------------------------

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // Without tracking, a drag gives valueChanged only when the handle is let go, so Change does
    // not run at each step.
    setTracking(false);
    connect(this, &QSlider::valueChanged, this, &Slider::Change);
}

// ---- Labels -------------------------------------------------------------------

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::SetCaption(const QString& caption) {
    // Setting the same caption again emits no Change. Otherwise the text is set first, so a
    // handler already reads the new one.
    if (caption == text()) return;
    QLabel::setText(caption);
    emit Change(caption);
}

// ---- Keyed status-bar panels -------------------------------------------------

#include <QHBoxLayout>

StatusPanel::StatusPanel(const QString& key, QWidget* parent)
    : QWidget(parent), picture_(new QLabel(this)), text_(new QLabel(this)) {
    setObjectName(key);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    layout->addWidget(picture_);
    // The stretch gives the text all the width the picture leaves.
    layout->addWidget(text_, 1);
    picture_->hide();
}

void StatusPanel::SetPicture(const QPixmap& picture) {
    picture_->setPixmap(picture);
    // A null picture hides its label, which gives the room back to the text.
    picture_->setVisible(!picture.isNull());
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(true); }

StatusPanel* StatusBar::AddPanel(const QString& key, int minimumWidth, int stretch) {
    // The bar is the parent and deletes the panel; panels_ only keeps pointers in the order of
    // adding.
    auto* panel = new StatusPanel(key, this);
    panel->setMinimumWidth(minimumWidth);
    addPermanentWidget(panel, stretch);
    panels_ << panel;
    return panel;
}

// When two panels share a key, the one added first is found.
StatusPanel* StatusBar::Panel(const QString& key) const {
    for (StatusPanel* panel : panels_)
        if (panel->Key() == key) return panel;
    return nullptr;
}

// Positions count from 1: index 1 is the first panel added, while 0 or a number past the last
// gives nullptr.
StatusPanel* StatusBar::Panel(int index) const { return panels_.value(index - 1, nullptr); }
