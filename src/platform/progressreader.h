#pragma once
// Progress reports of our own tools: "key=value" lines on the standard output,
// gathered into blocks that "progress=continue" closes and "progress=end" closes
// for the last time (the form of ffmpeg's -progress output). The muxer reports
// "done" and "total" where it can count its work, and "status" at the end.

#include <optional>
#include <QMap>
#include <QString>
#include <utility>

// The key and value of a progress line, or nothing for a line of ordinary text.
// A key is a letter or "_" followed by letters, digits and "_".
std::optional<std::pair<QString, QString>> ParseProgressLine(const QString& line);

struct ProgressBlock {
    QMap<QString, QString> values;
    bool last = false;  // closed by "progress=end"
};

// How far a block says the work is: done of total; total 0 when it cannot tell.
// The last block counts as complete.
struct ProgressPosition {
    int done = 0;
    int total = 0;
};
ProgressPosition PositionOf(const ProgressBlock& block);

// Reads a tool's output line by line and keeps the progress lines apart.
class ProgressReader {
public:
    // False for a line of ordinary text. A progress line is taken; when it closes
    // a block, that block is returned in closed.
    bool Take(const QString& line, std::optional<ProgressBlock>& closed);

private:
    ProgressBlock block_;
};
