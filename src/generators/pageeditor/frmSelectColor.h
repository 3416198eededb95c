#pragma once
// The background dialog of the generator windows: a picture file, or a colour
// gradient of four corner colours, or of four corners and a middle colour. It
// writes nothing outside itself: loading it clears DialogOK, OK sets it and
// hides the dialog for the caller to read, Cancel clears it and closes the
// dialog. OK with "Use picture" needs a file that holds a picture that loads.

#include <array>
#include <cstdint>
#include <QDialog>

class PageLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSelectColor : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectColor(QWidget* parent = nullptr);

    QFrame* FrameNew2;      // the picture group
    QRadioButton* Option3;  // "Use picture"
    QLabel* Label2;         // the chosen picture's full path
    QPushButton* Command1;  // "Select picture"
    QCheckBox* Check1;      // "Auto size window to fit picture"
    QFrame* FrameNew1;      // the colour group
    QRadioButton* Option4;  // "Use colors"
    QRadioButton* Option1;  // "4 colors"
    QRadioButton* Option2;  // "5 colors"
    // The cells of the corners top-left, top-right, bottom-left, bottom-right and of the middle.
    std::array<PageLabel*, 5> lblColor;
    std::array<QLabel*, 5> Label1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // A cell's colour is its background colour (blue*65536 + green*256 + red).
    int32_t CellColor(int index) const;
    void SetCellColor(int index, int32_t color);

    void Command1_Click();
    void lblColor_Click(int index);
    void Option1_Click();
    void Option2_Click();
    void OKButton_Click();
    void CancelButton_Click();

private:
    void LayOut();
};
