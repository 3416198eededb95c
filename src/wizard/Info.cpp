/*
 * Shows a two-column list under a title strip, with a scroll bar and a drop-down that opens over a
 * cell. The rows, the selection and the geometry live in model_; the setters change the model
 * first and then repaint the list or call Relayout, which copies the model's geometry to the
 * widgets. ListArea paints from the model and passes mouse events back to Info, where the release
 * of the left button finds the cell and Cell_Click selects its line. Arrow keys and the
 * drop-down's loss of focus arrive through eventFilter, which the constructor installs on the
 * parts.
 */
#include "wizard/Info.h"

#include "platform/colors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace {

// Cells take texts with Windows line breaks, as the streams' details carry them.
QString Lines(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The box is far larger than the text and no word wrap is asked for, so only the line breaks in
// the text add height. The model gets this function in Info's constructor and measures through it.
int MeasuredHeight(const QString& text, const QFont& font) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 100000), 0, Lines(text)).height();
}

Qt::Alignment Horizontal(int32_t alignment) {
    switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

QLabel* TitleLabel(QWidget* strip, const char* name, const QString& text) {
    auto* label = new QLabel(text, strip);  // owned by the title strip
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label lies over the strip, whose fill and underline have to show through.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The title strip: its background and the underline of the titles.
class TitleStrip : public QWidget {
public:
    explicit TitleStrip(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), SystemColor(SysColor::ButtonHighlight));
        painter.setPen(SystemColor(SysColor::WindowText));
        painter.drawLine(0, InfoModel::kTitleHeight - 1, width(), InfoModel::kTitleHeight - 1);
    }
};

// The list area: background, highlight, lines and cells as the model holds them.
class ListArea : public QWidget {
public:
    // Only stores the references: Info passes model_ here from its initialiser list, where the
    // model may not be constructed yet, so nothing in this constructor may read it.
    ListArea(Info& owner, const InfoModel& model) : QWidget(&owner), owner_(owner), model_(model) {
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), SystemColor(SysColor::Light));
        // The highlight goes over the background but under the lines and texts; painted any later,
        // it would cover them.
        for (const QRect& box : model_.HighlightBoxes()) painter.fillRect(box, SystemColor(SysColor::Highlight));
        painter.setPen(SystemColor(SysColor::WindowText));
        painter.drawLine(0, 0, model_.Width(), 0);
        const int lh = model_.LineHeight();
        // Counts from 1 so that each line falls on the last pixel row of its list row: with a line
        // height of 20, row 1 ends at y 19 and row 3 at y 59. Rows() itself counts from 0.
        for (int i = 1; i <= model_.Rows().size(); ++i)
            painter.drawLine(0, i * lh - 1, model_.Rows()[i - 1].separatorEnd, i * lh - 1);
        painter.drawLine(model_.MiddleWidth(), 0, model_.MiddleWidth(), model_.ColumnLineBottom());
        for (const InfoRow& row : model_.Rows())
            for (const InfoCell& cell : row.cells) {
                painter.setFont(cell.font);
                painter.setPen(SystemColor(cell.highlighted ? SysColor::HighlightText : SysColor::ButtonText));
                painter.drawText(cell.place, int(Horizontal(cell.alignment) | Qt::AlignTop), Lines(cell.text));
            }
    }
    void mousePressEvent(QMouseEvent*) override { owner_.Cell_MouseDown(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        owner_.Picture1_MouseUp(event->button(), event->position().x(), event->position().y());
    }

private:
    Info& owner_;
    const InfoModel& model_;
};

}  // namespace

Info::Info(QWidget* parent)
    : QWidget(parent),
      VScroll1(new QScrollBar(Qt::Vertical, this)),
      Picture2(new TitleStrip(this)),
      lblInfoTop1(TitleLabel(Picture2, "lblInfoTop1", QString())),
      lblInfoTop2(TitleLabel(Picture2, "lblInfoTop2", QString())),
      Picture1(new ListArea(*this, model_)),
      Combo1(new QComboBox(Picture1)),
      model_(MeasuredHeight) {
    VScroll1->setObjectName("VScroll1");
    Picture2->setObjectName("Picture2");
    Picture1->setObjectName("Picture1");
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false);
    Combo1->hide();
    VScroll1->setMinimum(0);
    VScroll1->setSingleStep(InfoModel::kScrollArrowStep);
    VScroll1->hide();
    // The scroll bar lies over the title strip, so that both its arrows show.
    VScroll1->raise();
    // Moves made by the user reach the model here. Only the list has to follow them, so Scrolled
    // is enough and Relayout is not needed.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        model_.SetScrollPosition(value);
        Scrolled();
    });
    // A key press goes to the part that has the focus, so each part that can take it is watched.
    for (QWidget* part : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Combo1),
                          static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(Picture2)})
        part->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    Relayout();
}

void Info::resizeEvent(QResizeEvent*) {
    model_.Resize(width(), height());
    Relayout();
}

void Info::Relayout() {
    const InfoScrollBar& bar = model_.ScrollBar();
    {
        // A lower maximum makes the bar clamp its old value and emit valueChanged, which would
        // overwrite the model's position. The maximum is set before the value because the bar
        // limits a value to its current range.
        const QSignalBlocker quiet(VScroll1);  // the range follows; the position is the model's
        VScroll1->setMaximum(bar.maximum);
        VScroll1->setPageStep(bar.pageStep);
        VScroll1->setValue(model_.ScrollPosition());
    }
    VScroll1->setVisible(bar.visible);
    VScroll1->setEnabled(bar.visible);
    VScroll1->setGeometry(model_.Width() - InfoModel::kScrollWidth, 0, InfoModel::kScrollWidth, model_.Height());
    Picture2->setGeometry(0, 0, model_.Width(), InfoModel::kTitleHeight);
    lblInfoTop1->setText(model_.Title1);
    lblInfoTop2->setText(model_.Title2);
    lblInfoTop1->setGeometry(0, 0, model_.Title1Width(), InfoModel::kTitleHeight);
    lblInfoTop2->setGeometry(model_.Title2Place().adjusted(0, 0, 0, 21 - InfoModel::kTitleHeight));
    Scrolled();
    update();
}

void Info::Scrolled() {
    // Scrolling moves the whole list widget instead of painting it at an offset. Painting, mouse
    // positions and the drop-down, a child of the list, therefore all use the list's own
    // coordinates.
    Picture1->setGeometry(0, model_.ListTop(), model_.ListWidth(), model_.ListHeight());
    Picture1->update();
}

void Info::SetMiddleWidth(int32_t Value) {
    model_.SetMiddleWidth(Value);
    Relayout();
}

// Only the list is repainted here, as in the alignment and caption setters. AddLine, RemoveLine,
// Clear and SetMiddleWidth call Relayout instead, as they can also affect the scroll bar, the
// titles or the size of the list.
void Info::SetFont(int32_t Index, int32_t Col, const QFont& NewFont) {
    model_.SetFont(Index, Col, NewFont);
    Picture1->update();
}

void Info::ComboClear() {
    model_.ComboClear();
    Combo1->clear();
}

// The items are held both in the model and in Combo1, and indexes pass between the two, so both
// lists must change together and keep the same order.
void Info::ComboAddItem(const QString& Item) {
    model_.ComboAddItem(Item);
    Combo1->addItem(Item);
}

void Info::SetVerticalAlingment(int32_t Index, int32_t Col, int32_t VerticalAlingment) {
    model_.SetVerticalAlingment(Index, Col, VerticalAlingment);
    Picture1->update();
}

void Info::SetAlingment(int32_t Index, int32_t Col, int32_t Value) {
    model_.SetAlingment(Index, Col, Value);
    Picture1->update();
}

void Info::SetCaption(int32_t Index, int32_t Col, const QString& Value) {
    model_.SetCaption(Index, Col, Value);
    Picture1->update();
}

void Info::Clear() {
    model_.Clear();
    Relayout();
}

void Info::RemoveLine(int32_t Index) {
    model_.RemoveLine(Index);
    Relayout();
}

void Info::AddLine(const QStringList& Captions, int32_t LineAlingment, int32_t VerticalAlingment) {
    model_.AddLine(Captions, LineAlingment, VerticalAlingment);
    Relayout();
}

void Info::SetTitle1(const QString& Value) {
    model_.Title1 = Value;
    lblInfoTop1->setText(Value);
}

void Info::SetTitle2(const QString& Value) {
    model_.Title2 = Value;
    lblInfoTop2->setText(Value);
}

void Info::SetComboText(const QString& aText) { Combo1->setCurrentIndex(model_.SetComboText(aText)); }

void Info::SelectLine(int32_t i) {
    model_.SelectLine(i);
    Relayout();
}

void Info::Cell_MouseDown() { Combo1->hide(); }

void Info::Cell_Click(int32_t i, int32_t c) {
    // If the drop-down still has the focus, it loses it here, and Combo1_LostFocus hands its
    // choice to the model before SelectLine moves to the new line.
    Picture1->setFocus(Qt::MouseFocusReason);
    SelectLine(i);
    if (model_.ColumnForCombo != c) {
        Combo1->hide();
        return;
    }
    const InfoComboPlace place = model_.ComboPlace(i, c);
    // The box is never lower than its own minimum: a cell 15 pixels high with a minimum of 22
    // gives 22, and the box then reaches below the cell.
    Combo1->setGeometry(place.place.x(), place.place.y(), place.place.width(),
                        std::max(place.place.height(), Combo1->minimumSizeHint().height()));
    Combo1->setCurrentIndex(place.selected);
    Combo1->show();
    Combo1->raise();
    // The focus has to be in the box, because its choice is taken over when the focus leaves it.
    Combo1->setFocus(Qt::OtherFocusReason);
}

void Info::Picture1_MouseUp(Qt::MouseButton Button, double X, double Y) {
    if (Button != Qt::LeftButton) return;
    // A release outside the cells gives no cell and changes nothing.
    if (const auto cell = model_.CellAt(X, Y)) Cell_Click(cell->first, cell->second);
}

void Info::Combo1_LostFocus() {
    Combo1->hide();
    // The choice reaches the model only here, not while the user moves through the items.
    model_.ComboChosen(Combo1->currentIndex());
    Picture1->update();
}

// The outline, seen where the parts leave the control's own background bare
// (below a cleared list).
void Info::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(SystemColor(SysColor::WindowText));
    // The pen draws the right and bottom edges at x + width and y + height, so one pixel is taken
    // off: a control 200 wide has its right edge at 199.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

// The control itself is not watched by eventFilter, so the focus goes to the list, where Up and
// Down are seen.
void Info::mousePressEvent(QMouseEvent*) { Picture1->setFocus(Qt::MouseFocusReason); }

// Up and Down act wherever the focus is inside the control, and still reach the part.
bool Info::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) model_.KeyUp();
        if (key == Qt::Key_Down) model_.KeyDown();
        if (key == Qt::Key_Up || key == Qt::Key_Down) Relayout();
        // The drop-down's extended keyboard: Down opens its list, F4 does not.
        if (watched == Combo1 && key == Qt::Key_Down) {
            Combo1->showPopup();
            // Keeps the key from the box, which would otherwise also step to its next item.
            return true;
        }
        if (watched == Combo1 && key == Qt::Key_F4) return true;
    }
    // Opening the drop-down's own list also takes the focus from the box, with the popup reason.
    // Without this test the box would be hidden as soon as its list opened.
    if (watched == Combo1 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Combo1_LostFocus();
    return QWidget::eventFilter(watched, event);
}
