/*
 * Shows a scrolling list of names and values, each value edited in a text box or a combo box.
 * Element 0 of lines_ holds hidden templates, so lines count from 1, and the width of its Label1
 * is the place of the column splitter. A line owns both editors, and isList picks the one shown.
 * Lines can be made late: Lines() runs a waiting maker before the list is read. Input comes
 * through eventFilter, which saves a text box's state before an edit so that Text1_Change can put
 * it back if the host refuses. EventsOn is false while code sets a value, which keeps ValueChanged
 * silent.
 */
#include "properties/Properties.h"

#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/vbcompat.h"
#include "services/Module1.h"

#include <optional>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <utility>

namespace {

constexpr int SplitterWidth = 2;
constexpr int ScrollBarWidth = 16;
constexpr int MinimumNameWidth = 10;
constexpr int MinimumValueWidth = 20;
constexpr int LineFontPoints = 8;  // fits the 21-pixel lines

// Keys that type a character (a key press, as opposed to a mere key down).
bool TypesCharacter(const QKeyEvent& key) { return !key.text().isEmpty() || key.key() == Qt::Key_Backspace; }

// The texts of an array or a collection; nothing for any other kind of value.
std::optional<QStringList> ListTexts(const QVariant& items) {
    if (items.typeId() == QMetaType::QStringList) return items.toStringList();
    if (items.typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList texts;
    // Each element goes through QVariant's own conversion: a number 5 becomes "5", and what has no
    // text form becomes an empty item.
    for (const QVariant& item : items.toList()) texts << item.toString();
    return texts;
}

// Appends items without moving the selection (a list would otherwise select its first item).
void AppendItems(QComboBox* list, const QStringList& items) {
    // Unblocked, the passing selection of the first item and its undoing would each reach
    // Combo1_Click like a choice of the user.
    const QSignalBlocker blocker(list);
    const int selected = list->currentIndex();
    list->addItems(items);
    list->setCurrentIndex(selected);
}

// A control of a new line: a copy of its array's template (size, colours). The
// font comes from the panel, as the template's did: set on each copy, it would
// be propagated again through each combo box's list.
template <typename Control>
Control* CopyOf(const Control* model, int index) {
    auto* copy = new Control(model->parentWidget());
    copy->setObjectName(model->objectName());
    // LineOf reads this number to get from a control back to its line.
    copy->setProperty("Index", index);
    copy->setPalette(model->palette());
    copy->setAutoFillBackground(model->autoFillBackground());
    copy->setBackgroundRole(model->backgroundRole());
    copy->setForegroundRole(model->foregroundRole());
    copy->resize(model->size());
    return copy;
}

template <typename Control>
Control* MakeTemplate(QWidget* panel, const char* name, int width, int height) {
    auto* control = new Control(panel);
    control->setObjectName(name);
    control->setProperty("Index", 0);
    control->setGeometry(0, -height, width, height);
    control->hide();
    return control;
}

void ShowBoundsError() { MsgBox(QStringLiteral("Index out of bounds"), vbOKOnly); }

}  // namespace

Properties::Properties(QWidget* parent) : QWidget(parent) {
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    Picture1->move(0, 0);
    QFont lineFont = Picture1->font();  // inherited by every line control
    lineFont.setPointSize(LineFontPoints);
    Picture1->setFont(lineFont);

    Line templates;
    templates.Label1 = MakeTemplate<QLabel>(Picture1, "Label1", 73, 17);
    templates.Label1->setTextFormat(Qt::PlainText);
    templates.Label1->setIndent(2);
    templates.Label1->setForegroundRole(QPalette::WindowText);
    templates.Line1 = MakeTemplate<QWidget>(Picture1, "Line1", 1, 1);
    templates.Line1->setAutoFillBackground(true);
    templates.Line1->setBackgroundRole(QPalette::Window);
    QPalette grey = templates.Line1->palette();
    // The separators take the colour of disabled text; CopyOf hands this palette on to each new
    // line.
    grey.setColor(QPalette::Window, grey.color(QPalette::Disabled, QPalette::WindowText));
    templates.Line1->setPalette(grey);
    // Must come before the splitter and the first layout, which read MiddleWidth from lines_[0].
    lines_.append(templates);

    // Created after the panel, so both stay in front of it.
    Label2 = new QWidget(this);
    Label2->setObjectName("Label2");
    Label2->setAutoFillBackground(true);
    Label2->setBackgroundRole(QPalette::Dark);
    Label2->setCursor(Qt::SizeHorCursor);
    Label2->setGeometry(MiddleWidth(), 0, SplitterWidth, height());
    Label2->installEventFilter(this);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    VScroll1->setGeometry(width() - ScrollBarWidth, 0, ScrollBarWidth, height());
    // Scrolling moves the whole panel: a value of 30 puts it at y = -30, while the splitter and
    // the bar stay where they are.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { Picture1->move(0, -value); });

    UserControl_Resize();
}

void Properties::AddLinesWhenNeeded(std::function<void()> addLines) {
    Lines();  // earlier ones first
    pendingLines_ = std::move(addLines);
}

const QList<Properties::Line>& Properties::Lines() const {
    // The maker is taken out before it runs: the AddLine calls it makes come back here and would
    // otherwise start it again without end.
    if (pendingLines_) std::exchange(pendingLines_, nullptr)();
    return lines_;
}

// The value editors' templates are made with the first line or when first asked
// for: a list that stays empty (a hidden window's) never lays out a text box.
const Properties::Line& Properties::Templates() const {
    // The const_cast lets a const reader, LineAt for one, be the first to need the editors. Both
    // are made together, so the test of Text1 covers Combo1 too.
    Line& templates = const_cast<Properties*>(this)->lines_[0];
    if (!templates.Text1) {
        templates.Text1 = MakeTemplate<QLineEdit>(Picture1, "Text1", 77, 21);
        templates.Combo1 = MakeTemplate<QComboBox>(Picture1, "Combo1", 65, 21);
    }
    return templates;
}

const Properties::Line& Properties::LineAt(int index) const {
    Lines();
    return index == 0 ? Templates() : lines_.at(index);
}

bool Properties::IndexOk(int32_t Index) const {
    // Asking LinesCount runs a waiting maker, so callers may index lines_ directly once this
    // returns true. With three lines, 1 to 3 pass; 0, the templates, and 4 show the message, and
    // the callers then return an empty value or do nothing.
    if (Index >= 1 && Index <= LinesCount()) return true;
    ShowBoundsError();
    return false;
}

int Properties::LineOf(QObject* control) const {
    // A control without the property gives 0, which is no line.
    const int index = control->property("Index").toInt();
    if (index < 1 || index > LinesCount()) return 0;
    const Line& line = lines_[index];
    const bool owned = control == line.Label1 || control == line.Text1 || control == line.Combo1;
    return owned ? index : 0;
}

// ---- members ----

QString Properties::TextToolTip(int32_t Index) const {
    if (!IndexOk(Index)) return {};
    const Line& line = lines_[Index];
    return line.isList ? line.Combo1->toolTip() : line.Text1->toolTip();
}

void Properties::SetTextToolTip(int32_t Index, const QString& Value) {
    if (!IndexOk(Index)) return;
    const Line& line = lines_[Index];
    if (line.isList) line.Combo1->setToolTip(Value);
    else
        line.Text1->setToolTip(Value);
}

QString Properties::LabelToolTip(int32_t Index) const {
    return IndexOk(Index) ? lines_[Index].Label1->toolTip() : QString();
}

void Properties::SetLabelToolTip(int32_t Index, const QString& Value) {
    if (IndexOk(Index)) lines_[Index].Label1->setToolTip(Value);
}

int32_t Properties::LabelForeColor(int32_t Index) const { return IndexOk(Index) ? lines_[Index].foreColor : 0; }

void Properties::SetLabelForeColor(int32_t Index, int32_t color) {
    if (!IndexOk(Index)) return;
    Line& line = lines_[Index];
    line.foreColor = color;
    // Starts from the template's palette, not the label's own, so that a negative color takes back
    // a colour set earlier. The number itself is kept in foreColor, since LabelForeColor could not
    // read it back from the palette.
    QPalette palette = lines_[0].Label1->palette();
    if (color >= 0) {
        uint8_t red = 0, green = 0, blue = 0;
        ColorToRGB(color, red, green, blue);
        palette.setColor(QPalette::WindowText, QColor(red, green, blue));
    }
    line.Label1->setPalette(palette);
}

bool Properties::ItemEnabled(int32_t Index) const { return IndexOk(Index) && !lines_[Index].disabled; }

void Properties::SetItemEnabled(int32_t Index, bool Value) {
    if (!IndexOk(Index)) return;
    Line& line = lines_[Index];
    // Both editors are set, also the hidden one, so that the state still holds after SetItemType
    // swaps them. The label stays enabled and goes on reporting clicks.
    line.Text1->setEnabled(Value);
    line.Combo1->setEnabled(Value);
    line.disabled = !Value;
}

// Without the templates at 0, and with the lines of a waiting maker, which Lines() makes first.
int32_t Properties::LinesCount() const { return static_cast<int32_t>(Lines().size()) - 1; }

QString Properties::Caption(int32_t Index, int32_t Col) const {
    if (!IndexOk(Index)) return {};
    const Line& line = lines_[Index];
    switch (Col) {
    case 1: return line.Label1->text();
    case 2: return line.isList ? line.Combo1->currentText() : line.Text1->text();
    default: MsgBox(QStringLiteral("Error in column"), vbOKOnly); return {};
    }
}

void Properties::SetCaption(int32_t Index, int32_t Col, const QString& Value) {
    if (!IndexOk(Index)) return;
    const Line& line = lines_[Index];
    switch (Col) {
    case 1: line.Label1->setText(Value); break;
    case 2:
        if (line.isList) {
            // SelectComboItem leaves the selection alone when it finds no match, so it is dropped
            // first: a Value that is not in the list then reads back as an empty text, not as the
            // former item.
            SelectWithoutEvent(line.Combo1, -1);
            SelectComboItem(Index, Value);
        } else {
            EventsOn = false;
            line.Text1->setText(Value);
            EventsOn = true;
        }
        break;
    default: MsgBox(QStringLiteral("Error in column"), vbOKOnly);
    }
}

int32_t Properties::MiddleWidth() const { return lines_[0].Label1->width(); }

void Properties::SetMiddleWidth(double Value) {
    const int32_t left = CLng(Value);
    Label2->move(left, 0);
    QLabel* model = lines_[0].Label1;
    // MiddleWidth reads this width, so it has to be set before the layout that follows.
    model->resize(left, model->height());
    UserControl_Resize();
}

void Properties::Clear() {
    // Makes the lines still waiting so that they are removed too; left pending, they would turn up
    // later in the emptied list.
    Lines();
    for (int i = 1; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Deleted later: a host may clear the list from inside one of its events.
        for (QWidget* control : std::initializer_list<QWidget*>{line.Label1, line.Text1, line.Combo1, line.Line1}) {
            control->hide();
            control->deleteLater();
        }
    }
    // Only the templates stay. The removed controls now belong to no line, so LineOf gives 0 for
    // them and their late events are ignored.
    lines_.resize(1);
    Picture1->resize(Picture1->width(), height());
    UpdateScrollBar();
    Picture1->update();
}

void Properties::ClearItemsInCombo(int32_t Index) {
    if (!IndexOk(Index)) return;
    Line& line = lines_[Index];
    const QSignalBlocker blocker(line.Combo1);
    line.Combo1->clear();
    // With its signals blocked the list does not reach Combo1_Click, which otherwise keeps this
    // position, so it is reset by hand.
    line.lastListPosition = -1;
}

void Properties::AddItemsInCombo(int32_t Index, const QVariant& ComboItems) {
    if (!IndexOk(Index)) return;
    // A list adds its elements and a single string one item; any other kind of value adds nothing.
    // The selection stays as it was.
    if (auto texts = ListTexts(ComboItems)) AppendItems(lines_[Index].Combo1, *texts);
    else if (ComboItems.typeId() == QMetaType::QString)
        AppendItems(lines_[Index].Combo1, {ComboItems.toString()});
}

int32_t Properties::ItemType(int32_t Index) const {
    if (!IndexOk(Index)) return 0;
    return lines_[Index].isList ? -1 : 0;
}

void Properties::SetItemType(int32_t Index, int32_t TypeStringOrCombo0ForString) {
    if (!IndexOk(Index)) return;
    Line& line = lines_[Index];
    // Each editor keeps its own content: the value is not carried over from one to the other.
    line.isList = TypeStringOrCombo0ForString != 0;
    line.Text1->setVisible(!line.isList);
    line.Combo1->setVisible(line.isList);
}

void Properties::AddLine(const QString& Capt, const QString& Value, int32_t TypeStringOrCombo0ForString,
                         const QVariant& ComboItems, int32_t DefComboIndex, int32_t HorSize) {
    Lines();
    const int n = static_cast<int>(lines_.size());
    const Line model = Templates();  // a copy: appending may move the lines
    Line line;
    line.Label1 = CopyOf(model.Label1, n);
    line.Label1->setTextFormat(Qt::PlainText);
    line.Label1->setIndent(model.Label1->indent());
    line.Label1->installEventFilter(this);
    line.Text1 = CopyOf(model.Text1, n);
    line.Text1->installEventFilter(this);
    QLineEdit* box = line.Text1;
    connect(box, &QLineEdit::textChanged, this, [this, box] { Text1_Change(box); });
    line.Combo1 = CopyOf(model.Combo1, n);
    QComboBox* list = line.Combo1;
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { Combo1_Click(list); });
    line.Line1 = CopyOf(model.Line1, n);
    line.foreColor = SystemColorValue(SysColor::ButtonText);
    line.isList = TypeStringOrCombo0ForString != 0;
    // Appended before it is filled, since PlaceLineTop, SelectComboItem and LineOf find the line
    // through lines_.
    lines_.append(line);

    line.Label1->setText(Capt);
    // The box is already connected and in the list, so its first text would be reported as an
    // edit.
    EventsOn = false;
    box->setText(Value);
    EventsOn = true;
    // Three lines of 21 pixels give a panel of 64. That is a little more than the lines cover, as
    // neighbours overlap by one pixel.
    Picture1->resize(Picture1->width(), model.Text1->height() * n + 1);

    PlaceLineTop(n);
    line.Label1->show();
    line.Line1->show();
    box->setVisible(!line.isList);
    list->setVisible(line.isList);
    if (HorSize > 0) list->view()->setMinimumWidth(HorSize);

    if (line.isList) {
        if (auto texts = ListTexts(ComboItems)) {
            AppendItems(list, *texts);
            // An index outside the list is ignored, which leaves the choice to the search for
            // Value below.
            if (DefComboIndex > -1 && DefComboIndex < list->count()) SelectWithoutEvent(list, DefComboIndex);
        }
    }
    // Reached without a usable DefComboIndex. The search finds nothing in the empty list of a text
    // line, and a Value missing from a filled list leaves nothing selected.
    if (list->currentIndex() == -1) SelectComboItem(n, Value);
    // Laid out at once, also when the scroll bar shows, so that its range takes in the new line.
    UserControl_Resize();
}

void Properties::SelectComboItem(int32_t Index, const QString& text) {
    QComboBox* list = lines_[Index].Combo1;
    // The whole text must match, case included; of equal items the first is taken.
    const int position = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (position >= 0) SelectWithoutEvent(list, position);
}

void Properties::SelectWithoutEvent(QComboBox* list, int position) {
    // A flag instead of blocked signals: Combo1_Click still runs and records the new
    // lastListPosition, and only ValueChanged is held back. The next choice of the user then
    // reports the right old text.
    EventsOn = false;
    list->setCurrentIndex(position);
    EventsOn = true;
}

// ---- layout ----

void Properties::PlaceLineTop(int index) {
    const Line& previous = lines_[index - 1];
    const Line& line = lines_[index];
    const int height = line.Text1->height();
    const int top = previous.Text1->y() + previous.Text1->height() - 1;
    line.Text1->move(line.Text1->x(), top);
    line.Combo1->move(line.Combo1->x(), top);
    line.Label1->move(0, top + 3);
    line.Line1->move(-1, top + height - 1);
}

void Properties::Move(int Left, int Top, int Width, int Height) {
    const QSize before = size();
    setGeometry(Left, Top, Width, Height);
    if (!isVisible() && size() != before) UserControl_Resize();  // a shown control has had its resize event
}

void Properties::resizeEvent(QResizeEvent*) { UserControl_Resize(); }

// A list filled through AddLinesWhenNeeded gets its lines here at the latest.
void Properties::showEvent(QShowEvent*) { Lines(); }

void Properties::UserControl_Resize() {
    // Comes first because the value column gives up the bar's width. At width 200 with the
    // splitter at 73, values start at 75 and are 125 wide, or 109 beside the 16-pixel bar.
    const bool needed = UpdateScrollBar();
    const int M = MiddleWidth();
    const int valueLeft = M + SplitterWidth;
    const int valueWidth = width() - valueLeft - (needed ? VScroll1->width() : 0);
    // Walks lines_ itself, not Lines(), so that a resize does not set off a waiting maker.
    for (int i = 1; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        line.Text1->setGeometry(valueLeft, line.Text1->y(), valueWidth, line.Text1->height());
        line.Combo1->setGeometry(valueLeft, line.Combo1->y(), valueWidth, line.Combo1->height());
        line.Label1->resize(M, line.Label1->height());
        line.Line1->resize(valueLeft + 1, 1);  // from x = -1 to the value column
    }
    Label2->setGeometry(M, 0, SplitterWidth, height());
    Picture1->resize(width(), Picture1->height());
    VScroll1->setGeometry(width() - VScroll1->width(), 0, VScroll1->width(), height());
}

bool Properties::UpdateScrollBar() {
    const int n = static_cast<int>(lines_.size()) - 1;  // the lines made so far
    // The text box template may not exist yet while there are no lines; the first AddLine makes
    // it.
    const int H = n > 0 ? lines_[0].Text1->height() : 0;
    const int SH = height();
    // Each line adds its height less the shared pixel: ten lines of 21 take 200, so a height of
    // 200 needs no bar and 190 does. The panel is then 211 high and the range ends at 21.
    const bool needed = n * H - n > SH;
    VScroll1->setEnabled(needed);
    VScroll1->setVisible(needed);
    if (n * H > SH) {
        VScroll1->setMaximum(Picture1->height() - SH);
        VScroll1->setPageStep(SH);
    }
    // Without a scroll bar nothing could bring back lines scrolled away above the top.
    if (!needed) VScroll1->setValue(0);
    return needed;
}

// isEnabledTo leaves out whether this control or a parent is disabled, so a disabled list still
// counts the width of its bar.
int Properties::ScrollBarWidthWhenEnabled() const { return VScroll1->isEnabledTo(this) ? VScroll1->width() : 0; }

// ---- user input ----

bool Properties::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: Label2_MouseDown(static_cast<QMouseEvent&>(*event)); break;
        case QEvent::MouseMove: Label2_MouseMove(static_cast<QMouseEvent&>(*event)); break;
        case QEvent::MouseButtonRelease: Label2_MouseUp(static_cast<QMouseEvent&>(*event)); break;
        default: break;
        }
        return false;
    }
    const int index = LineOf(watched);
    // Controls of a cleared line end here; Qt handles their events as usual.
    if (index == 0) return false;
    const Line& line = lines_[index];
    if (watched == line.Text1) {
        switch (event->type()) {
        case QEvent::KeyPress: return Text1_KeyDown(index, static_cast<QKeyEvent&>(*event));
        case QEvent::MouseButtonPress:
            // A middle-button or menu paste follows; a refusal must restore this box's own text.
            if (EventsOn) SaveEditState(line.Text1);
            Text1_Mouse(index, static_cast<QMouseEvent&>(*event));
            break;
        case QEvent::MouseButtonRelease: Text1_Mouse(index, static_cast<QMouseEvent&>(*event)); break;
        case QEvent::Drop:
            if (EventsOn) SaveEditState(line.Text1);
            break;
        default: break;
        }
    } else if (watched == line.Label1 && line.Label1->isEnabled() &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        // The host may clear the list in answer, so line is not used after this. A double click
        // first arrives as a press and so reports ClickAtLabel before DblClickAtLabel.
        if (event->type() == QEvent::MouseButtonPress) emit ClickAtLabel(index);
        else
            Label1_DblClick(index);
    }
    return false;
}

bool Properties::Text1_KeyDown(int index, QKeyEvent& key) {
    QLineEdit* box = lines_[index].Text1;
    int KeyCode = VirtualKeyCode(key);
    // Tells a key that the host sets to 0 from one that had no code to begin with, which must not
    // be swallowed.
    const int pressed = KeyCode;
    int Shift = ShiftState(key.modifiers());
    // The host may change KeyCode. Set to 0, it stops an arrow key, while a typed letter still
    // goes in. The box stays valid even if the host clears the list, since Clear defers the
    // deletion.
    emit KeyDown(index, KeyCode, Shift);
    if (KeyCode == vbKeyInsert || KeyCode == vbKeyDelete) SaveEditState(box);
    // A code set to 0 stops the box's own handling of the key; what the key
    // types comes in all the same, as a key press of its own.
    if (pressed != 0 && KeyCode == 0 && !TypesCharacter(key)) return true;
    // The key press proper: the text before a typed character is what a refusal restores.
    if (TypesCharacter(key) && EventsOn) SaveEditState(box);
    return false;
}

void Properties::SaveEditState(const QLineEdit* box) {
    SavedText = box->text();
    // With a selection the cursor may stand at either end of it, so its start is saved; without
    // one selectionStart has no position to give.
    SavedSelStart = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    SavedSelLength = box->selectionLength();
}

void Properties::Text1_Change(QLineEdit* box) {
    const int index = LineOf(box);
    if (!EventsOn || index == 0) return;
    bool RestoreOldForText = false;
    // The box already holds the new text, so the host gets the old one from SavedText and refuses
    // the edit by setting the flag.
    emit ValueChanged(index, SavedText, RestoreOldForText);
    if (!RestoreOldForText) return;
    // Putting the text back changes it again, and with events on the host would be asked about its
    // own refusal. For example, an x typed after "12" is taken out and the cursor returns to
    // position 2.
    EventsOn = false;
    box->setText(SavedText);
    box->setCursorPosition(SavedSelStart);
    if (SavedSelLength > 0) box->setSelection(SavedSelStart, SavedSelLength);
    EventsOn = true;
}

void Properties::Text1_Mouse(int index, const QMouseEvent& mouse) {
    const int Button = ButtonNumber(mouse.button());
    const int Shift = ShiftState(mouse.modifiers());
    const auto x = static_cast<float>(mouse.position().x());
    const auto Y = static_cast<float>(mouse.position().y());
    if (mouse.type() == QEvent::MouseButtonPress) emit MouseDownAtText(index, Button, Shift, x, Y);
    else
        emit MouseUpAtText(index, Button, Shift, x, Y);
}

void Properties::Combo1_Click(QComboBox* list) {
    const int index = LineOf(list);
    if (index == 0) return;
    // Runs for changes made by code too; for those EventsOn is false and just the position below
    // is updated.
    const int selected = list->currentIndex();
    // Copied out because the line may be gone once the host has answered. Going from item 0 to
    // item 2, it is 0 and gives the old text.
    const int last = lines_[index].lastListPosition;
    if (EventsOn && selected != last) {
        QString OldText = list->itemText(last);  // empty when nothing was selected before
        bool RestoreOldForText = false;          // a list change cannot be refused
        emit ValueChanged(index, OldText, RestoreOldForText);
    }
    // The host may have emptied the control meanwhile.
    if (LineOf(list) == index) lines_[index].lastListPosition = list->currentIndex();
}

void Properties::Label1_DblClick(int index) {
    const Line& line = lines_[index];
    if (!line.isList) {
        line.Text1->setSelection(0, static_cast<int>(line.Text1->text().size()));
        if (line.Text1->isEnabled()) line.Text1->setFocus(Qt::MouseFocusReason);
    } else if (line.Combo1->isEnabled()) {
        line.Combo1->setFocus(Qt::MouseFocusReason);
    }
    // Sent last, since the host may clear the list and line would then refer to nothing.
    emit DblClickAtLabel(index);
}

// ---- column splitter ----

void Properties::Label2_MouseDown(const QMouseEvent& mouse) {
    // Where within the bar the pointer took hold, so that the bar does not jump under it.
    if (ButtonNumber(mouse.button()) == 1) splitterGrab_ = qRound(mouse.position().x());
}

void Properties::Label2_MouseMove(const QMouseEvent& mouse) {
    // Positions are relative to the bar, which moves along: at x = 73, held at 1, a pointer now at
    // 11 moves it to 83 and is at 1 again. Only the bar moves here; the columns follow on release.
    if (ButtonNumber(mouse.buttons()) == 1) Label2->move(Label2->x() + qRound(mouse.position().x()) - splitterGrab_, 0);
}

void Properties::Label2_MouseUp(const QMouseEvent& mouse) {
    if (ButtonNumber(mouse.button()) != 1) return;
    int left = qMax(Label2->x(), MinimumNameWidth);
    const int rightEdge = width() - SplitterWidth - ScrollBarWidthWhenEnabled();
    // Checked after the name's minimum, so the value column wins where both do not fit. At width
    // 200 with the bar enabled, rightEdge is 182 and the splitter stops at 162.
    if (rightEdge - left < MinimumValueWidth) left = rightEdge - MinimumValueWidth;
    QLabel* model = lines_[0].Label1;
    model->resize(left, model->height());
    // Lays out the columns and puts the splitter itself at the corrected place.
    UserControl_Resize();
}
