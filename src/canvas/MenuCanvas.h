#pragma once
// The menu design canvas as the main window drives it. Stand-in until the canvas
// is built: a menu is laid out as one button control per ButtonMenu, and a click
// only selects a button.

#include <cstdint>
#include <QList>

class Form1;
class QWidget;
class TreeNode;

// Lays the DivXMediaMenu out on the canvas: the button control array Label1 (from
// index 1, each tagged with its button's objectID), CurrentMenuID, and the menu
// property window's controls enabled.
void ParceMenu(Form1& form, TreeNode* menu);
// What a click on canvas button Index does: selects it.
void Label1_Click(Form1& form, int16_t Index);
// Places the overlay of canvas button Index relative to it; only its position when IsMove.
void PlaceShapeFromTag(Form1& form, int32_t Index, bool IsMove);
// The members of Label1, in index order.
QList<QWidget*> CanvasButtons(const Form1& form);
