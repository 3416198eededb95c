#pragma once
// Program-wide values of the menu model.

#include "menus/MenuTrackList.h"

struct MenusState {
    // One MenuTrackItem per MediaTrack under MenuTracks, keyed by the track's objectID.
    MenuTrackList MenuTrackItems;
    // The objectIDs of the canvas menu's Action children that its enterAction and
    // exitAction name; empty when none does.
    QString MenuEnterActionID;
    QString MenuExitActionID;
};

MenusState& Menus();
// Back to the values of a fresh start.
void ResetMenusState();
