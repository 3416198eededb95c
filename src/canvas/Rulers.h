#pragma once
// The rulers of the menu canvas. Stand-in until the canvas is built: switches
// RulerSize and the check mark only.

class Form1;

// Shows or hides the rulers and lays the canvas out again.
void mnuViewRullers_Click(Form1& form);
