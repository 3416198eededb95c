/*
 * Draws a set number whose frame follows two stored values. Both setters record their value and
 * redraw through ApplyFrame, while the background fill is a separate step that a caller must ask
 * for.
 */
#include "dvdsubedit/SetNumberLabel.h"

#include "platform/colors.h"

SetNumberLabel::SetNumberLabel(int16_t Index, QWidget* parent) : QLabel(QString::number(Index), parent) {
    setObjectName("Label2");
    setProperty("Index", Index);
    setAlignment(Qt::AlignCenter);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, SystemColor(SysColor::WindowText));
    setPalette(colours);
    ApplyFrame();
}

void SetNumberLabel::SetAppearance(int16_t Appearance) {
    appearance_ = Appearance;
    ApplyFrame();
}

void SetNumberLabel::SetBorderStyle(int16_t BorderStyle) {
    borderStyle_ = BorderStyle;
    ApplyFrame();
}

void SetNumberLabel::SetButtonFaceBackground() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColor(SysColor::ButtonFace));
    setPalette(colours);
}

// A sunken panel for the three-dimensional look, a plain box for a bordered flat one.
void SetNumberLabel::ApplyFrame() {
    // Appearance is tested first, so an active set with border 1 is drawn sunken and gets its
    // single line back once its appearance returns to 0.
    if (appearance_ == 1) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else if (borderStyle_ == 1) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}
