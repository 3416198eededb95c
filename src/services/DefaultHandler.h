#pragma once
// Opening a file or an address with the desktop's default handler
// (OpenWithDefaultHandler, platform/process.h), and saying, in the user's
// words, what could not be opened and why: no opener, or one that could not
// be started.

#include <optional>
#include <QString>

class QWidget;

// Opens target; where it could not be opened, the text that says so and why.
std::optional<QString> OpenSayingWhyNot(const QString& target);

// Opens target; where it could not be opened, tells the user so, in one box.
void OpenOrTell(const QString& target, QWidget* owner);
