// The new-menu dialog's preview player. Stand-in until playback is built: its
// controls are in place and connected, their handlers do nothing.

#include "build/frmNewMenu.h"

void frmNewMenu::Command7_Click() {}
void frmNewMenu::Command3_Click() {}
void frmNewMenu::Command4_Click() {}
void frmNewMenu::Command5_Click() {}
void frmNewMenu::Command6_Click() {}
void frmNewMenu::txtStepFrames_Change() {}
void frmNewMenu::SliderMoveMultimedia_Change() {}
void frmNewMenu::Timer1_Timer() {}
void frmNewMenu::txtStartFrame_KeyDown(int16_t&, int16_t) {}
void frmNewMenu::txtEndFrame_KeyDown(int16_t&, int16_t) {}
QString frmNewMenu::SecondsToClock(int32_t) { return QString(); }
