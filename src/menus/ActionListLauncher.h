#pragma once
// Opening the action-list editor for one action list of the canvas: the select
// action of the selected button, or the enter or exit action of the canvas menu.

#include <QString>

class Form1;
class QListWidget;

// Opens Form2 on the action list that the property window's list names (its one
// item, the objectID of the owner's Action element; none when the owner has no
// list yet) and, after Ok, writes the rows back: a new Action element named in
// the list, in its property line and in the owner's selectAction, enterAction
// or exitAction; or the rows written over the listed Action; or, with no rows
// left, the property window's "-" for that list. The menu list is told by its
// name: "lstEnter" is the enter list, any other the exit list. captionWord
// ("Enter" or "Exit") names a menu's list in the caption.
// Marks the project changed when Ok changed it; Cancel changes nothing. Without
// an owner on the canvas, or with an item that names no element, the editor is
// not opened and nothing changes.
void ShowActionListEditor(Form1& form, QListWidget& list, bool IsButton, const QString& captionWord);
