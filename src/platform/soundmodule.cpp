// The module that holds the program's only use of Qt Multimedia (soundoutput.h).

#include "platform/soundoutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace {

PcmFormat::Sample SampleOf(QAudioFormat::SampleFormat format) {
    switch (format) {
    case QAudioFormat::UInt8: return PcmFormat::Sample::UInt8;
    case QAudioFormat::Int32: return PcmFormat::Sample::Int32;
    case QAudioFormat::Float: return PcmFormat::Sample::Float;
    // Unknown lands here too, but the entry function turns such a format away before a
    // DeviceOutput is made.
    default: return PcmFormat::Sample::Int16;
    }
}

class DeviceOutput final : public SoundOutput {
public:
    DeviceOutput(const QAudioDevice& device, const QAudioFormat& format, int bufferMs) : sink_(device, format) {
        // Qt counts durations in microseconds: 100 ms of stereo Int16 at 48000 Hz gives 19200
        // bytes. Set before Start, as a running sink keeps its size.
        sink_.setBufferSize(format.bytesForDuration(int64_t(bufferMs) * 1000));
        format_ = {SampleOf(format.sampleFormat()), format.sampleRate(), format.channelCount()};
    }
    PcmFormat Format() const override { return format_; }
    void Start() override { output_ = sink_.start(); }
    void Stop() override {
        sink_.stop();
        // With the sink's device let go, BytesFree gives 0 and Write drops its data until the next
        // Start.
        output_ = nullptr;
    }
    int64_t BytesFree() const override { return output_ ? sink_.bytesFree() : 0; }
    void Write(const QByteArray& pcm) override {
        if (output_) output_->write(pcm);
    }
    int64_t ProcessedUs() const override { return sink_.processedUSecs(); }

private:
    QAudioSink sink_;
    QIODevice* output_ = nullptr;  // owned by the sink
    PcmFormat format_;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundOutput* OrvellineOpenSoundOutput(int bufferMs) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    QAudioFormat format = device.preferredFormat();
    QAudioFormat int16 = format;
    int16.setSampleFormat(QAudioFormat::Int16);
    // Int16 is taken at the device's preferred rate and channel count; where it is unsupported the
    // preferred sample format stays, and the caller must convert to what Format() reports.
    if (device.isFormatSupported(int16)) format = int16;
    if (format.sampleFormat() == QAudioFormat::Unknown) return nullptr;
    return new DeviceOutput(device, format, bufferMs);
}
