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
bool OverlaySwitchDown(const Form1& form);

// The switch is down and the work folder holds every menu file an earlier build
// made that the final run reads. With one of them missing the overlays are made
// again, switch or not, since the final run could only fail.
bool ReusesEarlierOverlays(const Form1& form);
