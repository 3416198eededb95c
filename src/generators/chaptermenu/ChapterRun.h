#pragma once
// What a chapter-menu run works out before it makes anything: the motion's
// length in frames.

#include <cstdint>
#include <optional>
#include <QString>

// The longest motion a chapter menu is made with, in seconds: every frame of
// every page goes through the encoder.
constexpr int32_t kLongestChapterMotion = 60;

// The whole seconds of the motion text (a half to the even neighbour; a
// negative length or an empty text is 0, a still menu); nothing when the text
// is no number.
std::optional<int32_t> MotionSeconds(const QString& text);

// The last frame index N of a motion of seconds at fps: a page has N + 1 frames.
int32_t MotionFrameCount(int32_t seconds, double fps);
