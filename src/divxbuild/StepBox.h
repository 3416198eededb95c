#pragma once
// The step boxes of the build and of the menu-video makers: with ShowDebugMessage
// set, a message box with a fixed English text before or after a step.

#include <QString>

void StepBox(const QString& text);
