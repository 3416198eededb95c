#pragma once
// The mouse on the canvas buttons (Label1) and their overlays (Shape1), the
// canvas's copy and paste keys, and the check mark of the overlay menus.
//
// A click selects a button: the selection frame around it (unless the menu is
// locked), its overlay shown, the property window filled, CurrentShapeName and
// the overlay menus' check mark, the button commands enabled. In link mode a
// click makes the button the navigation target of the selected one instead.
// Ctrl and a press add a button to the multi-selection or take it out; the left
// button held and moved drags the button; the right button opens the button
// pop-up menu. A press on an overlay frames the overlay for moving. Nothing
// happens on a button whose element is gone from the project.
//
// Button is 1 left, 2 right, 4 middle; Shift 1 shift, 2 ctrl, 4 alt, compared
// whole (Ctrl with Shift is not Ctrl); X and Y of buttons in twips.

#include <cstdint>
#include <initializer_list>
#include <QString>

class Form1;

void Label1_Click(Form1& form, int16_t Index);
void Label1_MouseDown(Form1& form, int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
void Label1_MouseMove(Form1& form, int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
void Label1_MouseUp(Form1& form, int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
// Follows the button's only menu transition, or opens its action list, as the
// option DoubleClickInButtonsAction says (1 or 2; 0 does nothing).
void Label1_DblClick(Form1& form, int16_t Index);
void Shape1_MouseDown(Form1& form, int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
void Shape1_MouseUp(Form1& form, int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
// The main window's keys: Ctrl+C and Ctrl+V copy and paste buttons while the design area shows.
void Form_KeyDown(Form1& form, int16_t KeyCode, int16_t Shift);

// Every button leaves the multi-selection and takes the frame colour defButtonColor.
void DropMultiSelection(Form1& form);
// Enables or disables the main window's menu items of those names.
void EnableItems(const Form1& form, std::initializer_list<const char*> names, bool enabled);
// The button property window's action list emptied, it and its two action commands disabled.
void DisableButtonActions(const Form1& form);

// Moves the overlay menus' check mark to the item of an overlay path (a Shape
// value and ".bmp"): "*Shape1", "*Oval", "*Rect" and "*Text" exactly, a folder
// item for "folder\name", else a root item, names without regard to case. A path
// that names no item leaves the mark where it was.
void SetOverlayCheckItem(Form1& form, const QString& path);
// Whether a visible overlay lies at a point of the page: never.
bool IsOnVisibleShape(float X, float Y);
