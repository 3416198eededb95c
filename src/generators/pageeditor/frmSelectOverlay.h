#pragma once
// The overlay-kind dialog of the title-menu and chapter-menu windows: the
// highlight of a generated button is the shape of its frame (Option1) or a
// highlight of its text (Option2). Loading it clears DialogOK, OK sets it and
// hides the dialog for the caller to read, Cancel clears it and closes it.

#include <cstdint>
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class frmSelectOverlay : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectOverlay(QWidget* parent = nullptr);

    QPushButton* OKButton;
    QPushButton* CancelButton;
    QRadioButton* Option1;  // "Same shape as the button"
    QLabel* Label1;
    QRadioButton* Option2;  // "The overlay will highlight the text (name) of the chapter or title"
    QLabel* Label2;

    void OKButton_Click();
    void CancelButton_Click();
};

// The overlay command of a generator window: the dialog preset from the kind
// (0 the button's shape, 1 its text), the kind the user confirms, or the kind
// unchanged when the dialog is not confirmed.
int32_t ChooseOverlayKind(int32_t kind, QWidget* owner);
