#pragma once
// Progress lines of our own tools in the key=value form of ffmpeg's -progress
// output: a block of values ended by "progress=continue", and the last one by
// "progress=end". The program reads them with progressreader.h.

#include <initializer_list>
#include <ostream>
#include <QString>
#include <utility>

class Progress {
public:
    explicit Progress(std::ostream& out) : out_(out) {}

    void Report(std::initializer_list<std::pair<const char*, QString>> values, bool end = false) {
        for (const auto& [key, value] : values) {
            // One value, one line, whatever a path holds.
            QString line = value;
            line.replace('\n', ' ').replace('\r', ' ');
            out_ << key << '=' << line.toStdString() << '\n';
        }
        out_ << "progress=" << (end ? "end" : "continue") << '\n';
        out_.flush();
    }

private:
    std::ostream& out_;
};
