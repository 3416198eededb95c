#pragma once
// Opening a file or an address with the desktop's default handler
// (OpenWithDefaultHandler, platform/process.h), and saying, in the user's
// words, what could not be opened and why: no opener, one that could not be
// started, or one that started and ended failing, which is told later, in a
// box of its own, with what to do.

#include <optional>
#include <QString>

class QWidget;

// Opens target; where it could not be opened, the text that says so and why.
// Where the opener started and then fails, that is told in a box over owner
// (where it is still there), once.
std::optional<QString> OpenSayingWhyNot(const QString& target, QWidget* owner);

// Opens target; where it could not be opened, tells the user so, in one box.
void OpenOrTell(const QString& target, QWidget* owner);
