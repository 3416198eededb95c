#pragma once
// The list of menu languages. Stand-in until the menus are built: does nothing.

class Form1;

// Fills the main window's hidden list Combo2 with the menu languages.
void AddLanguages(Form1& form);
