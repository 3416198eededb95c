#pragma once
// The intro video of one movie with chapters, "black.avi": three seconds of
// black PAL frames (720 x 576, 25 per second) in one DIVX video stream without
// sound, a key frame first. The build writes it into the program folder.

#include <QString>

constexpr int kBlackAviWidth = 720;
constexpr int kBlackAviHeight = 576;
constexpr int kBlackAviRate = 25;
constexpr int kBlackAviFrames = 75;

// Writes the video to path, replacing a file of that name. False, with no file
// left behind, when it cannot be written.
bool WriteBlackAvi(const QString& path);
