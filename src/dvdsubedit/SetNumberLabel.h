#pragma once
// A number of the import window's set row: a centred caption on the button face
// whose border and appearance tell whether its set is loaded and whether it is
// the active one. The appearance is the only record of the active set.

#include <cstdint>
#include <QLabel>

class SetNumberLabel : public QLabel {
    Q_OBJECT

public:
    SetNumberLabel(int16_t Index, QWidget* parent);

    // 0 flat, 1 three-dimensional (sunken).
    int16_t Appearance() const { return appearance_; }
    void SetAppearance(int16_t Appearance);
    // 0 none, 1 a single line.
    int16_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int16_t BorderStyle);
    // Fills the label with the system's button-face colour.
    void SetButtonFaceBackground();

private:
    void ApplyFrame();

    int16_t appearance_ = 0;
    int16_t borderStyle_ = 0;
};
