#pragma once
// Menu videos made through an encoder program that fails: what a creation does
// when its video can not be made.

#include "platform/batchrunner.h"
#include "services/ProgramSettings.h"
#include "support/DialogScript.h"

// The encoder program fails without a video, and its own report is allowed.
inline void UseAFailingEncoder() {
    Settings().DonNotInvolveCliExe = false;
    Settings().cliPath = "/bin/false";
    SetRunAndWaitRecorder([](const QString&, WindowStyle) { return RunResult(); });
    Dialogs().AllowMessage("");  // the encoder's own report
}
