#include "canvas/Rulers.h"

#include "mainwindow/Form1.h"
#include "services/ProgramSettings.h"

#include <QAction>

// Until the canvas draws rulers, the command keeps their switch and check mark,
// so that the setting survives a start and a close.
void mnuViewRullers_Click(Form1& form) {
    ProgramSettings& settings = Settings();
    settings.RulerSize = settings.RulerSize != 0 ? 0 : RulerThickness;
    form.Item("mnuViewRullers")->setChecked(settings.RulerSize != 0);
}
