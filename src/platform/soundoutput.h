#pragma once
// The sound device. Qt Multimedia and the many libraries it brings are only
// needed once a movie plays with sound, so the device is reached through a
// module of its own, loaded on first use: the program starts without them.

#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QString>

// Interleaved PCM as the device takes it.
struct PcmFormat {
    enum class Sample { UInt8, Int16, Int32, Float };
    Sample sample = Sample::Int16;
    int sampleRate = 0;
    int channels = 0;

    int BytesPerFrame() const;
    int64_t UsForBytes(int64_t bytes) const;
};

// One stream to the default output device.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual PcmFormat Format() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // How many bytes Write takes now.
    virtual int64_t BytesFree() const = 0;
    virtual void Write(const QByteArray& pcm) = 0;
    // The time the device has played since Start.
    virtual int64_t ProcessedUs() const = 0;
};

// The module's one entry point: the default output device holding bufferMs of
// sound, or nullptr when there is none.
extern "C" using OpenSoundOutputFunction = SoundOutput * (*)(int bufferMs);
#define ORVELLINE_SOUND_ENTRY "OrvellineOpenSoundOutput"

// Loads the module on the first call. nullptr when there is no output device,
// or when the module cannot be loaded: then *error says why.
std::unique_ptr<SoundOutput> OpenSoundOutput(int bufferMs, QString* error);
