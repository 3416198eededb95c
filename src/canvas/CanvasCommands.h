#pragma once
// The main window's commands that act on the design canvas, and the events of
// the canvas's own controls (toolbar, timer, scroll bars, rulers, property list).

class Form1;

// Connects the menu items, the canvas toolbar, Timer1, the scroll bars, the
// rulers and the main property list's mouse to their canvas handlers.
void ConnectCanvasCommands(Form1& form);
// Connects the items of the canvas's pop-up menu, made when first needed.
void ConnectButtonMenuCommands(Form1& form);
// Features > Remove Button and the pop-up's "Remove button": while the design
// area shows, as a click on the toolbar's "buttonDel".
void mnuRemoveButton_Click(Form1& form);
