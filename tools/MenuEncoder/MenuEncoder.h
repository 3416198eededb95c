#pragma once
// The one encoder of the menu-video tools "cli.exe" and "VirtualDubMod.exe".
// It reads a video source (an AVI, or a numbered series of pictures), encodes
// every frame with FFmpeg's MPEG-4 Part 2 encoder and writes an AVI whose video
// stream is tagged "DIVX", at the size of the first frame (later frames of
// another size are scaled to it), with each frame at its source position and
// frame 0 a key frame. Asked for a direct stream copy, it instead writes the
// compressed frames of an AVI's MPEG-4 Part 2 video as they are, at their
// positions, tagged "DIVX". The settings are fixed, so that every menu video is
// made alike and an ffmpeg command line can repeat them:
//
//   ffmpeg ... -c:v mpeg4 -vtag DIVX -pix_fmt yuv420p -qscale:v 3 -g 300 -bf 0 -threads 1
//
// One sound may go with it: the first audio stream of a file, copied whole.
// The output is written under a temporary name and renamed when complete.

#include "platform/progresswriter.h"

#include <cstdint>
#include <QString>

namespace EncoderSettings {
constexpr int kQuantiser = 3;           // fixed quantiser of every frame
constexpr int kKeyFrameInterval = 300;  // a key frame at least every 300 frames
constexpr int kThreads = 1;             // one thread decodes and one encodes: repeatable output
}  // namespace EncoderSettings

enum class VideoCompression {
    KeepSource,  // the source's own compressor, which must be MPEG-4 Part 2
    DivX,        // MPEG-4 Part 2 tagged "DIVX", whatever the source
};

struct EncodeJob {
    QString source;  // an AVI, or the first picture of a numbered series
    // Microseconds per frame; 0 keeps the source's rate (pictures have none).
    int64_t frameDurationUs = 0;
    VideoCompression compression = VideoCompression::DivX;
    // The source's compressed frames copied unchanged, not decoded and encoded
    // again; the source must be an AVI whose video is MPEG-4 Part 2.
    bool directCopy = false;
    bool keepSourceAudio = true;  // the movie's first audio stream, when it has one
    QString sound;                // a file whose first audio stream is the sound instead; empty for none
    QString output;
};

struct EncodeOutcome {
    QString reason;  // why it failed; empty on success
    int64_t frames = 0;
    int width = 0;
    int height = 0;
    bool Succeeded() const { return reason.isEmpty(); }
};

// Encodes the job, reporting its progress. On failure the output's name keeps
// whatever it held before.
EncodeOutcome EncodeVideo(const EncodeJob& job, Progress& progress);
