#pragma once
// Program-wide values of the "Create DivX" build.

#include <cstdint>
#include <QHash>
#include <QSet>
#include <QString>

struct BuildState {
    // The rectangle text "(0 0 W-1 H-1)" of every highlight bitmap the last
    // highlight stage wrote, under "menuID_fileID_startFrame". Emptied by each run
    // of that stage; the linker files read it.
    QHash<QString, QString> HighlightRects;
    // The names of the work folder's files of the build under way (BuildFile):
    // those it writes there, has the muxer write there, or reads there as an
    // earlier build left them. Emptied as each build starts; its clean-up takes
    // these and nothing else of the folder.
    QSet<QString> WorkFiles;
    // Why "tmp" was not the owner's work folder, as the owner was last told in
    // this run; empty while it is.
    QString ToldWhyTmpIsNotUsed;
    // Whether "tmp" was found the work folder that the accounts shared with
    // earlier versions in this run.
    bool TmpSharedEarlier = false;
};

BuildState& DivXBuild();
// Back to the values of a fresh start.
void ResetBuildState();

// The canvas's three highlight colours, which the build uses as working colours,
// put back when the guard ends.
class SavedMenuColors {
public:
    SavedMenuColors();
    ~SavedMenuColors();
    SavedMenuColors(const SavedMenuColors&) = delete;
    SavedMenuColors& operator=(const SavedMenuColors&) = delete;

private:
    int32_t color1_, color2_, color3_;
};
