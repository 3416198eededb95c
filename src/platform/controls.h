#pragma once
// Control behaviours the windows read back: a tab strip and a toolbar whose
// items are addressed 1-based, as the language document and the windows do.

// Controls paint in colour values; they come with these.
#include "platform/colors.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QToolBar>

class QKeyEvent;

class TabStrip : public QTabBar {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);
};

// A toolbar's buttons are its actions; each carries its key as object name.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);
};

// A container that lays out its controls on its Resize, which follows every
// change of size made through Move, also while it is hidden (Qt holds back the
// resize events of hidden widgets).
class Container : public QWidget {
    Q_OBJECT

public:
    explicit Container(QWidget* parent = nullptr);
    void Move(int left, int top, int width, int height);

signals:
    void Resize();
};

// ---- Buttons captioned in the symbol font of players ------------------------

#include <QPushButton>

// A button whose caption is a character of the Webdings player symbols ("4" play,
// ";" pause, "<" stop): text() keeps that character, the button shows its symbol.
class WebdingsButton : public QPushButton {
    Q_OBJECT

public:
    explicit WebdingsButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// ---- Slider -------------------------------------------------------------------

#include <QSlider>

// A horizontal slider whose Change follows every new value, whether the user
// set it or code did (a flag of the owner tells them apart). A drag reports
// once, when the slider is let go.
class Slider : public QSlider {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

signals:
    void Change();
};

// ---- Labels, keyed status-bar panels and image lists -------------------------

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>

// A label that tells when its caption changes, as other windows relay what it
// shows. The caption is set through SetCaption, setText on a Label or the
// language routine (property "Caption"); Change follows each new text.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption NOTIFY Change)

public:
    explicit Label(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    // Hides QLabel::setText, so that callers holding a Label are heard.
    void setText(const QString& caption) { SetCaption(caption); }

signals:
    void Change(const QString& caption);
};

// One panel of a status bar: an optional picture followed by a text.
class StatusPanel : public QWidget {
    Q_OBJECT

public:
    explicit StatusPanel(const QString& key, QWidget* parent = nullptr);
    QString Key() const { return objectName(); }
    QString Text() const { return text_->text(); }
    void SetText(const QString& text) { text_->setText(text); }
    // A null pixmap removes the picture.
    void SetPicture(const QPixmap& picture);
    bool HasPicture() const { return !picture_->isHidden(); }

private:
    QLabel* picture_;
    QLabel* text_;
};

// A status bar whose panels are addressed by key or by 1-based position.
class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);
    // Appends a panel; stretch > 0 lets it take the free width.
    StatusPanel* AddPanel(const QString& key, int minimumWidth, int stretch = 0);
    // nullptr when no panel has that key.
    StatusPanel* Panel(const QString& key) const;
    StatusPanel* Panel(int index) const;

private:
    QList<StatusPanel*> panels_;
};

// Pictures of one size under text keys, looked up without regard to case.
class ImageList {
public:
    explicit ImageList(int size = 16) : size_(size) {}
    int ImageSize() const { return size_; }
    void SetImageSize(int size) { size_ = size; }
    void Add(const QString& key, const QIcon& icon) { icons_.insert(key.toLower(), icon); }
    bool Contains(const QString& key) const { return icons_.contains(key.toLower()); }
    QIcon Icon(const QString& key) const { return icons_.value(key.toLower()); }
    int Count() const { return static_cast<int>(icons_.size()); }
    // Every picture by its key in lower case.
    const QHash<QString, QIcon>& Icons() const { return icons_; }
    void Clear() { icons_.clear(); }

private:
    int size_;
    QHash<QString, QIcon> icons_;
};

// The tag every control carries: a hidden text through which windows hand values
// to each other. Kept in the dynamic property "Tag".
inline QString ControlTag(const QObject& control) { return control.property("Tag").toString(); }
inline void SetControlTag(QObject& control, const QString& tag) { control.setProperty("Tag", tag); }

// Mouse buttons as event handlers know them: 1 left, 2 right, 4 middle.
inline int ButtonNumber(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// The Button a mouse handler receives: the button pressed or released, or
// during a move the buttons held.
inline int ButtonNumber(const QMouseEvent& event) {
    return ButtonNumber(event.type() == QEvent::MouseMove ? event.buttons() : event.button());
}

// The virtual-key code key handlers know keys by (Insert 45, Delete 46); 0 for keys without one.
int VirtualKeyCode(const QKeyEvent& key);

// The virtual-key codes that handlers test by name.
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyUp = 38;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;

// Shift state as event handlers know it: 1 shift, 2 control, 4 alt.
inline int ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// ---- Names the language routine finds controls by ------------------------------

// The control, named as the language document names it.
template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

// A member of a control array: the array's name and its index.
template <typename Control>
Control* Indexed(Control* control, const char* name, int index) {
    control->setObjectName(name);
    control->setProperty("Index", index);
    return control;
}
