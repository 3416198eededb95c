#pragma once
// The simplified project view tv2. Stand-in until the view is built: does nothing.

class Form1;

// Rebuilds tv2 from the project tree.
void LoadToSimple(Form1& form);
