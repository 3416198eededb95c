#include "canvas/CanvasColors.h"

#include "canvas/MenuCanvas.h"
#include "platform/controls.h"
#include "services/ProgramSettings.h"

#include <QPalette>
#include <QWidget>

void SetCanvasButtonsForeColor(Form1& form, int32_t color) {
    for (QWidget* button : CanvasButtons(form)) {
        button->setProperty("ForeColor", color);
        QPalette colours = button->palette();
        colours.setColor(QPalette::WindowText, ControlColor(color));
        button->setPalette(colours);
    }
}

void SetGuideLinesColor(Form1&, int32_t color) { Settings().GuideLineColor = color; }
