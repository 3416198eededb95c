#pragma once
// The program's help: short HTML pages, one per context number, in a help folder
// beside the help file's name ("Orvelline.chm" has its pages in
// "Orvelline.help"), each named after its number ("0.html" is the contents).
// One help window shows them; a context without a page shows the contents.

#include <QString>

class QTextBrowser;
class QWidget;

// The command that shows the page of a context number.
constexpr int HH_HELP_CONTEXT = 15;

// The program's help file: the program folder, the program title and ".chm".
QString HelpFile();
// The full path of one of our help pages by its file name ("0.html" is the
// contents), in the help folder of HelpFile().
QString HelpPagePath(const QString& name);

// With HH_HELP_CONTEXT, shows the page of context in the help window, which
// then belongs to owner (it stays in front of it and closes with it) or, for a
// null owner, to no window. A missing help folder or contents page is reported
// in a message. Other commands do nothing.
void HtmlHelp(QWidget* owner, const QString& helpFile, int command, int context);

// The help window while it is open; nullptr otherwise.
QTextBrowser* HelpWindow();
// Closes the help window (tests start without one).
void CloseHelpWindow();
