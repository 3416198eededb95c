/*
 * Builds the credit from whichever attributes exist: without a creator the panel's own text stays,
 * and without a version outdated stays false.
 */
#include "mainwindow/LanguageCredit.h"

#include "platform/app.h"

LanguageCreditText LanguageCredit(const QString& panelText, const std::optional<QString>& creator,
                                  const std::optional<QString>& version) {
    LanguageCreditText credit{creator ? "Language by " + *creator : panelText};
    if (version) {
        credit.text += " (" + *version + ")";
        credit.outdated = *version != AppVersionText();
    }
    return credit;
}
