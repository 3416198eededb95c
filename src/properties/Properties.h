#pragma once
// The two-column property list: a name label and a value editor (a one-line
// text box or a pick-only drop-down list) per line, a draggable column split and
// a vertical scroll bar. Lines are numbered from 1 in the order AddLine made them.
// Values written by the host never raise ValueChanged; only the user's edits do.
//
// Enabled is QWidget's own enabled state: disabling the control disables every
// line, and a line disabled with SetItemEnabled stays disabled when the control
// is enabled again.

#include <cstdint>
#include <functional>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QScrollBar;

class Properties : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")  // its inner controls are its own, not the host window's

public:
    explicit Properties(QWidget* parent = nullptr);

    QString TextToolTip(int32_t Index) const;
    void SetTextToolTip(int32_t Index, const QString& Value);
    QString LabelToolTip(int32_t Index) const;
    void SetLabelToolTip(int32_t Index, const QString& Value);
    // Colours are blue*65536 + green*256 + red; a system colour (high bit set)
    // gives the label the palette's text colour.
    int32_t LabelForeColor(int32_t Index) const;
    void SetLabelForeColor(int32_t Index, int32_t color);
    bool ItemEnabled(int32_t Index) const;
    void SetItemEnabled(int32_t Index, bool Value);
    int32_t LinesCount() const;
    // Col 1 is the name, Col 2 the value; writing the value of a list line
    // selects the first item with exactly that text, or none.
    QString Caption(int32_t Index, int32_t Col) const;
    void SetCaption(int32_t Index, int32_t Col, const QString& Value);
    // The width of the name column in pixels. Writing takes any value (halves
    // to even; a value outside the 32-bit range raises overflow to the caller).
    int32_t MiddleWidth() const;
    void SetMiddleWidth(double Value);
    void Clear();
    void ClearItemsInCombo(int32_t Index);
    // ComboItems: a QStringList or QVariantList appends each element as text,
    // a QString appends itself, anything else nothing.
    void AddItemsInCombo(int32_t Index, const QVariant& ComboItems);
    // 0 for a text line, -1 for a list line; any non-zero value written makes a list line.
    int32_t ItemType(int32_t Index) const;
    void SetItemType(int32_t Index, int32_t TypeStringOrCombo0ForString);
    // A non-zero kind makes a list line filled from a QStringList or QVariantList
    // (a single text adds no item); DefComboIndex preselects a position, else the
    // item equal to Value is selected. HorSize is the minimum width of the drop-down.
    void AddLine(const QString& Capt, const QString& Value, int32_t TypeStringOrCombo0ForString = 0,
                 const QVariant& ComboItems = QVariant(), int32_t DefComboIndex = -1, int32_t HorSize = 0);

    // The lines a host makes at load, added when the control is first shown or
    // its lines are first read or changed, before anything else: a window that
    // stays hidden at start-up need not make them.
    void AddLinesWhenNeeded(std::function<void()> addLines);

    // Places and sizes the control and lays its lines out at once, also while it
    // is hidden (Qt holds back the resize events of hidden widgets).
    void Move(int Left, int Top, int Width, int Height);

    // Child controls; element 0 of each array is the hidden template of new lines.
    QLabel* Label1(int index) const { return LineAt(index).Label1; }
    QLineEdit* Text1(int index) const { return LineAt(index).Text1; }
    QComboBox* Combo1(int index) const { return LineAt(index).Combo1; }
    QWidget* Line1(int index) const { return LineAt(index).Line1; }
    QWidget* Picture1 = nullptr;  // the panel that holds the lines and scrolls
    QWidget* Label2 = nullptr;    // the column splitter
    QScrollBar* VScroll1 = nullptr;

signals:
    void MouseUpAtText(int Index, int Button, int Shift, float x, float Y);
    void MouseDownAtText(int Index, int Button, int Shift, float x, float Y);
    // OldText of a value box is the saved text itself: a host that assigns it
    // changes what a restore puts back. RestoreOldForText refuses a text edit.
    void ValueChanged(int32_t AtLine, QString& OldText, bool& RestoreOldForText);
    void DblClickAtLabel(int32_t AtLine);
    void ClickAtLabel(int32_t AtLine);
    // KeyCode is the key's virtual-key code (Insert 45, Delete 46), Shift 1 shift,
    // 2 control, 4 alt. A host that sets KeyCode to 0 stops the box's own handling
    // of the key (Delete, arrows); the character a key types still comes in.
    void KeyDown(int AtLine, int& KeyCode, int& Shift);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Line {
        QLabel* Label1 = nullptr;
        QLineEdit* Text1 = nullptr;
        QComboBox* Combo1 = nullptr;
        QWidget* Line1 = nullptr;
        bool isList = false;
        bool disabled = false;
        int lastListPosition = -1;
        int32_t foreColor = 0;
    };

    const QList<Line>& Lines() const;  // with the lines the host left for later
    const Line& Templates() const;     // lines_[0], its value editors made when first needed
    const Line& LineAt(int index) const;
    bool IndexOk(int32_t Index) const;
    int LineOf(QObject* control) const;  // 0 for a control that is no line's
    void SelectComboItem(int32_t Index, const QString& text);
    void SelectWithoutEvent(QComboBox* list, int position);
    void PlaceLineTop(int index);
    void UserControl_Resize();
    bool UpdateScrollBar();
    int ScrollBarWidthWhenEnabled() const;

    bool Text1_KeyDown(int index, QKeyEvent& key);  // true when the host swallowed the key
    void SaveEditState(const QLineEdit* box);
    void Text1_Change(QLineEdit* box);
    void Text1_Mouse(int index, const QMouseEvent& mouse);
    void Combo1_Click(QComboBox* list);
    void Label1_DblClick(int index);
    void Label2_MouseDown(const QMouseEvent& mouse);
    void Label2_MouseMove(const QMouseEvent& mouse);
    void Label2_MouseUp(const QMouseEvent& mouse);

    QList<Line> lines_;  // lines_[0] holds the templates
    mutable std::function<void()> pendingLines_;
    bool EventsOn = false;
    QString SavedText;
    int32_t SavedSelStart = 0;
    int32_t SavedSelLength = 0;
    int splitterGrab_ = 0;
};
