#pragma once
// The store of a control's persisted properties, kept by its host under the
// property names.

#include <QString>
#include <QVariant>
#include <QVariantMap>

class PropertyBag {
public:
    // The stored value, or defaultValue when the property is missing.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const {
        return values_.value(name, defaultValue);
    }
    // Stores the value; with a default, only when it differs from it (and a
    // stored value equal to the default is removed).
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant()) {
        if (defaultValue.isValid() && value == defaultValue) values_.remove(name);
        else
            values_.insert(name, value);
    }
    bool Contains(const QString& name) const { return values_.contains(name); }

private:
    QVariantMap values_;
};
