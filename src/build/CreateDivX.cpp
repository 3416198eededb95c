/*
 * Defines the menu command's handler, which takes the form and returns at once.
 */
#include "build/CreateDivX.h"

void mnuCreateDivX_Click(Form1&) {}
