/*
 * Answers queries from one table in memory, empty until a test fills it; setter and query build
 * their keys through ValueKey, so both reach the same entry.
 */
#include "platform/registry.h"

#include <QHash>

namespace {

// Lower-casing makes lookups ignore case: root 1, "Soft\App" and "Dir" give "1\soft\app\dir".
QString ValueKey(uint32_t root, const QString& keyPath, const QString& valueName) {
    return QString::number(root) + '\\' + keyPath.toLower() + '\\' + valueName.toLower();
}

QHash<QString, RegistryValue>& Values() {
    static QHash<QString, RegistryValue> values;
    return values;
}

}  // namespace

std::optional<RegistryValue> RegQueryValue(uint32_t root, const QString& keyPath, const QString& valueName) {
    const auto found = Values().constFind(ValueKey(root, keyPath, valueName));
    if (found == Values().constEnd()) return std::nullopt;
    return *found;
}

void SetRegistryValueForTests(uint32_t root, const QString& keyPath, const QString& valueName, RegistryValue value) {
    Values().insert(ValueKey(root, keyPath, valueName), std::move(value));
}

void ResetRegistryForTests() { Values().clear(); }
