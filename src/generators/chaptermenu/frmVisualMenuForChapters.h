#pragma once
// The chapter-menu window. Stand-in until that window is built: shows nothing.

class Form1;

// Shows frmVisualMenuForChapters modally; it adds its menus to the project itself.
void ShowVisualMenuForChapters(Form1& form);
