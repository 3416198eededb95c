/*
 * Shows the text in an OK-only box while the debug setting is on.
 */
#include "divxbuild/StepBox.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "services/ProgramSettings.h"

void StepBox(const QString& text) {
    if (Settings().ShowDebugMessage) MsgBox(text, vbOKOnly, AppTitle());
}
