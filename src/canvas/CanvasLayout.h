#pragma once
// Laying out the menu canvas. Stand-in until the canvas is built: does nothing.

class Form1;

// Lays the canvas out (rulers, page, scroll bars, canvas toolbar) in PicCon.
void PicCon_Resize(Form1& form);
