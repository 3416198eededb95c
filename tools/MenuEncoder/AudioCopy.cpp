/*
 * Copies one audio stream packet by packet into another container, without decoding it. Open picks
 * the stream and reads its first packet ahead, AddTo declares the stream in the output, and
 * WriteUntil and WriteRest then write what is due. The pending packet lets its time be compared
 * with the video's before it is written. ReadNext refills it and shifts its times by the stream's
 * start.
 */
#include "AudioCopy.h"

#include "VideoSource.h"

bool AudioCopy::Open(const QString& path, bool required, QString& reason) {
    path_ = path;
    AVFormatContext* context = nullptr;
    int result = avformat_open_input(&context, FileAddress(path).constData(), nullptr, nullptr);
    InputContext input(context);
    if (result >= 0) result = avformat_find_stream_info(input.get(), nullptr);
    if (result < 0) {
        reason = QStringLiteral("cannot read sound %1: %2").arg(path, FfmpegError(result));
        return false;
    }
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        // input_ stays null and nothing is pending, so HasStream is false and WriteUntil writes
        // nothing.
        if (!required) return true;
        reason = QStringLiteral("cannot read sound %1: it has no audio stream").arg(path);
        return false;
    }
    if (!HasPossibleRate(path, *input, stream, QStringLiteral("cannot read sound %1").arg(path), reason)) return false;
    input_ = std::move(input);
    source_ = input_->streams[stream];
    return ReadNext(reason);
}

// Needs a stream from Open, since source_ is null without one.
bool AudioCopy::AddTo(AVFormatContext& output, QString& reason) {
    target_ = avformat_new_stream(&output, nullptr);
    if (!target_ || avcodec_parameters_copy(target_->codecpar, source_->codecpar) < 0) {
        reason = QStringLiteral("cannot copy the sound of %1").arg(path_);
        return false;
    }
    // The output's own tag for the codec, as the muxer chooses it.
    target_->codecpar->codec_tag = 0;
    target_->time_base = source_->time_base;
    return true;
}

bool AudioCopy::WriteUntil(AVFormatContext& output, int64_t ts, AVRational tb, QString& reason) {
    // Times are compared across time bases: dts 48000 in 1/48000 and ts 25 in 1/25 are both one
    // second, so that packet is written.
    while (hasPending_ && (ts == AV_NOPTS_VALUE || av_compare_ts(pending_->dts, source_->time_base, ts, tb) <= 0)) {
        av_packet_rescale_ts(pending_.get(), source_->time_base, target_->time_base);
        pending_->stream_index = target_->index;
        const int written = av_interleaved_write_frame(&output, pending_.get());
        if (written < 0) {
            reason = QStringLiteral("cannot write the sound of %1: %2").arg(path_, FfmpegError(written));
            return false;
        }
        // The write above has taken over the packet's data and left pending_ blank, ready for the
        // next read.
        if (!ReadNext(reason)) return false;
    }
    return true;
}

bool AudioCopy::WriteRest(AVFormatContext& output, QString& reason) {
    return WriteUntil(output, AV_NOPTS_VALUE, {1, 1}, reason);
}

// The next packet of the stream, timed from the stream's first packet.
bool AudioCopy::ReadNext(QString& reason) {
    hasPending_ = false;
    for (int read; (read = av_read_frame(input_.get(), pending_.get())) != AVERROR_EOF;) {
        if (read < 0) {
            reason = QStringLiteral("cannot read sound %1: %2").arg(path_, FfmpegError(read));
            return false;
        }
        if (pending_->stream_index != source_->index) {
            av_packet_unref(pending_.get());
            continue;
        }
        if (pending_->dts == AV_NOPTS_VALUE) pending_->dts = pending_->pts;
        // Set once, by the first packet: if that has dts 1000, a later dts of 2024 becomes 1024.
        if (start_ == AV_NOPTS_VALUE) start_ = pending_->dts == AV_NOPTS_VALUE ? 0 : pending_->dts;
        if (pending_->pts != AV_NOPTS_VALUE) pending_->pts -= start_;
        if (pending_->dts != AV_NOPTS_VALUE) pending_->dts -= start_;
        pending_->pos = -1;
        hasPending_ = true;
        return true;
    }
    // The end of the file is no failure: hasPending_ stays false, which ends the loop in
    // WriteUntil.
    return true;
}
