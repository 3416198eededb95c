#pragma once
// Connects the overlay commands of the main window's menus: the generated kinds
// of the Overlays menu, "* Create from picture *", the width menu and "Reset
// overlay position". The bitmap items route their own clicks (OverlayMenus).

class Form1;

void ConnectOverlayCommands(Form1& form);
