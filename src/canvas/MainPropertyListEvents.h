#pragma once
// The main window's property list Properties1, which shows the attributes of
// the element selected in the project tree, is read-only but for three kinds
// of element: a LanguageMenus element's startingMenuID and rootMenuID (lines 3
// and 4), a Translation's "value" and a MediaTrack's startFrame and endFrame.
// Every other edit is refused with a beep and undone (Form1::Properties1_ValueChanged).

#include <cstdint>

class Properties;

// A mouse button going down or up on a value box: the right button disables
// and at once enables that box again. Other buttons do nothing.
void Properties1_MouseAtText(Properties& list, int32_t Index, int32_t Button);
