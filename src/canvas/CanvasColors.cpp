/*
 * Passes one colour on to the button template and the loaded buttons, or to the settings and the
 * guide lines.
 */
#include "canvas/CanvasColors.h"

#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "canvas/RulerGuides.h"
#include "mainwindow/Form1.h"
#include "services/ProgramSettings.h"

void SetCanvasButtonsForeColor(Form1& form, int32_t color) {
    // The template too: the layout gives new buttons its colour.
    if (LabelExBorder* design = CanvasLabel(form, 0)) design->SetForeColor(color);
    for (LabelExBorder* button : CanvasButtons(form)) button->SetForeColor(color);
}

void SetGuideLinesColor(Form1& form, int32_t color) {
    // Stored first, so the new value is already in the settings when the lines are coloured.
    Settings().GuideLineColor = color;
    form.Guides().SetColor(color);
}
