#pragma once
// The several-movies dialog. Stand-in until that window is built: shows nothing.

class Form1;

// Shows frmManyMovies modally; it builds the project and its title menu itself.
void ShowManyMovies(Form1& form);
