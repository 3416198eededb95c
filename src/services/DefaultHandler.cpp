/*
 * Turns a failed attempt to open a file or an address into a text for the user. A failure known at
 * once comes back from OpenWithDefaultHandler and is returned, or shown by OpenOrTell; an opener
 * that fails after it started is reported through the callback, which shows its own box. Both ways
 * build their text in NotOpenedText, which takes the part about the opener's end from
 * OpenerEndText.
 */
#include "services/DefaultHandler.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "services/LangDoc.h"

#include <QPointer>
#include <QWidget>

namespace {

// What the desktop's opener's exit status says, as xdg-utils' openers give it.
QString ExitMeaning(int exitCode) {
    // Any status other than 1 to 4 gives an empty string, and OpenerEndText then names the number
    // alone.
    switch (exitCode) {
    case 1: return GetMsg(QStringLiteral("Module1"), 35, QStringLiteral("It was not called as it expects."));
    case 2: return GetMsg(QStringLiteral("Module1"), 36, QStringLiteral("It found no such file."));
    case 3:
        return GetMsg(QStringLiteral("Module1"), 37,
                      QStringLiteral("A program it needs to open it could not be found."));
    case 4: return GetMsg(QStringLiteral("Module1"), 38, QStringLiteral("Opening it failed."));
    }
    return QString();
}

// How the opener ended, in its own words where it gave some.
QString OpenerEndText(const OpenerEnd& end) {
    QString how =
        end.signal != 0
            ? GetMsg(QStringLiteral("Module1"), 39, QStringLiteral("It was ended by signal %1.")).arg(end.signal)
            : GetMsg(QStringLiteral("Module1"), 40, QStringLiteral("It ended with exit status %1.")).arg(end.exitCode);
    // The exit status is explained only when no signal ended the opener. Status 2, for example,
    // adds the sentence about the missing file after the one with the number.
    if (const QString meaning = end.signal != 0 ? QString() : ExitMeaning(end.exitCode); !meaning.isEmpty())
        how += QLatin1Char(' ') + meaning;
    return end.said.isEmpty() ? how : end.said + QLatin1Char('\n') + how;
}

// Why target was not opened, in the user's words, and what to do.
QString NotOpenedText(const QString& target, const NotOpened& notOpened) {
    QString why;
    // The order of the tests matters: an empty opener means none was found, an opener without an
    // end was never started, and only the last branch may dereference ended.
    if (notOpened.opener.isEmpty())
        why = GetMsg(QStringLiteral("Module1"), 28,
                     QStringLiteral("No program to open it with was found: the desktop's opener, xdg-open, is not on "
                                    "the PATH. Install xdg-utils, or add the folder that holds xdg-open to PATH."));
    else if (!notOpened.ended)
        why = GetMsg(QStringLiteral("Module1"), 29, QStringLiteral("The desktop's opener could not be started:")) +
              QLatin1Char('\n') + notOpened.opener + QLatin1Char('\n') + notOpened.why;
    else
        why = GetMsg(QStringLiteral("Module1"), 34, QStringLiteral("The desktop's opener did not open it:")) +
              QLatin1Char('\n') + notOpened.opener + QLatin1Char('\n') + OpenerEndText(*notOpened.ended) +
              QStringLiteral("\n\n") +
              GetMsg(QStringLiteral("Module1"), 41,
                     QStringLiteral("Set a program to open this kind of file or address with in the desktop's "
                                    "settings (or with xdg-mime default), then try again."));
    return GetMsg(QStringLiteral("Module1"), 27, QStringLiteral("This could not be opened:")) + QLatin1Char('\n') +
           target + QLatin1Char('\n') + why;
}

}  // namespace

std::optional<QString> OpenSayingWhyNot(const QString& target, QWidget* owner) {
    // The callback can run after this function has returned and the owner is gone. The QPointer is
    // null by then, where a plain pointer would dangle; target is captured by value for the same
    // reason.
    const QPointer<QWidget> kept(owner);
    const std::optional<NotOpened> notOpened = OpenWithDefaultHandler(target, [target, kept](const NotOpened& failed) {
        MsgBox(NotOpenedText(target, failed), vbExclamation, AppTitle(), kept);
    });
    // Nothing returned means only that no failure is known yet; the callback may still report one.
    if (!notOpened) return std::nullopt;
    return NotOpenedText(target, *notOpened);
}

void OpenOrTell(const QString& target, QWidget* owner) {
    if (const std::optional<QString> why = OpenSayingWhyNot(target, owner))
        MsgBox(*why, vbExclamation, AppTitle(), owner);
}
