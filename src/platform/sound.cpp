/*
 * Beep and SetBeepRecorder share one function-local recorder, made on first use; while it is
 * empty, QApplication sounds the beep.
 */
#include "platform/sound.h"

#include <QApplication>

namespace {

std::function<void()>& BeepRecorder() {
    static std::function<void()> recorder;
    return recorder;
}

}  // namespace

void Beep() {
    if (BeepRecorder()) BeepRecorder()();
    else
        QApplication::beep();
}

void SetBeepRecorder(std::function<void()> recorder) { BeepRecorder() = std::move(recorder); }
