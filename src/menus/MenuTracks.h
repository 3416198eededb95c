#pragma once
// The main window's list of menu tracks. Stand-in until the menus are built:
// does nothing.

class Form1;

// Rebuilds the list from the MediaTrack elements under MenuTracks.
void LoadMediaTracsFromMenuTracs(Form1& form);
