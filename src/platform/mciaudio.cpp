#include "platform/mciaudio.h"

#include "platform/paths.h"

#include <algorithm>
#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int64_t kMicroseconds = 1000000;
constexpr int kBufferMs = 250;  // what the device holds: enough to ride over a busy window

AVSampleFormat SampleFormatOf(QAudioFormat::SampleFormat format) {
    switch (format) {
    case QAudioFormat::UInt8: return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16: return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32: return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float: return AV_SAMPLE_FMT_FLT;
    default: return AV_SAMPLE_FMT_NONE;
    }
}

}  // namespace

// ---- PCM from the movie -----------------------------------------------------

void MovieAudio::FreeResampler::operator()(SwrContext* resampler) const { swr_free(&resampler); }

std::unique_ptr<MovieAudio> MovieAudio::Open(const QString& file, const QAudioFormat& format) {
    std::unique_ptr<MovieAudio> audio(new MovieAudio);
    if (!audio->Start(file, format)) audio.reset();
    return audio;
}

MovieAudio::~MovieAudio() = default;

bool MovieAudio::Start(const QString& file, const QAudioFormat& format) {
    format_ = format;
    const AVSampleFormat sampleFormat = SampleFormatOf(format.sampleFormat());
    if (sampleFormat == AV_SAMPLE_FMT_NONE || format.sampleRate() <= 0 || format.channelCount() <= 0) return false;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, FileSystemPath(file).toUtf8().constData(), nullptr, nullptr) < 0) return false;
    input_.reset(raw);
    if (avformat_find_stream_info(input_.get(), nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) return false;
    stream_ = input_->streams[index];
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (int(i) != index) input_->streams[i]->discard = AVDISCARD_ALL;
    codec_.reset(avcodec_alloc_context3(decoder));
    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!codec_ || !packet_ || !frame_ || avcodec_parameters_to_context(codec_.get(), stream_->codecpar) < 0)
        return false;
    codec_->pkt_timebase = stream_->time_base;
    if (avcodec_open2(codec_.get(), decoder, nullptr) < 0) return false;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, format.channelCount());
    SwrContext* resampler = nullptr;
    const int made = swr_alloc_set_opts2(&resampler, &outLayout, sampleFormat, format.sampleRate(), &codec_->ch_layout,
                                         codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    resampler_.reset(resampler);
    return made >= 0 && swr_init(resampler_.get()) >= 0;
}

void MovieAudio::Seek(int64_t fromUs) {
    const int64_t timestamp = av_rescale_q(fromUs, AV_TIME_BASE_Q, stream_->time_base);
    if (av_seek_frame(input_.get(), stream_->index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(input_.get(), stream_->index, INT64_MIN, 0, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_.get());
    swr_init(resampler_.get());  // forgets what it held back
    flushed_ = false;
    fromUs_ = fromUs;
    trimming_ = true;
    pending_.clear();
}

bool MovieAudio::DecodeMore() {
    for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), frame_.get());
        if (received == 0) {
            Append(*frame_);
            return true;
        }
        if (received != AVERROR(EAGAIN) || flushed_) return false;
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            avcodec_send_packet(codec_.get(), nullptr);
            flushed_ = true;
            continue;
        }
        if (packet_->stream_index == stream_->index) avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

void MovieAudio::Append(const AVFrame& frame) {
    const int bytesPerFrame = format_.bytesPerFrame();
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
        const int64_t startUs = av_rescale_q(frame.best_effort_timestamp, stream_->time_base, AV_TIME_BASE_Q);
        const int64_t early = std::max<int64_t>(0, (fromUs_ - startUs) * format_.sampleRate() / kMicroseconds);
        converted.remove(0, qsizetype(std::min<int64_t>(early, samples)) * bytesPerFrame);
    }
    if (!converted.isEmpty()) trimming_ = false;
    pending_.append(converted);
}

QByteArray MovieAudio::Read(qsizetype maxBytes) {
    const int bytesPerFrame = format_.bytesPerFrame();
    maxBytes -= maxBytes % bytesPerFrame;
    while (pending_.size() < maxBytes && DecodeMore()) {}
    QByteArray chunk = pending_.left(maxBytes);
    pending_.remove(0, chunk.size());
    return chunk;
}

// ---- The output device -------------------------------------------------------

std::unique_ptr<MovieSound> MovieSound::Open(const QString& file) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    QAudioFormat format = device.preferredFormat();
    QAudioFormat int16 = format;
    int16.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(int16)) format = int16;
    std::unique_ptr<MovieSound> sound(new MovieSound);
    sound->audio_ = MovieAudio::Open(file, format);
    if (!sound->audio_) return nullptr;
    sound->sink_ = std::make_unique<QAudioSink>(device, format);
    sound->sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    return sound;
}

MovieSound::~MovieSound() { Stop(); }

void MovieSound::Start(int64_t fromUs) {
    Stop();
    audio_->Seek(fromUs);
    heardUs_ = 0;
    exhausted_ = false;
    output_ = sink_->start();
    Feed();
}

void MovieSound::Stop() {
    if (!output_) return;
    sink_->stop();
    output_ = nullptr;
}

void MovieSound::Feed() {
    if (!output_ || exhausted_) return;
    const qsizetype room = sink_->bytesFree();
    if (room <= 0) return;
    const QByteArray chunk = audio_->Read(room);
    if (chunk.isEmpty()) {
        // What is left in the device plays out at the pace of the wall clock.
        heardUs_ = PlayedUs();
        exhausted_ = true;
        sinceExhausted_.start();
        return;
    }
    output_->write(chunk);
}

int64_t MovieSound::PlayedUs() const {
    if (!output_) return 0;
    if (exhausted_) return heardUs_ + sinceExhausted_.nsecsElapsed() / 1000;
    heardUs_ = std::max<int64_t>(heardUs_, sink_->processedUSecs());  // never back, whatever the device says
    return heardUs_;
}
