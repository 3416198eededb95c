#pragma once
// The sound of a movie for the player: its first audio stream decoded with
// FFmpeg, turned by libswresample into the output device's format, and played
// through the sound device (soundoutput.h). The time heard is the clock the picture follows.

#include "platform/ffmpeg.h"
#include "platform/soundoutput.h"
#include "platform/streamdecoder.h"

#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

struct SwrContext;

// The player counts the times of a movie in microseconds.
constexpr int64_t kMicrosecondsPerSecond = 1000000;

// PCM of a movie's first audio stream in a chosen format, from any time on.
class MovieAudio {
public:
    // nullptr when the file has no audio stream FFmpeg decodes, or the format is not PCM it can write.
    static std::unique_ptr<MovieAudio> Open(const QString& file, const PcmFormat& format);
    ~MovieAudio();

    // The next Read starts at this time of the movie.
    void Seek(int64_t fromUs);
    // Up to maxBytes of the following PCM, whole sample frames; empty at the end of the stream.
    QByteArray Read(qsizetype maxBytes);

private:
    struct FreeResampler {
        void operator()(SwrContext* resampler) const;
    };

    MovieAudio() = default;
    bool Start(const QString& file, const PcmFormat& format);
    // Decodes one more audio frame into pending_; false at the end of the stream.
    bool DecodeMore();
    void Append(const AVFrame& frame);

    PcmFormat format_;
    StreamDecoder decoder_;
    FramePointer frame_;
    std::unique_ptr<SwrContext, FreeResampler> resampler_;
    int64_t fromUs_ = 0;
    bool trimming_ = false;  // the samples before fromUs_ are still to be dropped
    QByteArray pending_;
};

// A movie's sound on the default output device.
class MovieSound {
public:
    // nullptr when the movie has no sound or there is no output device: the movie then plays silent,
    // with a warning when the device could not be reached at all.
    static std::unique_ptr<MovieSound> Open(const QString& file);
    ~MovieSound();

    // Plays from this time of the movie on; PlayedUs counts from here.
    void Start(int64_t fromUs);
    void Stop();
    // Hands the device as much sound as it takes; called often while playing.
    void Feed();
    // The time the device has played since Start, never going back. Once the
    // sound has run out it goes on with the wall clock.
    int64_t PlayedUs() const;

private:
    MovieSound() = default;

    std::unique_ptr<MovieAudio> audio_;
    std::unique_ptr<SoundOutput> output_;
    bool started_ = false;
    mutable int64_t heardUs_ = 0;
    bool exhausted_ = false;
    QElapsedTimer sinceExhausted_;
};
