#pragma once
// The design area PicCon: the canvas toolbar along its top, below it the two
// rulers with their corner box, the page Picture1 and two scroll bars that show
// only when the page with its rulers does not fit. The page and the rulers
// scroll together.

class Form1;

// Lays the design area out for its size and the page's: the scroll bars' places,
// whether they show, their ranges, and the page and rulers at the bars'
// positions. A step that cannot be carried out (a negative size, a range or
// page step out of the bar's bounds) is skipped and the next still runs.
void PicCon_Resize(Form1& form);
// The page changed size: the guides across it and the rulers along it follow.
void Picture1_Resize(Form1& form);
// A scroll bar's position applied to the page and its ruler, also while its thumb is dragged.
void HScroll1_Change(Form1& form);
void VScroll1_Change(Form1& form);
