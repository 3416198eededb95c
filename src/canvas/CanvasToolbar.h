#pragma once
// The canvas toolbar ToolbarPic: adding and deleting buttons, moving the
// selection to the overlay, the overlay-shape and line-width menus, the menu's
// three colours, locking the button positions, stepping through the frames of
// the background video, playing that video on the canvas, and help. Nothing
// happens while no menu is on the canvas.
//
// The movie on the canvas is Closed (MenuMovieOpen false), Stopped, Playing or
// Paused; the play button's tooltip ("Play", "Pause", "Resume play") tells the
// last three apart. It plays under the alias "menu" over the canvas's buttons.

#include <cstdint>

class Form1;
class QAction;

// A click on a button of ToolbarPic, chosen by its key (case counts). A check
// button ("buttonAdd", "lock") is already toggled when the click arrives.
void ToolbarPic_ButtonClick(Form1& form, QAction* Button);
// A right press between the left edge of "previous" and the right edge of "next"
// asks for the background frame to show. x in twips from the toolbar's left.
void ToolbarPic_MouseDown(Form1& form, int16_t Button, int16_t Shift, float x, float y);
// Every 500 ms while the movie plays: at its end it is stopped as by "stop".
void Timer1_Timer(Form1& form);
// Closes the movie on the canvas: back to Closed, the buttons visible again.
void CloseCanvasMovie(Form1& form);
