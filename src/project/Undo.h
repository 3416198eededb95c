#pragma once
// The undo stack. Stand-in until undo is built: holds no snapshots.

class Form1;

// Empties the stack and disables mnuUndo.
void EmptyUndoStack(Form1& form);
