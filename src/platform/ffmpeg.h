#pragma once
// Owners of FFmpeg objects, so that each is freed on every path by the one
// function FFmpeg gives for it, and the text of FFmpeg's error codes.

#include <memory>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

struct FreeInputContext {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct FreeOutputContext {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct FreeCodecContext {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeScaler {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct FreeCodecParameters {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};

using InputContext = std::unique_ptr<AVFormatContext, FreeInputContext>;
using OutputContext = std::unique_ptr<AVFormatContext, FreeOutputContext>;
using CodecContext = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using FramePointer = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPointer = std::unique_ptr<AVPacket, FreePacket>;
using CodecParameters = std::unique_ptr<AVCodecParameters, FreeCodecParameters>;
using ScalerPointer = std::unique_ptr<SwsContext, FreeScaler>;

// A subtitle that frees its rectangles when it goes.
struct OwnedSubtitle : AVSubtitle {
    OwnedSubtitle() : AVSubtitle{} {}
    ~OwnedSubtitle() { avsubtitle_free(this); }
    OwnedSubtitle(const OwnedSubtitle&) = delete;
    OwnedSubtitle& operator=(const OwnedSubtitle&) = delete;
};

// The source frame scaled into a new frame of FFmpeg's own, of that format and
// size; none when it cannot be. swscale may write past the end of a row (its
// vector code works in blocks), so it scales only into frames padded as FFmpeg
// pads them; callers copy the rows they need.
inline FramePointer ScaledFrame(SwsContext& scaler, const AVFrame& source, AVPixelFormat format, int width,
                                int height) {
    FramePointer scaled(av_frame_alloc());
    if (!scaled) return nullptr;
    scaled->format = format;
    scaled->width = width;
    scaled->height = height;
    if (av_frame_get_buffer(scaled.get(), 0) < 0) return nullptr;
    if (sws_scale(&scaler, source.data, source.linesize, 0, source.height, scaled->data, scaled->linesize) != height)
        return nullptr;
    return scaled;
}

// The text of an FFmpeg error code, for a reason that names what failed.
inline QString FfmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}
