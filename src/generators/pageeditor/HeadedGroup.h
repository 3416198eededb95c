#pragma once
// A group of a dialog whose heading is a control (an option or check box)
// standing on the box's top edge in place of a caption, as the background
// dialog and the several-movies dialog draw their groups. The group sizes
// itself to the box's layout and to the heading in the dialog's font, so that
// a dialog laid out with it shows every text whole at any font size.

#include <QWidget>

class QAbstractButton;
class QFrame;

class HeadedGroup : public QWidget {
    Q_OBJECT

public:
    // Takes box (with its layout of the group's controls) and heading in.
    HeadedGroup(QWidget* parent, QFrame* box, QAbstractButton* heading);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // How far the heading stands above the box: half its height.
    int Rise() const;
    QSize Around(QSize box) const;

    QFrame* box_;
    QAbstractButton* heading_;
};
