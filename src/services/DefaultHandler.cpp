#include "services/DefaultHandler.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "services/LangDoc.h"

std::optional<QString> OpenSayingWhyNot(const QString& target) {
    const std::optional<NotOpened> notOpened = OpenWithDefaultHandler(target);
    if (!notOpened) return std::nullopt;
    const QString why =
        notOpened->opener.isEmpty()
            ? GetMsg(QStringLiteral("Module1"), 28,
                     QStringLiteral("No program to open it with was found: the desktop's opener, xdg-open, is not on "
                                    "the PATH. Install xdg-utils, or add the folder that holds xdg-open to PATH."))
            : GetMsg(QStringLiteral("Module1"), 29, QStringLiteral("The desktop's opener could not be started:")) +
                  QLatin1Char('\n') + notOpened->opener + QLatin1Char('\n') + notOpened->why;
    return GetMsg(QStringLiteral("Module1"), 27, QStringLiteral("This could not be opened:")) + QLatin1Char('\n') +
           target + QLatin1Char('\n') + why;
}

void OpenOrTell(const QString& target, QWidget* owner) {
    if (const std::optional<QString> why = OpenSayingWhyNot(target)) MsgBox(*why, vbExclamation, AppTitle(), owner);
}
