#pragma once
// What the program tells the user when FFmpeg cannot be loaded.

// Makes the program tell the user, once, in a message box, that movies cannot be
// decoded or made without FFmpeg, and what is missing; everything else goes on.
void InstallFfmpegMissingNotice();
