#pragma once
// The store of a control's persisted properties, kept by its host under the
// property names, which are compared without regard to case.

#include <QString>
#include <QVariant>
#include <QVariantMap>

class PropertyBag {
public:
    // The stored value, or defaultValue when the property is missing or its
    // value does not convert to the type of a valid defaultValue.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const {
        const auto stored = values_.constFind(name.toLower());
        if (stored == values_.constEnd()) return defaultValue;
        if (!defaultValue.isValid() || stored->metaType() == defaultValue.metaType()) return *stored;
        QVariant converted = *stored;
        return converted.convert(defaultValue.metaType()) ? converted : defaultValue;
    }
    // Stores the value; with a default, only when it differs from it (and a
    // stored value equal to the default is removed).
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant()) {
        if (defaultValue.isValid() && value == defaultValue) values_.remove(name.toLower());
        else
            values_.insert(name.toLower(), value);
    }
    bool Contains(const QString& name) const { return values_.contains(name.toLower()); }

private:
    QVariantMap values_;
};
