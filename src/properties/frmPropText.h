#pragma once
// The text-overlay palette: the text, font, outline width and shadow of the
// selected text button. Every change of its controls, also one made from code,
// is written at once into the selected button's overlay record and redrawn
// (ApplyTextProps): the overlay commands and generators fill the controls and
// then call ApplyTextProps themselves, one button at a time. The palette is
// moved by its caption label (Label2); its tag keeps its distance from the main
// window's right edge.

#include "overlays/TextOverlays.h"
#include "properties/CaptionInBox.h"
#include "properties/ControlsOnDemand.h"
#include "properties/DockedWindow.h"

#include <array>
#include <cstdint>
#include <limits>
#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmPropText : public QFrame, public ControlsOnDemand {
    Q_OBJECT
    Q_CLASSINFO("Form", "true")  // docked in the main window, but a window with texts of its own

public:
    explicit frmPropText(QWidget* parent = nullptr, MakingControls making = MakingControls::AtOnce);

    // Writes Shape "*Text", Text, Outline, Shadow, Font, FontSize and FontCharset
    // (in this order when new) into the record of the selected button, else of the
    // button whose overlay was pressed last, redraws its overlay and marks the
    // project changed. FontCharset is "1" when the record had none. Nothing
    // without such a button, or when its label or node is gone.
    void ApplyTextProps(const QString& Text, const TextFont& Font, int32_t Outline, const QString& Shadow);

    // The font lblFont holds, with its character set.
    TextFont LabelFont() const;
    void SetLabelFont(const TextFont& font);
    // The palette's text, whole. The box takes it when the palette is shown, and
    // holds as much of it as drawing lays out (CaptionInBox). An edit in the box
    // changes the text where it was made and keeps what the box leaves out.
    QString Text() const;
    void SetText(const QString& text);
    // The text in the box, selected whole, so that typing replaces it.
    void SelectText();
    // The number at the start of txt3D followed by the corner of the option button that is on.
    QString ShadowText() const;

    // "Font...": the font dialog preset from lblFont; the choice goes into lblFont
    // and the palette is applied. Cancel changes nothing.
    void Command1_Click();
    // A new text overlay's text (the program's title) is selected whole, so that typing replaces it.
    void Text1_GotFocus();
    // Any button on the caption label moves the palette with the pointer until it is released.
    void Label2_MouseDown(int Button, int Shift, float X, float Y);
    void Label2_MouseMove(int Button, int Shift, float X, float Y);
    void Label2_MouseUp(int Button, int Shift, float X, float Y);

    QLabel* Label2 = nullptr;  // the caption bar
    QPushButton* Command1 = nullptr;
    QLabel* lblFont = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Combo1 = nullptr;  // outline widths 0 to 7
    QLabel* Label6 = nullptr;
    QLineEdit* txt3D = nullptr;             // shadow depth
    std::array<QRadioButton*, 4> Check1{};  // shadow corner: left-top, right-top, right-bottom, left-bottom
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Make() override;
    void Form_Load();
    // What every change handler does: applies the palette as it stands.
    void ApplyPalette();
    // The text into the box, as far as the box holds it, with no change told:
    // it was told when set.
    void FillBox();
    // The box's edit into the text.
    void TakeBoxEdit();
    // "LT", "RT", "RB" by the option button that is on, else "LB".
    QString Corner() const;

    int32_t lblFontCharset_ = 1;
    CaptionInBox caption_;
    bool boxHoldsText_ = true;  // what it shows of caption_: false from a new text until the box is filled
    static constexpr qsizetype kNoChange = std::numeric_limits<qsizetype>::max();
    qsizetype changedFrom_ = kNoChange;  // where the box's change that is not taken yet began
    WindowDrag drag_;
    bool focusedByPress_ = false;
};
