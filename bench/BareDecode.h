#pragma once
// The baseline of the frame-grabbing benches: FFmpeg alone opening a movie,
// seeking to a frame and decoding up to it, with nothing of the program's.

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

class BareDecoder {
public:
    explicit BareDecoder(const QString& path) {
        avformat_open_input(&input_, path.toUtf8().constData(), nullptr, nullptr);
        avformat_find_stream_info(input_, nullptr);
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(input_->streams[stream_]->codecpar->codec_id);
        decoder_ = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder_, input_->streams[stream_]->codecpar);
        avcodec_open2(decoder_, codec, nullptr);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
    }
    ~BareDecoder() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&input_);
    }
    BareDecoder(const BareDecoder&) = delete;
    BareDecoder& operator=(const BareDecoder&) = delete;

    // Seeks to the key frame at or before target and decodes up to target.
    const AVFrame* Frame(int64_t target) {
        av_seek_frame(input_, stream_, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder_);
        bool found = false;
        while (!found && av_read_frame(input_, packet_) >= 0) {
            if (packet_->stream_index == stream_ && avcodec_send_packet(decoder_, packet_) >= 0)
                while (!found && avcodec_receive_frame(decoder_, frame_) >= 0)
                    found = frame_->best_effort_timestamp >= target;
            av_packet_unref(packet_);
        }
        return frame_;
    }

private:
    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = 0;
};
