/*
 * Decides by name whether an attribute is a reference and by value whether it points at nothing.
 * The work is done on UTF-8 views without copying; the QString overloads convert and pass on.
 */
#include "project/ProjectReferences.h"

#include <algorithm>

namespace {

bool EndsWithLower(std::string_view text, std::string_view lower) {
    return text.size() >= lower.size() && EqualsLower(text.substr(text.size() - lower.size()), lower);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool EqualsLower(std::string_view text, std::string_view lower) {
    // The form of std::equal with both ends also compares the lengths, so a mere beginning of
    // lower does not match.
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [](char c, char l) { return (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) == l; });
}

bool IsReferenceName(std::string_view utf8Name) {
    const std::string_view name = TrimBlanks(utf8Name);
    // "menuID" is a reference, "mediaTrackID" is not, and "buttonAction" is one by its ending.
    return (EndsWithLower(name, "id") && !EndsWithLower(name, "trackid")) || EndsWithLower(name, "action");
}

// The temporary byte array lives until the whole expression is evaluated, so the view stays valid
// during the call.
bool IsReferenceName(const QString& name) { return IsReferenceName(std::string_view(name.toUtf8().constData())); }

bool RefersToNothing(std::string_view utf8Value) {
    const std::string_view value = TrimBlanks(utf8Value);
    return value.empty() || EqualsLower(value, "none");
}

bool RefersToNothing(const QString& value) { return RefersToNothing(std::string_view(value.toUtf8().constData())); }
