#pragma once
// The user-interface language document: window texts and messages.

#include <QString>

class QWidget;

// Message number `number` of `owner` (a window's name, "Module1" or "Module2"),
// or the built-in English text when the language document has none.
QString GetMsg(const QString& owner, int number, const QString& english);

// Puts the texts of the window's section of the language document onto the
// window and its controls. Controls are found by object name; a control-array
// member shares its array's object name and carries its index in the dynamic
// property "Index".
void LoadTextForDesign(QWidget& window);
