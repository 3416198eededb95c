#pragma once
// The menu design canvas as the main window drives it. Stand-in until the canvas
// is built: a menu is laid out as one label and one overlay control per
// ButtonMenu at its rectangle, with the canvas state the menu and button
// operations read; a click selects a button.

#include <cstdint>
#include <QList>
#include <QString>

class Form1;
class QWidget;
class TreeNode;

// Lays the DivXMediaMenu out on the canvas: the labels and overlay controls from
// index 1, CurrentMenuID with the menu's enter and exit actions, MenuButtonIDs
// handed to the property windows, the button count, the background video's track,
// source and stream count, the highlight colours, no selection, and the menu
// property window's controls enabled.
void ParceMenu(Form1& form, TreeNode* menu);
// What a click on canvas button Index does outside link mode: selects it (the
// frame, the property window, its overlay shown, CurrentShapeName and the overlay
// menus' tick, the button commands enabled). In link mode it does nothing yet.
void Label1_Click(Form1& form, int16_t Index);
// Places the overlay of canvas button Index relative to it; only its position when IsMove.
void PlaceShapeFromTag(Form1& form, int32_t Index, bool IsMove);
// The members of Label1, in index order.
QList<QWidget*> CanvasButtons(const Form1& form);
// Ticks the overlay-menu item of an overlay path, unticking the others: the
// generated shapes for "*Shape1.bmp", "*Oval.bmp", "*Rect.bmp" and "*Text.bmp",
// else the item of mnuOverlay whose caption is the file name without ".bmp".
void SetOverlayCheckItem(Form1& form, const QString& path);
