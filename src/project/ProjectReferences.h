#pragma once
// Which attributes of a project refer to other elements and which references
// name none: the rule that the checks, the ID normalisation and the muxer's
// reading of a project copy share, with the blank and case rules it rests on.
// Needs Qt Core only, so that the muxer builds it too.

#include <QString>
#include <string_view>

// Whether an attribute of this name refers to another element: the name, trimmed
// and lower-cased, ends in "id" but not in "trackid", or ends in "action".
bool IsReferenceName(const QString& name);
bool IsReferenceName(std::string_view utf8Name);
// Whether a reference value names no element: empty or "none" (trimmed, any case).
bool RefersToNothing(const QString& value);
bool RefersToNothing(std::string_view utf8Value);

// The text without the blanks (spaces) at either end.
std::string_view TrimBlanks(std::string_view text);
// Whether text equals lower, a text in lower case, without regard to the case of A to Z.
bool EqualsLower(std::string_view text, std::string_view lower);
