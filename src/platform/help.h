#pragma once
// The program's help: short HTML pages in the folder "help" of the program
// folder, one per context number ("7.html"), and the contents ("index.html").
// A page opens with the desktop's default handler.

#include <QString>

// The help folder of the program folder.
QString HelpFolder();

// Opens the page of a context number in folder; 0, or a context without a page,
// opens the contents. False when the folder has neither.
bool ShowHelpPage(int context, const QString& folder = HelpFolder());
