/*
 * Holds a two-column list as plain numbers: a rectangle for each cell, the bands behind the
 * selected row, and the range and position of the scroll bar. Adding or removing a row sets a new
 * list height, from which the bar's range follows; a visible bar in turn takes its width from the
 * second column. Row and column numbers count from 1 here while the storage counts from 0. CellOf
 * converts but does not check, so IndexOk or CellOk has to come first for numbers given by a
 * caller.
 */
#include "wizard/InfoModel.h"

#include "platform/dialogs.h"
#include "platform/vbcompat.h"

InfoModel::InfoModel(TextHeight textHeight) : textHeight_(std::move(textHeight)) { Resize(width_, height_); }

void InfoModel::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    UpdateScrollBar();
    listHeight_ = std::max(height_, LineCount() * lineHeight_);
}

QRect InfoModel::Title2Place() const { return QRect(title1Width_, 0, Column2Width(), kTitleHeight); }

// The first title is two pixels wider than the value: 89 gives 91, the pair the members start
// with. Placed rows hold their own column rectangles, so each one has to be placed again.
void InfoModel::SetMiddleWidth(int32_t Value) {
    middle_ = Value;
    title1Width_ = Value + 2;
    for (InfoRow& row : rows_) PlaceColumns(row);
}

// The second cell starts where the first ends and leaves room for a visible bar: in a control 320
// wide with a first column of 91 it gets 320 - 91 - 19 = 210.
void InfoModel::PlaceColumns(InfoRow& row) const {
    row.cells[0].place.setLeft(0);
    row.cells[0].place.setWidth(title1Width_);
    row.cells[1].place.moveLeft(row.cells[0].place.width());
    row.cells[1].place.setWidth(Column2Width());
}

bool InfoModel::IndexOk(int32_t Index) const {
    if (Index >= 1 && Index <= LineCount()) return true;
    MsgBox(QStringLiteral("Index out of bounds"));
    return false;
}

// The row is checked first, so a call with both numbers wrong shows one message, not two.
bool InfoModel::CellOk(int32_t Index, int32_t Col) const {
    if (!IndexOk(Index)) return false;
    if (Col == 1 || Col == 2) return true;
    MsgBox(QStringLiteral("Error in column"));
    return false;
}

// A top-aligned cell fills its whole row; the others are only as high as their text, cut to the
// row. Row 2 with height 33 and a text of 13: centred it starts at 33 + 20 / 2 + 1 = 44, at the
// bottom at 66 - 13 = 53.
void InfoModel::PlaceVertically(int32_t Index, InfoCell& cell) const {
    const int lh = lineHeight_;
    if (cell.verticalAlignment == 0) {
        cell.place.setTop((Index - 1) * lh);
        cell.place.setHeight(lh);
        return;
    }
    const int measured = textHeight_(cell.text, cell.font);
    const int d = measured > lh ? lh : measured;
    // Halved and truncated towards zero: C++ division does just that.
    const int top = cell.verticalAlignment == 2 ? (Index - 1) * lh + (lh - d) / 2 + 1 : Index * lh - d;
    // The top goes first: setTop leaves the bottom edge where it was and so changes the height,
    // which setHeight then puts right.
    cell.place.setTop(top);
    cell.place.setHeight(d);
}

void InfoModel::AddLine(const QStringList& Captions, int32_t LineAlingment, int32_t VerticalAlingment) {
    InfoRow row;
    const int32_t m = LineCount() + 1;
    for (int c = 0; c < 2; ++c) {
        row.cells[c].alignment = LineAlingment;
        if (c < Captions.size()) row.cells[c].text = Captions[c];
        row.cells[c].verticalAlignment = VerticalAlingment;
    }
    PlaceColumns(row);
    for (InfoCell& cell : row.cells) PlaceVertically(m, cell);
    row.separatorEnd = width_;
    rows_.append(row);
    // Only after the append, because the scroll bar's visibility depends on the number of rows
    // held.
    SetListHeight(m * lineHeight_);
}

void InfoModel::RemoveLine(int32_t Index) {
    if (!IndexOk(Index)) return;
    const int32_t n = LineCount();
    // The cells below move up one row; the text colours stay with the rows.
    for (int32_t i = Index; i < n; ++i)
        for (int c = 0; c < 2; ++c) {
            // Each cell is overwritten with the one below, so its highlight flag is kept aside and
            // put back. Moving the top by one row height keeps the offset a centred or bottom cell
            // has inside its row.
            InfoCell& cell = rows_[i - 1].cells[c];
            const InfoCell& below = rows_[i].cells[c];
            const bool highlighted = cell.highlighted;
            cell = below;
            cell.place.moveTop(below.place.top() - lineHeight_);
            cell.highlighted = highlighted;
        }
    rows_.removeLast();
    SetListHeight((n - 1) * lineHeight_);
    // Pulls a selection past the end back to the last row, or to 0, no selection, when the list is
    // now empty.
    if (selected_ > n - 1) selected_ = n - 1;
}

void InfoModel::Clear() {
    rows_.clear();
    listHeight_ = height_ - kTitleHeight - 10;
    UpdateScrollBar();
    selected_ = 0;
    highlight_.clear();
}

void InfoModel::SetListHeight(int height) {
    listHeight_ = height;
    UpdateScrollBar();
    columnLineBottom_ = listHeight_;
}

// Rows have the height without the title strip. A control 73 high shows 56 pixels, so two rows of
// 33 need the bar, with a maximum of 66 - 56 = 10. A hidden bar keeps its old maximum and page
// step.
void InfoModel::UpdateScrollBar() {
    const int visible = height_ - kTitleHeight;
    scrollBar_.visible = LineCount() * lineHeight_ > visible;
    if (!scrollBar_.visible) return;
    scrollBar_.maximum = listHeight_ - visible;
    scrollBar_.pageStep = visible;
}

QString InfoModel::Caption(int32_t Index, int32_t Col) const {
    return CellOk(Index, Col) ? CellOf(Index, Col).text : QString();
}

void InfoModel::SetCaption(int32_t Index, int32_t Col, const QString& Value) {
    if (!CellOk(Index, Col)) return;
    CellOf(Index, Col).text = Value;
    // A centred or bottom cell is as high as its text, so a new text needs a new place.
    PlaceVertically(Index, CellOf(Index, Col));
}

int32_t InfoModel::Alingment(int32_t Index, int32_t Col) const {
    return CellOk(Index, Col) ? CellOf(Index, Col).alignment : 0;
}

void InfoModel::SetAlingment(int32_t Index, int32_t Col, int32_t Value) {
    if (CellOk(Index, Col)) CellOf(Index, Col).alignment = Value;
}

int32_t InfoModel::VerticalAlingment(int32_t Index, int32_t Col) const {
    return CellOk(Index, Col) ? CellOf(Index, Col).verticalAlignment : 0;
}

void InfoModel::SetVerticalAlingment(int32_t Index, int32_t Col, int32_t VerticalAlingment) {
    if (!CellOk(Index, Col)) return;
    CellOf(Index, Col).verticalAlignment = VerticalAlingment;
    PlaceVertically(Index, CellOf(Index, Col));
}

std::optional<QFont> InfoModel::Font(int32_t Index, int32_t Col) const {
    if (!CellOk(Index, Col)) return std::nullopt;
    return CellOf(Index, Col).font;
}

void InfoModel::SetFont(int32_t Index, int32_t Col, const QFont& NewFont) {
    if (CellOk(Index, Col)) CellOf(Index, Col).font = NewFont;
}

// Row i must exist; nothing here checks it. KeyUp and KeyDown keep within the rows by their own
// tests.
void InfoModel::SelectLine(int32_t i) {
    const int lh = lineHeight_;
    const int32_t s = selected_;
    // The old band goes back to the background; a band above the list is none.
    highlight_.removeIf([&](const QRect& box) { return box.top() == (s - 1) * lh; });
    if (s >= 1 && s <= LineCount())
        for (InfoCell& cell : rows_[s - 1].cells) cell.highlighted = false;
    const QRect first = rows_[i - 1].cells[0].place;
    const QRect second = rows_[i - 1].cells[1].place;
    // The rectangles include both corner points, so with a height of 15 the band of row 2 runs
    // from 15 to 27.
    highlight_.append(QRect(QPoint(first.x(), (i - 1) * lh), QPoint(first.x() + first.width() - 4, i * lh - 3)));
    highlight_.append(QRect(QPoint(second.x() - 1, (i - 1) * lh), QPoint(second.x() + second.width() - 1, i * lh - 3)));
    for (InfoCell& cell : rows_[i - 1].cells) cell.highlighted = true;
    selected_ = i;
    const int visible = height_ - kTitleHeight;
    // Scrolls no further than needed: with 56 pixels visible, row 2 of height 33 moves the
    // position from 0 to 10. The test for the top edge comes last, so a row higher than the
    // visible part shows its beginning.
    if (i * lh - scroll_ > visible) scroll_ = i * lh - visible;
    if ((i - 1) * lh - scroll_ <= 0) scroll_ = (i - 1) * lh;
}

void InfoModel::KeyUp() {
    if (selected_ > 1) SelectLine(selected_ - 1);
}

void InfoModel::KeyDown() {
    // With nothing selected, 0, Down picks row 1, while Up does nothing.
    if (selected_ < LineCount()) SelectLine(selected_ + 1);
}

std::optional<std::pair<int32_t, int32_t>> InfoModel::CellAt(double X, double Y) const {
    if (Y < 0 || Y >= double(LineCount()) * lineHeight_) return std::nullopt;
    const int32_t row = int32_t(RoundHalfEven(Y)) / lineHeight_ + 1;
    return std::pair{row, X < title1Width_ ? 1 : 2};
}

InfoComboPlace InfoModel::ComboPlace(int32_t i, int32_t c) const {
    // Only the left edge and width come from the cell; the top is the row's, since a centred or
    // bottom cell may start lower.
    const QRect cell = CellOf(i, c).place;
    return {QRect(cell.x(), (i - 1) * lineHeight_, cell.width() - 2, lineHeight_ - 7), SetComboText(CellOf(i, c).text)};
}

void InfoModel::ComboChosen(int item) {
    if (item < 0 || item >= comboItems_.size()) return;
    // A column other than 1 or 2, such as the initial 0, or a missing selection ends this without
    // a message.
    if ((ColumnForCombo != 1 && ColumnForCombo != 2) || selected_ < 1 || selected_ > LineCount()) return;
    CellOf(selected_, ColumnForCombo).text = comboItems_[item];
}
