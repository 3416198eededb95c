#pragma once
// The information list: rows of two cells ("Type" and "Info" at design) under
// two column titles, a vertical scroll bar while the rows need one, a row
// selected with the mouse or Up and Down, and the cells of one column edited
// with a drop-down list. The host drives it only through these members; the
// geometry and state live in InfoModel.

#include "wizard/InfoModel.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollBar;

// Its titles and cells are the host's to set in code: the language routine
// leaves its parts alone (class info "UserControl").
class Info : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")

public:
    explicit Info(QWidget* parent = nullptr);

    const InfoModel& Model() const { return model_; }

    int32_t MiddleWidth() const { return model_.MiddleWidth(); }
    void SetMiddleWidth(int32_t Value);
    std::optional<QFont> Font(int32_t Index, int32_t Col) const { return model_.Font(Index, Col); }
    void SetFont(int32_t Index, int32_t Col, const QFont& NewFont);
    int32_t ColumnForCombo() const { return model_.ColumnForCombo; }
    void SetColumnForCombo(int32_t Value) { model_.ColumnForCombo = Value; }
    void ComboClear();
    void ComboAddItem(const QString& Item);
    int32_t VerticalAlingment(int32_t Index, int32_t Col) const { return model_.VerticalAlingment(Index, Col); }
    void SetVerticalAlingment(int32_t Index, int32_t Col, int32_t VerticalAlingment);
    int32_t Alingment(int32_t Index, int32_t Col) const { return model_.Alingment(Index, Col); }
    void SetAlingment(int32_t Index, int32_t Col, int32_t Value);
    QString Caption(int32_t Index, int32_t Col) const { return model_.Caption(Index, Col); }
    void SetCaption(int32_t Index, int32_t Col, const QString& Value);
    int32_t LineCount() const { return model_.LineCount(); }
    int32_t LineHeight() const { return model_.LineHeight(); }
    void SetLineHeight(int32_t Value) { model_.SetLineHeight(Value); }
    void Clear();
    void RemoveLine(int32_t Index);
    void AddLine(const QStringList& Captions, int32_t LineAlingment = 0, int32_t VerticalAlingment = 0);
    QString Title1() const { return model_.Title1; }
    void SetTitle1(const QString& Value);
    QString Title2() const { return model_.Title2; }
    void SetTitle2(const QString& Value);
    static int32_t Max(int32_t Num1, int32_t Num2) { return InfoModel::Max(Num1, Num2); }
    void SetComboText(const QString& aText);

    int32_t SelectedLine() const { return model_.SelectedLine(); }

    QScrollBar* VScroll1;
    QWidget* Picture2;  // the title strip
    QLabel* lblInfoTop1;
    QLabel* lblInfoTop2;
    QWidget* Picture1;  // the list area
    QComboBox* Combo1;  // the cell editor

    // The list area's handlers, in its own coordinates.
    void Cell_MouseDown();
    void Cell_Click(int32_t i, int32_t c);
    void Picture1_MouseUp(Qt::MouseButton Button, double X, double Y);
    void Combo1_LostFocus();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    // Shows the model's scroll position: the list area at y T - P.
    void Scrolled();
    void SelectLine(int32_t i);

    InfoModel model_;
};
