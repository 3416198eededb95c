#include "Progress.h"

void Progress::Report(std::initializer_list<std::pair<const char*, QString>> values, bool end) {
    for (const auto& [key, value] : values) {
        // One value, one line, whatever a path holds.
        QString line = value;
        line.replace('\n', ' ').replace('\r', ' ');
        out_ << key << '=' << line.toStdString() << '\n';
    }
    out_ << "progress=" << (end ? "end" : "continue") << '\n';
    out_.flush();
}
