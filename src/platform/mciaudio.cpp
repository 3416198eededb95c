/*
 * Decodes a movie's sound on demand and feeds it to the output device, whose progress serves as
 * the clock. Feed asks the device how much room it has and pulls that many bytes through Read,
 * which decodes, resamples and trims frames into pending_ until it has enough. MovieSound's Start
 * has to come first: it seeks, resets the clock and fills the device, and until then Feed does
 * nothing and PlayedUs answers 0. When the stream runs dry, the clock passes from the device to a
 * timer.
 */
#include "platform/mciaudio.h"

#include <algorithm>

namespace {

constexpr int kBufferMs = 250;  // what the device holds: enough to ride over a busy window

AVSampleFormat SampleFormatOf(PcmFormat::Sample sample) {
    switch (sample) {
    case PcmFormat::Sample::UInt8: return AV_SAMPLE_FMT_U8;
    case PcmFormat::Sample::Int16: return AV_SAMPLE_FMT_S16;
    case PcmFormat::Sample::Int32: return AV_SAMPLE_FMT_S32;
    case PcmFormat::Sample::Float: return AV_SAMPLE_FMT_FLT;
    }
    return AV_SAMPLE_FMT_NONE;
}

}  // namespace

// ---- PCM from the movie -----------------------------------------------------

void MovieAudio::FreeResampler::operator()(SwrContext* resampler) const { swr_free(&resampler); }

std::unique_ptr<MovieAudio> MovieAudio::Open(const QString& file, const PcmFormat& format) {
    std::unique_ptr<MovieAudio> audio(new MovieAudio);
    if (!audio->Start(file, format)) audio.reset();
    return audio;
}

MovieAudio::~MovieAudio() = default;

bool MovieAudio::Start(const QString& file, const PcmFormat& format) {
    format_ = format;
    const AVSampleFormat sampleFormat = SampleFormatOf(format.sample);
    if (sampleFormat == AV_SAMPLE_FMT_NONE || format.sampleRate <= 0 || format.channels <= 0) return false;
    frame_.reset(av_frame_alloc());
    if (!frame_ || decoder_.Open(file, AVMEDIA_TYPE_AUDIO) != StreamDecoder::OpenError::None) return false;
    AVCodecContext& codec = decoder_.Codec();
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, format.channels);
    SwrContext* resampler = nullptr;
    const int made = swr_alloc_set_opts2(&resampler, &outLayout, sampleFormat, format.sampleRate, &codec.ch_layout,
                                         codec.sample_fmt, codec.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    // Owned before the result is checked, so a resampler that was allocated but fails to
    // initialise is still freed.
    resampler_.reset(resampler);
    return made >= 0 && swr_init(resampler_.get()) >= 0;
}

void MovieAudio::Seek(int64_t fromUs) {
    decoder_.SeekBack(av_rescale_q(fromUs, AV_TIME_BASE_Q, decoder_.Stream().time_base));
    swr_init(resampler_.get());  // forgets what it held back
    fromUs_ = fromUs;
    trimming_ = true;
    pending_.clear();
}

bool MovieAudio::DecodeMore() {
    if (!decoder_.Receive(*frame_)) return false;
    Append(*frame_);
    return true;
}

void MovieAudio::Append(const AVFrame& frame) {
    const int bytesPerFrame = format_.BytesPerFrame();
    // An upper bound that counts samples the resampler still holds from earlier frames; the buffer
    // is cut to the real count after the conversion.
    const int capacity = swr_get_out_samples(resampler_.get(), frame.nb_samples);
    if (capacity <= 0) return;
    QByteArray converted(qsizetype(capacity) * bytesPerFrame, Qt::Uninitialized);
    uint8_t* out[] = {reinterpret_cast<uint8_t*>(converted.data())};
    const int samples = swr_convert(resampler_.get(), out, capacity, const_cast<const uint8_t**>(frame.extended_data),
                                    frame.nb_samples);
    if (samples <= 0) return;
    converted.truncate(qsizetype(samples) * bytesPerFrame);
    if (trimming_ && frame.best_effort_timestamp != AV_NOPTS_VALUE) {
        // A seek lands on the packet before the time asked for: drop the sound before it.
        const int64_t startUs = av_rescale_q(frame.best_effort_timestamp, decoder_.Stream().time_base, AV_TIME_BASE_Q);
        // At 48000 Hz, with fromUs_ 1000000 and a frame starting at 980000, early is 960: a frame
        // of 1024 samples keeps its last 64. A frame that starts later gives a negative
        // difference, held at 0, and loses nothing.
        const int64_t early = std::max<int64_t>(0, (fromUs_ - startUs) * format_.sampleRate / kMicrosecondsPerSecond);
        converted.remove(0, qsizetype(std::min<int64_t>(early, samples)) * bytesPerFrame);
    }
    // A frame cut away whole leaves trimming on for the next one; the first sample kept ends it,
    // even from a frame without a timestamp, which is kept uncut.
    if (!converted.isEmpty()) trimming_ = false;
    pending_.append(converted);
}

QByteArray MovieAudio::Read(qsizetype maxBytes) {
    const int bytesPerFrame = format_.BytesPerFrame();
    maxBytes -= maxBytes % bytesPerFrame;
    // Frames are decoded whole, so the surplus stays in pending_ for the next Read; at the end of
    // the stream the chunk is whatever is left.
    while (pending_.size() < maxBytes && DecodeMore()) {}
    QByteArray chunk = pending_.left(maxBytes);
    pending_.remove(0, chunk.size());
    return chunk;
}

// ---- The output device -------------------------------------------------------

std::unique_ptr<MovieSound> MovieSound::Open(const QString& file) {
    QString error;
    std::unique_ptr<SoundOutput> output = OpenSoundOutput(kBufferMs, &error);
    if (!output) {
        if (!error.isEmpty()) qWarning("Movies play without sound: %s", qUtf8Printable(error));
        return nullptr;
    }
    std::unique_ptr<MovieSound> sound(new MovieSound);
    sound->audio_ = MovieAudio::Open(file, output->Format());
    if (!sound->audio_) return nullptr;
    sound->output_ = std::move(output);
    return sound;
}

MovieSound::~MovieSound() { Stop(); }

void MovieSound::Start(int64_t fromUs) {
    Stop();
    audio_->Seek(fromUs);
    heardUs_ = 0;
    exhausted_ = false;
    output_->Start();
    // Set before Feed, which returns at once while started_ is false.
    started_ = true;
    Feed();
}

void MovieSound::Stop() {
    if (!started_) return;
    output_->Stop();
    started_ = false;
}

void MovieSound::Feed() {
    if (!started_ || exhausted_) return;
    const int64_t room = output_->BytesFree();
    if (room <= 0) return;
    const QByteArray chunk = audio_->Read(room);
    if (chunk.isEmpty()) {
        // What is left in the device plays out at the pace of the wall clock.
        heardUs_ = PlayedUs();
        // Set only after heardUs_ is taken: from here on PlayedUs adds the time of
        // sinceExhausted_, which is not running yet.
        exhausted_ = true;
        sinceExhausted_.start();
        return;
    }
    output_->Write(chunk);
}

int64_t MovieSound::PlayedUs() const {
    if (!started_) return 0;
    // With 5000000 heard when the sound ran out, 40 ms later this gives 5040000.
    if (exhausted_) return heardUs_ + sinceExhausted_.nsecsElapsed() / 1000;
    heardUs_ = std::max<int64_t>(heardUs_, output_->ProcessedUs());  // never back, whatever the device says
    return heardUs_;
}
