#pragma once
// The menu languages a language menu can be made for: a fixed list, in its own
// order, of entries "<code> <NAME>", the two-letter code that reaches the
// project and the English name that the user sees.

#include <QStringList>

class Form1;

// The 136 entries, in list order.
const QStringList& LanguageCodeList();

// Appends the entries to the main window's hidden list Combo2, which the
// windows that offer menu languages read.
void AddLanguages(Form1& form);
