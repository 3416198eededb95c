#pragma once
// The system's beep, with which commands answer a request they cannot carry out.

#include <functional>

void Beep();

// Tests install a recorder that counts the beeps in place of the speaker; an
// empty one restores the speaker.
void SetBeepRecorder(std::function<void()> recorder);
