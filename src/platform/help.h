#pragma once
// The program's help: short HTML pages in the folder "help" of the program
// folder, one per context number ("7.html"), and the contents ("index.html").
// A page opens with the desktop's default handler.

#include <QString>

class QWidget;

// The help folder of the program folder.
QString HelpFolder();

// Opens the page of a context number in folder; 0, or a context without a page,
// opens the contents. False when the folder has neither.
bool ShowHelpPage(int context, const QString& folder = HelpFolder());

// Shows the topic of a context number.
constexpr int HH_HELP_CONTEXT = 15;

// The help of the program, whatever help file is named: with HH_HELP_CONTEXT the
// page of the context number, with any other command the contents. The page
// opens in the desktop's own window, whatever the owner.
void HtmlHelp(QWidget* owner, const QString& helpFile, int command, int context);
