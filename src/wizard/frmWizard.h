#pragma once
// The new-project wizard. Stand-in until the wizard is built: shows nothing.

class Form1;

// Shows the wizard modally; it creates its project itself.
void ShowWizard(Form1& form);
