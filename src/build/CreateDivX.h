#pragma once
// The "Create DivX" command. Stand-in until the build is made: does nothing.

class Form1;

// Builds the open project into one ".divx" file through the muxer.
void mnuCreateDivX_Click(Form1& form);
