/*
 * Turns a tool's output lines into the values of an open block and, once it closes, into a
 * position. Take files each parsed value under its key in block_ until a "progress" line arrives,
 * then hands the block over and starts an empty one. PositionOf works from that block alone.
 */
#include "platform/progressreader.h"

#include <QRegularExpression>

std::optional<std::pair<QString, QString>> ParseProgressLine(const QString& line) {
    // The key cannot hold "=", so the first one splits the line: "status=a=b" gives "status" and
    // "a=b".
    static const QRegularExpression form(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)=(.*)$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) return std::nullopt;
    return std::make_pair(match.captured(1), match.captured(2).trimmed());
}

namespace {
std::optional<int> WholeNumber(const QMap<QString, QString>& values, const QString& key) {
    bool ok = false;
    const int number = values.value(key).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}
}  // namespace

ProgressPosition PositionOf(const ProgressBlock& block) {
    if (block.last) return {1, 1};
    const std::optional<int> done = WholeNumber(block.values, QStringLiteral("done"));
    const std::optional<int> total = WholeNumber(block.values, QStringLiteral("total"));
    if (!done || !total || *total <= 0 || *done < 0) return {};
    // Work reported past its total is held at it: done 7 of total 5 gives 5 of 5.
    return {qMin(*done, *total), *total};
}

bool ProgressReader::Take(const QString& line, std::optional<ProgressBlock>& closed) {
    closed.reset();
    const auto value = ParseProgressLine(line);
    if (!value) return false;
    if (value->first != QLatin1String("progress")) {
        block_.values.insert(value->first, value->second);
        return true;
    }
    // Whatever its value, "progress" closes the block; "end" also marks it as the last.
    block_.last = value->second == QLatin1String("end");
    closed = std::move(block_);
    block_ = ProgressBlock();
    return true;
}
