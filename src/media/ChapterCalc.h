#pragma once
// The arithmetic of the chapter dialog's two automatic modes: how many frames
// each chapter takes and, every N minutes, how many chapters there are. The
// results are the captions and tags of the dialog's result labels.

#include <cstdint>
#include <QString>

// A number read from a text, taken to the nearest whole number (a half to the
// even one) and kept within 64 bits, so that no text can overflow it.
int64_t WholeNumber(double value);

// A result label's caption and tag; "?" and an empty tag when its N reads as 0.
struct ChapterResult {
    QString caption;
    QString tag;  // frames per chapter
};

// The runtime in seconds of an "hh:mm:ss.mmm" caption, read by character position.
float RuntimeSeconds(const QString& caption);

// Exactly N chapters over a video stream of start and length: "every F frames".
ChapterResult CountModeResult(double chapters, int32_t start, int32_t length);

// A chapter every N minutes of a runtime at movieFPS: "C chapter(s) every F frames".
// A value that comes to no whole second counts as 0.
ChapterResult MinutesModeResult(double minutes, float runtimeSeconds, float movieFPS);
