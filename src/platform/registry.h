#pragma once
// Read-only access to the registry that programs of the original platform keep
// their settings in. This platform has none: every query finds nothing. Tests
// install values to follow the paths a found value takes.

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>

constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002;

// Value types.
constexpr uint32_t REG_SZ = 1;     // text, usually with its terminating NUL
constexpr uint32_t REG_DWORD = 4;  // 32-bit number, low byte first

struct RegistryValue {
    uint32_t type = REG_SZ;
    QByteArray data;  // the stored bytes; text in UTF-8
};

// The value valueName of the key keyPath under root; nothing when the key or
// the value does not exist. Key paths use "\" and are compared without regard
// to case, as are value names.
std::optional<RegistryValue> RegQueryValue(uint32_t root, const QString& keyPath, const QString& valueName);

// Tests: a value the queries find from now on, and back to an empty registry.
void SetRegistryValueForTests(uint32_t root, const QString& keyPath, const QString& valueName, RegistryValue value);
void ResetRegistryForTests();
