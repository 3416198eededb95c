#include "generators/titlemenu/frmManyMovies.h"

void ShowManyMovies(Form1&) {}
