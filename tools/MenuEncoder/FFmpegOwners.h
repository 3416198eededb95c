/*
 * Deleters and unique_ptr aliases that give FFmpeg's C objects a single owner, which releases them
 * with the matching library call when it goes out of scope. A unique_ptr does not call its deleter
 * for null, so CloseOutput can read its context without a check.
 */
#pragma once
// Owners of FFmpeg's objects, so that each is freed on every path.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>

struct FreeCodecContext {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CloseInput {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// An output context with the file it opened, if any.
struct CloseOutput {
    void operator()(AVFormatContext* context) const {
        // avformat_free_context leaves the file open, so it is closed first. avio_closep sets pb
        // to null, so a file closed earlier that way is not closed again here.
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE)) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct FreeScaler {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPtr = std::unique_ptr<AVPacket, FreePacket>;
using InputPtr = std::unique_ptr<AVFormatContext, CloseInput>;
using OutputPtr = std::unique_ptr<AVFormatContext, CloseOutput>;
using ScalerPtr = std::unique_ptr<SwsContext, FreeScaler>;
