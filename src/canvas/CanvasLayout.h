#pragma once
// Laying out the menu canvas. Stand-in until the design-area layout is built:
// the page goes below the toolbar and the rulers, without scrolling.

class Form1;

// Lays the canvas out (rulers, page, scroll bars, canvas toolbar) in PicCon.
void PicCon_Resize(Form1& form);
