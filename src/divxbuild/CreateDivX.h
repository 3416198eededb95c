#pragma once
// The "Create DivX" command: optionally checks the project, prepares the work
// folder "tmp" below the program folder with its copy of the muxer DivXMux.exe,
// then runs the build's stages in order: the highlight bitmaps (CreateOverlays),
// the project copy for the muxer (ReplaceAviNamesForOverlaysSaveAndReverse), and
// the menu files and the output file (CreateDivXwithOverlays).

class Form1;

// Builds the open project into one ".divx" file through the muxer.
void mnuCreateDivX_Click(Form1& form);

// The toolbar switch "NoCreateOverlays" is down: pressed while it is enabled.
// The build then reuses the menu files an earlier build left in the work folder.
bool OverlaySwitchDown(const Form1& form);
