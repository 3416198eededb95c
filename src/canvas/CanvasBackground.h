#pragma once
// The page's background: the menu's background picture at its own size, or one
// frame of its background video, and the stream count the overlay tracks are
// numbered after.

#include <cstdint>

class Form1;
class TreeNode;

// From the first "location" leaf of the background's MediaSource (relative to
// the project's folder unless it is absolute): a ".jpg" (any letter case) is
// drawn at its pixel size, one stream; any other file is a video whose frame
// `frame` (-1 the first) is drawn at the video's frame size, its audio and
// non-subtitle video streams counted up to 2; a missing file is reported (the
// page keeps its size) and counts 2 streams. Sets MenuBackgroundFile; without a
// source or a location it is empty and the page stays as it was.
void LoadMenuBackground(Form1& form, const TreeNode* source, int32_t frame);

// While it lives, a background video frame shown again is drawn as it was shown
// before when its file still has the same size and modification time, without
// decoding it again: a generator run shows each menu it makes more than once.
class BackgroundMemory {
public:
    BackgroundMemory();
    ~BackgroundMemory();
    BackgroundMemory(const BackgroundMemory&) = delete;
    BackgroundMemory& operator=(const BackgroundMemory&) = delete;

private:
    bool owner_ = false;  // an enclosing memory stays in charge
};
