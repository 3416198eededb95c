#pragma once
// The menu-track list (MenuTrackItems in MenusState): one text per MediaTrack
// under Media/MenuTracks, keyed by the track's objectID, with its rebuild from
// the tree; and the frame range of a button's overlay track.

#include <cstdint>
#include <QString>

// "objectID|mediaSourceID(fileName)-type trackID", e.g. "12|11(main.avi)-video 00dc".
QString MenuTrackItem(const QString& objectID, const QString& mediaSourceID, const QString& fileName,
                      const QString& type, const QString& trackID);

// Rebuilds the list from the tree, tracks in tree order. A damaged track never
// stops it: one without objectID, or with one already listed, is passed over;
// a mediaSourceID that names no element gives an empty file name.
void LoadMediaTracsFromMenuTracs();

// The leading number of a frame text, rounded half to even, within 32 bits; 0 when there is none.
int32_t FrameValue(const QString& text);

// The start frame of overlay track overlayID, or -1 when no element has that
// objectID; 0 when the track has no startFrame. With SetNewStartEndFrame of 0 or
// more, startFrame and endFrame both become it (the old start is returned).
int32_t GetStartFrameForButton(int32_t overlayID, int32_t SetNewStartEndFrame);
// Sets startFrame and endFrame of overlay track overlayID; nothing when it is missing.
void SetStartEndFrameForButton(int32_t overlayID, int32_t SetNewStartEndFrame);
// Reads button ButtonID's overlayID into overlayID and returns that track's start
// frame; -1 when the overlayID is not above 0 or the button is missing.
int32_t GetStartFrameForButtonByID(int32_t ButtonID, int32_t& overlayID);
