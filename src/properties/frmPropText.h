#pragma once
// The text-overlay palette: the text, font, outline width and shadow of the
// selected text button. Every change of its controls, also one made from code,
// is written at once into the selected button's overlay record and redrawn
// (ApplyTextProps). Stand-in until the property windows are built: the controls
// the overlay commands fill and read, their change handlers and ApplyTextProps;
// no font dialog, caption-bar moving or language texts yet.

#include "overlays/TextOverlays.h"

#include <array>
#include <cstdint>
#include <QFrame>

class Form1;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class frmPropText : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("Form", "true")  // docked in the main window, but a window with texts of its own

public:
    explicit frmPropText(QWidget* parent = nullptr);

    // Writes Shape "*Text", Text, Outline, Shadow, Font, FontSize and FontCharset
    // (in this order when new) into the record of the selected button, else of the
    // button whose overlay was pressed last, redraws its overlay and marks the
    // project changed. FontCharset is "1" when the record had none. Nothing
    // without such a button, or when its label or node is gone.
    void ApplyTextProps(const QString& Text, const TextFont& Font, int32_t Outline, const QString& Shadow);

    // The font lblFont holds, with its character set.
    TextFont LabelFont() const;
    void SetLabelFont(const TextFont& font);
    QString Text() const;
    void SetText(const QString& text);
    // The number at the start of txt3D followed by the corner of the option button that is on.
    QString ShadowText() const;

    QLabel* Label2;
    QLabel* lblFont;
    QLabel* Label5;
    QComboBox* Combo1;  // outline widths 0 to 7
    QLabel* Label6;
    QLineEdit* txt3D;                     // shadow depth
    std::array<QRadioButton*, 4> Check1;  // shadow corner: left-top, right-top, right-bottom, left-bottom
    QLabel* Label1;
    QPlainTextEdit* Text1;

private:
    // What every change handler does: applies the palette as it stands.
    void ApplyPalette();
    // "LT", "RT", "RB" by the option button that is on, else "LB".
    QString Corner() const;
    Form1* MainWindow() const;

    int32_t lblFontCharset_ = 1;
};
