#pragma once
// The geometry and state of the information list: rows of two cells under two
// column titles, the scroll bar's range, the selection and its highlight, the
// keys and the drop-down cell editor's place. All in pixels of the list area
// (rows start at y 0); the widget Info only shows what this holds.
//
// A bad row or column number given to a member is reported in a message box
// ("Index out of bounds", "Error in column") and the member does nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct InfoCell {
    QString text;
    int32_t alignment = 0;          // 0 left, 1 right, 2 centre
    int32_t verticalAlignment = 0;  // 0 top, 2 centre, anything else bottom
    QFont font;
    bool highlighted = false;  // drawn in the highlight text colour
    QRect place;
};

struct InfoRow {
    std::array<InfoCell, 2> cells;
    int separatorEnd = 0;  // the control's width when the row was added
};

struct InfoScrollBar {
    bool visible = false;
    int32_t maximum = 0;
    int32_t pageStep = 0;
};

// Where the drop-down editor opens over a cell.
struct InfoComboPlace {
    QRect place;  // height: the selection field's
    int selected = -1;
};

class InfoModel {
public:
    static constexpr int kTitleHeight = 17;  // T
    static constexpr int kTitle1Width = 91;  // C1 after creation
    static constexpr int kScrollWidth = 19;
    static constexpr int kScrollArrowStep = 10;

    // The height of a text's lines in a font; the widget measures with the font's metrics.
    using TextHeight = std::function<int(const QString& text, const QFont& font)>;
    explicit InfoModel(TextHeight textHeight);

    // The size the host gives the control: W, H.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    int32_t MiddleWidth() const { return middle_; }
    void SetMiddleWidth(int32_t Value);
    int Title1Width() const { return title1Width_; }  // C1
    QRect Title2Place() const;
    QString Title1 = QStringLiteral("Type");
    QString Title2 = QStringLiteral("Info");

    int32_t LineCount() const { return int32_t(rows_.size()); }
    int32_t LineHeight() const { return lineHeight_; }
    void SetLineHeight(int32_t Value) { lineHeight_ = Value; }
    int32_t ColumnForCombo = 0;

    void AddLine(const QStringList& Captions, int32_t LineAlingment = 0, int32_t VerticalAlingment = 0);
    void RemoveLine(int32_t Index);
    void Clear();

    // Cell members; a bad Index or Col gives the message and an empty answer.
    QString Caption(int32_t Index, int32_t Col) const;
    void SetCaption(int32_t Index, int32_t Col, const QString& Value);
    int32_t Alingment(int32_t Index, int32_t Col) const;
    void SetAlingment(int32_t Index, int32_t Col, int32_t Value);
    int32_t VerticalAlingment(int32_t Index, int32_t Col) const;
    void SetVerticalAlingment(int32_t Index, int32_t Col, int32_t VerticalAlingment);
    std::optional<QFont> Font(int32_t Index, int32_t Col) const;
    void SetFont(int32_t Index, int32_t Col, const QFont& NewFont);

    const QList<InfoRow>& Rows() const { return rows_; }
    int ListHeight() const { return listHeight_; }
    int32_t ColumnLineBottom() const { return columnLineBottom_; }
    const InfoScrollBar& ScrollBar() const { return scrollBar_; }
    int32_t ScrollPosition() const { return scroll_; }  // P
    void SetScrollPosition(int32_t position) { scroll_ = position; }
    int ListTop() const { return kTitleHeight - scroll_; }
    int ListWidth() const { return width_ - ScrollWidth(); }

    int32_t SelectedLine() const { return selected_; }
    // Selects row i: the highlight boxes behind its cells, scrolled into view.
    void SelectLine(int32_t i);
    const QList<QRect>& HighlightBoxes() const { return highlight_; }
    void KeyUp();
    void KeyDown();
    // The cell (row, column) a left-button release at (X, Y) of the list area acts on.
    std::optional<std::pair<int32_t, int32_t>> CellAt(double X, double Y) const;

    static int32_t Max(int32_t Num1, int32_t Num2) { return Num2 > Num1 ? Num2 : Num1; }

    // Drop-down items, filled by the host.
    void ComboClear() { comboItems_.clear(); }
    void ComboAddItem(const QString& Item) { comboItems_.append(Item); }
    const QStringList& ComboItems() const { return comboItems_; }
    // The first item equal to aText, letter case included; -1 when none is.
    int SetComboText(const QString& aText) const { return int(comboItems_.indexOf(aText)); }
    InfoComboPlace ComboPlace(int32_t i, int32_t c) const;
    // The drop-down lost the focus with item chosen (-1: none): the cell of
    // ColumnForCombo in the selected row takes its text.
    void ComboChosen(int item);

private:
    bool IndexOk(int32_t Index) const;
    bool CellOk(int32_t Index, int32_t Col) const;
    InfoCell& CellOf(int32_t Index, int32_t Col) { return rows_[Index - 1].cells[Col - 1]; }
    const InfoCell& CellOf(int32_t Index, int32_t Col) const { return rows_[Index - 1].cells[Col - 1]; }
    void PlaceVertically(int32_t Index, InfoCell& cell) const;
    void PlaceColumns(InfoRow& row) const;
    int Column2Width() const { return width_ - title1Width_ - ScrollWidth(); }  // C2
    int ScrollWidth() const { return scrollBar_.visible ? kScrollWidth : 0; }   // S
    void UpdateScrollBar();
    void SetListHeight(int height);

    TextHeight textHeight_;
    int width_ = 320;
    int height_ = 240;
    int title1Width_ = kTitle1Width;
    int32_t middle_ = kTitle1Width - 2;
    int32_t lineHeight_ = 15;
    int32_t selected_ = 0;
    int32_t scroll_ = 0;
    int listHeight_ = 240;
    int32_t columnLineBottom_ = 240;
    InfoScrollBar scrollBar_;
    QList<InfoRow> rows_;
    QList<QRect> highlight_;
    QStringList comboItems_;
};
