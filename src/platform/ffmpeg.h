#pragma once
// FFmpeg as the program calls it, and owners of FFmpeg objects, so that each is
// freed on every path by the one function FFmpeg gives for it, and the text of
// FFmpeg's error codes.

#include <algorithm>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// FFmpeg and the hundred libraries it brings are loaded when a function of it is
// first called, not when the program starts: loading them took about half of the
// time to the main window's first paint. The program calls FFmpeg through the
// names below, each found once, when the libraries are loaded; a function not
// named here does not link. FFmpeg's headers go in above, before the names are
// taken over.
//
// A system whose FFmpeg cannot be loaded, or lacks one of these functions, still
// runs: whatever reaches FFmpeg asks FfmpegLoaded first and fails as a file that
// cannot be read does.

// Whether FFmpeg's libraries load and hold every function named below; tried
// once, then remembered. Without, what is missing (a library and the loader's
// reason, or a function) in missing.
bool FfmpegLoaded(QString* missing = nullptr);

// Called once, with what is missing, when FFmpeg is found not to load; the
// program tells the user. None: nothing is told.
void SetFfmpegMissingNotice(std::function<void(const QString& missing)> notice);

// Tests load these libraries in place of FFmpeg's (a name that is not there
// stands for a missing FFmpeg), from the next FfmpegLoaded on; empty goes back
// to FFmpeg's own. Loading is tried anew only when the libraries change.
void SetFfmpegLibrariesForTests(const QStringList& libraries);

// Every function the program calls, resolved together when FFmpeg loads. A name
// is taken over below only when it is here too (it does not compile otherwise).
#define ORVELLINE_FFMPEG_FUNCTIONS(X)  \
    X(av_bsf_alloc)                    \
    X(av_bsf_free)                     \
    X(av_bsf_get_by_name)              \
    X(av_bsf_init)                     \
    X(av_bsf_receive_packet)           \
    X(av_bsf_send_packet)              \
    X(av_channel_layout_default)       \
    X(av_channel_layout_uninit)        \
    X(av_compare_ts)                   \
    X(av_dict_copy)                    \
    X(av_dict_free)                    \
    X(av_dict_set)                     \
    X(av_find_best_stream)             \
    X(av_find_input_format)            \
    X(av_free)                         \
    X(av_frame_alloc)                  \
    X(av_frame_clone)                  \
    X(av_frame_free)                   \
    X(av_frame_get_buffer)             \
    X(av_frame_make_writable)          \
    X(av_frame_unref)                  \
    X(av_guess_format)                 \
    X(av_interleaved_write_frame)      \
    X(av_log_set_level)                \
    X(av_malloc)                       \
    X(av_mallocz)                      \
    X(av_new_packet)                   \
    X(av_packet_alloc)                 \
    X(av_packet_free)                  \
    X(av_packet_get_side_data)         \
    X(av_packet_rescale_ts)            \
    X(av_packet_unref)                 \
    X(av_parser_close)                 \
    X(av_parser_init)                  \
    X(av_parser_parse2)                \
    X(av_read_frame)                   \
    X(av_reduce)                       \
    X(av_rescale)                      \
    X(av_rescale_q)                    \
    X(av_rescale_q_rnd)                \
    X(av_rescale_rnd)                  \
    X(av_seek_frame)                   \
    X(av_strerror)                     \
    X(av_write_trailer)                \
    X(avcodec_alloc_context3)          \
    X(avcodec_descriptor_get)          \
    X(avcodec_encode_subtitle)         \
    X(avcodec_find_decoder)            \
    X(avcodec_find_encoder)            \
    X(avcodec_flush_buffers)           \
    X(avcodec_free_context)            \
    X(avcodec_open2)                   \
    X(avcodec_parameters_alloc)        \
    X(avcodec_parameters_copy)         \
    X(avcodec_parameters_free)         \
    X(avcodec_parameters_from_context) \
    X(avcodec_parameters_to_context)   \
    X(avcodec_receive_frame)           \
    X(avcodec_receive_packet)          \
    X(avcodec_send_frame)              \
    X(avcodec_send_packet)             \
    X(avformat_alloc_context)          \
    X(avformat_alloc_output_context2)  \
    X(avformat_close_input)            \
    X(avformat_find_stream_info)       \
    X(avformat_free_context)           \
    X(avformat_new_stream)             \
    X(avformat_open_input)             \
    X(avformat_seek_file)              \
    X(avformat_write_header)           \
    X(avio_alloc_context)              \
    X(avio_closep)                     \
    X(avio_context_free)               \
    X(avio_open)                       \
    X(avsubtitle_free)                 \
    X(swr_alloc_set_opts2)             \
    X(swr_convert)                     \
    X(swr_free)                        \
    X(swr_get_out_samples)             \
    X(swr_init)                        \
    X(sws_freeContext)                 \
    X(sws_getCachedContext)            \
    X(sws_isSupportedOutput)           \
    X(sws_scale)

enum FfmpegFunctionIndex : int {
#define ORVELLINE_FFMPEG_INDEX(name) kFfmpeg_##name,
    ORVELLINE_FFMPEG_FUNCTIONS(ORVELLINE_FFMPEG_INDEX)
#undef ORVELLINE_FFMPEG_INDEX
        kFfmpegFunctionCount
};

// The address of a function of the list. Only what FfmpegLoaded let through
// calls it; a call without FFmpeg is a fault of the program's own and stops it.
void* FfmpegFunction(FfmpegFunctionIndex index);

#define ORVELLINE_FFMPEG(name) (reinterpret_cast<decltype(&::name)>(FfmpegFunction(kFfmpeg_##name)))
#define av_bsf_alloc ORVELLINE_FFMPEG(av_bsf_alloc)
#define av_bsf_free ORVELLINE_FFMPEG(av_bsf_free)
#define av_bsf_get_by_name ORVELLINE_FFMPEG(av_bsf_get_by_name)
#define av_bsf_init ORVELLINE_FFMPEG(av_bsf_init)
#define av_bsf_receive_packet ORVELLINE_FFMPEG(av_bsf_receive_packet)
#define av_bsf_send_packet ORVELLINE_FFMPEG(av_bsf_send_packet)
#define av_channel_layout_default ORVELLINE_FFMPEG(av_channel_layout_default)
#define av_channel_layout_uninit ORVELLINE_FFMPEG(av_channel_layout_uninit)
#define av_compare_ts ORVELLINE_FFMPEG(av_compare_ts)
#define av_dict_copy ORVELLINE_FFMPEG(av_dict_copy)
#define av_dict_free ORVELLINE_FFMPEG(av_dict_free)
#define av_dict_set ORVELLINE_FFMPEG(av_dict_set)
#define av_find_best_stream ORVELLINE_FFMPEG(av_find_best_stream)
#define av_find_input_format ORVELLINE_FFMPEG(av_find_input_format)
#define av_free ORVELLINE_FFMPEG(av_free)
#define av_frame_alloc ORVELLINE_FFMPEG(av_frame_alloc)
#define av_frame_clone ORVELLINE_FFMPEG(av_frame_clone)
#define av_frame_free ORVELLINE_FFMPEG(av_frame_free)
#define av_frame_get_buffer ORVELLINE_FFMPEG(av_frame_get_buffer)
#define av_frame_make_writable ORVELLINE_FFMPEG(av_frame_make_writable)
#define av_frame_unref ORVELLINE_FFMPEG(av_frame_unref)
#define av_guess_format ORVELLINE_FFMPEG(av_guess_format)
#define av_interleaved_write_frame ORVELLINE_FFMPEG(av_interleaved_write_frame)
#define av_log_set_level ORVELLINE_FFMPEG(av_log_set_level)
#define av_malloc ORVELLINE_FFMPEG(av_malloc)
#define av_mallocz ORVELLINE_FFMPEG(av_mallocz)
#define av_new_packet ORVELLINE_FFMPEG(av_new_packet)
#define av_packet_alloc ORVELLINE_FFMPEG(av_packet_alloc)
#define av_packet_free ORVELLINE_FFMPEG(av_packet_free)
#define av_packet_get_side_data ORVELLINE_FFMPEG(av_packet_get_side_data)
#define av_packet_rescale_ts ORVELLINE_FFMPEG(av_packet_rescale_ts)
#define av_packet_unref ORVELLINE_FFMPEG(av_packet_unref)
#define av_parser_close ORVELLINE_FFMPEG(av_parser_close)
#define av_parser_init ORVELLINE_FFMPEG(av_parser_init)
#define av_parser_parse2 ORVELLINE_FFMPEG(av_parser_parse2)
#define av_read_frame ORVELLINE_FFMPEG(av_read_frame)
#define av_reduce ORVELLINE_FFMPEG(av_reduce)
#define av_rescale ORVELLINE_FFMPEG(av_rescale)
#define av_rescale_q ORVELLINE_FFMPEG(av_rescale_q)
#define av_rescale_q_rnd ORVELLINE_FFMPEG(av_rescale_q_rnd)
#define av_rescale_rnd ORVELLINE_FFMPEG(av_rescale_rnd)
#define av_seek_frame ORVELLINE_FFMPEG(av_seek_frame)
#define av_strerror ORVELLINE_FFMPEG(av_strerror)
#define av_write_trailer ORVELLINE_FFMPEG(av_write_trailer)
#define avcodec_alloc_context3 ORVELLINE_FFMPEG(avcodec_alloc_context3)
#define avcodec_descriptor_get ORVELLINE_FFMPEG(avcodec_descriptor_get)
#define avcodec_encode_subtitle ORVELLINE_FFMPEG(avcodec_encode_subtitle)
#define avcodec_find_decoder ORVELLINE_FFMPEG(avcodec_find_decoder)
#define avcodec_find_encoder ORVELLINE_FFMPEG(avcodec_find_encoder)
#define avcodec_flush_buffers ORVELLINE_FFMPEG(avcodec_flush_buffers)
#define avcodec_free_context ORVELLINE_FFMPEG(avcodec_free_context)
#define avcodec_open2 ORVELLINE_FFMPEG(avcodec_open2)
#define avcodec_parameters_alloc ORVELLINE_FFMPEG(avcodec_parameters_alloc)
#define avcodec_parameters_copy ORVELLINE_FFMPEG(avcodec_parameters_copy)
#define avcodec_parameters_free ORVELLINE_FFMPEG(avcodec_parameters_free)
#define avcodec_parameters_from_context ORVELLINE_FFMPEG(avcodec_parameters_from_context)
#define avcodec_parameters_to_context ORVELLINE_FFMPEG(avcodec_parameters_to_context)
#define avcodec_receive_frame ORVELLINE_FFMPEG(avcodec_receive_frame)
#define avcodec_receive_packet ORVELLINE_FFMPEG(avcodec_receive_packet)
#define avcodec_send_frame ORVELLINE_FFMPEG(avcodec_send_frame)
#define avcodec_send_packet ORVELLINE_FFMPEG(avcodec_send_packet)
#define avformat_alloc_context ORVELLINE_FFMPEG(avformat_alloc_context)
#define avformat_alloc_output_context2 ORVELLINE_FFMPEG(avformat_alloc_output_context2)
#define avformat_close_input ORVELLINE_FFMPEG(avformat_close_input)
#define avformat_find_stream_info ORVELLINE_FFMPEG(avformat_find_stream_info)
#define avformat_free_context ORVELLINE_FFMPEG(avformat_free_context)
#define avformat_new_stream ORVELLINE_FFMPEG(avformat_new_stream)
#define avformat_open_input ORVELLINE_FFMPEG(avformat_open_input)
#define avformat_seek_file ORVELLINE_FFMPEG(avformat_seek_file)
#define avformat_write_header ORVELLINE_FFMPEG(avformat_write_header)
#define avio_alloc_context ORVELLINE_FFMPEG(avio_alloc_context)
#define avio_closep ORVELLINE_FFMPEG(avio_closep)
#define avio_context_free ORVELLINE_FFMPEG(avio_context_free)
#define avio_open ORVELLINE_FFMPEG(avio_open)
#define avsubtitle_free ORVELLINE_FFMPEG(avsubtitle_free)
#define swr_alloc_set_opts2 ORVELLINE_FFMPEG(swr_alloc_set_opts2)
#define swr_convert ORVELLINE_FFMPEG(swr_convert)
#define swr_free ORVELLINE_FFMPEG(swr_free)
#define swr_get_out_samples ORVELLINE_FFMPEG(swr_get_out_samples)
#define swr_init ORVELLINE_FFMPEG(swr_init)
#define sws_freeContext ORVELLINE_FFMPEG(sws_freeContext)
#define sws_getCachedContext ORVELLINE_FFMPEG(sws_getCachedContext)
#define sws_isSupportedOutput ORVELLINE_FFMPEG(sws_isSupportedOutput)
#define sws_scale ORVELLINE_FFMPEG(sws_scale)

struct FreeInputContext {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct FreeOutputContext {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
// A reading context of the program's own, with the buffer FFmpeg read into.
struct FreeIoContext {
    void operator()(AVIOContext* context) const {
        av_free(context->buffer);
        avio_context_free(&context);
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
struct FreeParser {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
struct FreeBitstreamFilter {
    void operator()(AVBSFContext* filter) const { av_bsf_free(&filter); }
};
struct FreeScaler {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct FreeCodecParameters {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};

using InputContext = std::unique_ptr<AVFormatContext, FreeInputContext>;
using OutputContext = std::unique_ptr<AVFormatContext, FreeOutputContext>;
using IoContext = std::unique_ptr<AVIOContext, FreeIoContext>;
using CodecContext = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using FramePointer = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPointer = std::unique_ptr<AVPacket, FreePacket>;
using CodecParameters = std::unique_ptr<AVCodecParameters, FreeCodecParameters>;
using ScalerPointer = std::unique_ptr<SwsContext, FreeScaler>;
using ParserPointer = std::unique_ptr<AVCodecParserContext, FreeParser>;
using BitstreamFilter = std::unique_ptr<AVBSFContext, FreeBitstreamFilter>;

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

// Whether the decoder marked a picture it gave as damaged.
inline bool IsDamagedPicture(const AVFrame& frame) {
    return (frame.flags & AV_FRAME_FLAG_CORRUPT) || frame.decode_error_flags;
}

// The pictures the decoder holds back to put B-frames in the order they show.
inline int PicturesHeldBack(const AVCodecContext& decoder) { return std::max(decoder.has_b_frames, 0); }

// The timestamp of the frame a picture shows in a stream timed by the order of
// its packets, one tick a frame (an AVI's chunks, whatever the order of the
// frames they show): the decoder gives each picture as a packet brings it out,
// with that packet's timestamp, and one that holds back has_b_frames pictures
// to put B-frames in the order they show gives the picture shown that many
// frames before. None for a picture the drained decoder gave.
inline int64_t ShownTimestampInChunkOrder(const AVFrame& picture, const AVCodecContext& decoder) {
    if (picture.pkt_dts == AV_NOPTS_VALUE) return AV_NOPTS_VALUE;
    return picture.pkt_dts - PicturesHeldBack(decoder);
}

// The text of an FFmpeg error code, whole, for a reason that names what failed.
QString FfmpegError(int code);
