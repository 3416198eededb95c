#pragma once
// The help window. Stand-in until the help layer is built: shows nothing.

#include <QString>

class QWidget;

// Shows the topic of a context number.
constexpr int HH_HELP_CONTEXT = 15;

// Opens helpFile with command and context; the help window belongs to owner, or
// to no window when owner is null.
void HtmlHelp(QWidget* owner, const QString& helpFile, int command, int context);
