#pragma once
// Progress lines in the key=value form of ffmpeg's -progress output: a block of
// values ended by "progress=continue", and the last one by "progress=end".

#include <initializer_list>
#include <ostream>
#include <QString>
#include <utility>

class Progress {
public:
    explicit Progress(std::ostream& out) : out_(out) {}

    void Report(std::initializer_list<std::pair<const char*, QString>> values, bool end = false) {
        for (const auto& [key, value] : values) out_ << key << '=' << value.toStdString() << '\n';
        out_ << "progress=" << (end ? "end" : "continue") << '\n';
        out_.flush();
    }

private:
    std::ostream& out_;
};
