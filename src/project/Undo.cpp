/*
 * Turns off the form's undo menu item, found by name.
 */
#include "project/Undo.h"

#include "mainwindow/Form1.h"

// The form's items must exist before this call.
void EmptyUndoStack(Form1& form) { form.Item("mnuUndo")->setEnabled(false); }
