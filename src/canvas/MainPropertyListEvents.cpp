// Edits in the main window's property list. Stand-in until the canvas is built:
// no edit is written into the project.

#include "mainwindow/Form1.h"

void Form1::Properties1_ValueChanged(int32_t, QString&, bool&) {}
