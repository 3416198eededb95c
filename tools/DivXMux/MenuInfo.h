#pragma once
// The inspector's text of a final file's menu structure: one line per AVI,
// title, chapter, language, menu, button and action, in file order, with every
// value the structure holds, so that the same file always gives the same text.

#include <optional>
#include <QByteArray>
#include <QString>

// Nothing, with the reason, when the structure does not parse.
std::optional<QString> MenuInfoText(const QByteArray& structure, QString& error);
