#pragma once
// The translator's credit that the status panel "last" shows for the interface
// language in use.

#include <optional>
#include <QString>

struct LanguageCreditText {
    QString text;
    bool outdated = false;  // the file was made for another program version: show "oldlang"
};

// From the panel's current text and the attributes "Creator" and "ProgramVersion"
// of the language file's "Private" element, each of which may be missing.
LanguageCreditText LanguageCredit(const QString& panelText, const std::optional<QString>& creator,
                                  const std::optional<QString>& version);
