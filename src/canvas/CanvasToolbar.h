#pragma once
// The canvas toolbar's buttons. Stand-in until the canvas is built: does nothing.

class Form1;
class QAction;

// A click on a button of ToolbarPic; "buttonAdd" pressed switches the canvas into
// adding a button, released back to normal.
void ToolbarPic_ButtonClick(Form1& form, QAction* Button);
