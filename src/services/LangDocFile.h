#pragma once
// Loading the language document and reading its "Private" element.
// Stand-in until the language document is built: loads nothing, finds nothing.

#include <QString>
#include <optional>

// Loads the language file at path into LangDoc; a missing or broken file leaves it empty.
void LoadLangDoc(const QString& path);
// The attribute of the root's first child "Private"; nothing when it or the attribute is missing.
std::optional<QString> LangDocPrivateAttribute(const QString& name);
