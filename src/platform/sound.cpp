#include "platform/sound.h"

#include <QApplication>

namespace {

std::function<void()>& Recorder() {
    static std::function<void()> recorder;
    return recorder;
}

}  // namespace

void Beep() {
    if (Recorder()) Recorder()();
    else
        QApplication::beep();
}

void SetBeepRecorder(std::function<void()> recorder) { Recorder() = std::move(recorder); }
