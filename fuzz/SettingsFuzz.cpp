// libFuzzer target for the settings reader: any settings file is read into the
// program's settings within the ranges the program relies on, and what closing
// writes reads back the same.

#include "FuzzSupport.h"
#include "platform/profile.h"
#include "services/ProgramSettings.h"

#include <cstdio>

namespace {

void CheckRanges(const ProgramSettings& s) {
    FUZZ_CHECK(s.DoubleClickInButtonsAction >= 0 && s.DoubleClickInButtonsAction <= 2);
    FUZZ_CHECK(s.DefOverlayPos == 0 || s.DefOverlayPos == 1);
    FUZZ_CHECK(s.MethodForPicToMenu == 0 || s.MethodForPicToMenu == 1);
    FUZZ_CHECK(s.RulerSize == 0 || s.RulerSize == RulerThickness);
    FUZZ_CHECK(s.RecentFiles.size() <= MaxRecentFiles);
    for (const QString& file : s.RecentFiles) FUZZ_CHECK(!file.isEmpty() && file == file.trimmed());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProgram program;
    program.Write("Orvelline.ini", data, size);
    ResetSettings();
    LoadValues(nullptr);
    CheckRanges(Settings());
    const ProgramSettings read = Settings();
    SaveValues();
    ResetSettings();
    LoadValues(nullptr);
    CheckRanges(Settings());
    FUZZ_CHECK(Settings().RecentFiles == read.RecentFiles);
    FUZZ_CHECK(Settings().RulerSize == read.RulerSize);
    FUZZ_CHECK(Settings().LastFolderUsed == read.LastFolderUsed);
    // Nothing of this input is kept for the next: what it allocated is freed
    // within it, so libFuzzer's leak check has nothing to run again for.
    ResetSettings();
    ResetProfileCache();
    return 0;
}
