#pragma once
// Progress lines in the key=value form of ffmpeg's -progress output: a block of
// values ended by "progress=continue", the last block by "progress=end". The
// program's output window reads them; a person can read them too.

#include <initializer_list>
#include <ostream>
#include <QString>
#include <utility>

class Progress {
public:
    explicit Progress(std::ostream& out) : out_(out) {}

    void Report(std::initializer_list<std::pair<const char*, QString>> values, bool end = false);

private:
    std::ostream& out_;
};
