/*
 * Prints strings in quotes, string lists in braces, and points and rectangles as plain numbers.
 */
#pragma once
// Readable Qt values in GoogleTest messages.

#include <ostream>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    // Only items after the first get the comma, so two items print as {"a", "b"} and an empty list
    // as {}.
    for (qsizetype i = 0; i < list.size(); ++i) *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
inline std::ostream& operator<<(std::ostream& out, const QPoint& point) {
    return out << '(' << point.x() << ", " << point.y() << ')';
}
inline std::ostream& operator<<(std::ostream& out, const QRect& rect) {
    // The corner goes through the QPoint operator above: QRect(1, 2, 30, 40) prints (1, 2) 30x40.
    return out << rect.topLeft() << ' ' << rect.width() << 'x' << rect.height();
}
