/*
 * Encodes pictures one at a time into an AVI file, reusing one encoder, one frame and one packet
 * throughout. The state guards the order of calls: output_ admits a stream, stream_ an encoder,
 * encoder_ the header and headerWritten_ the frames, so a step out of turn returns false. Each new
 * picture is converted into frame_ and sent to the encoder, and WritePackets passes on whatever
 * packets come out. Errors recorded by the file go through Refused, and Close takes everything
 * down from whatever state was reached.
 */
#include "platform/avifilewriter.h"

#include "platform/avifile.h"
#include "platform/bmpfile.h"
#include "platform/paths.h"

#include <climits>

namespace {

constexpr uint32_t kMpeg4Family[] = {FourCC("divx"), FourCC("DIVX"), FourCC("DX50"), FourCC("xvid")};

}  // namespace

// The match is exact, case included: "xvid" is known, "XVID" is not.
bool AviFileWriter::IsKnownCompressor(uint32_t handler) {
    for (const uint32_t known : kMpeg4Family)
        if (handler == known) return true;
    return false;
}

bool AviFileWriter::OpenFile(const QString& path) {
    Close();
    // Cleared after Close, which may itself record a reason for the previous file.
    writeError_.clear();
    if (!FfmpegLoaded()) return false;
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, av_guess_format("avi", nullptr, nullptr), nullptr, nullptr) < 0)
        return false;
    // Held locally until the file opens, so a failed open leaves output_ null and CreateStream
    // refusing.
    OutputContext output(context);
    // "file:" keeps a name with a colon from being taken for another protocol.
    const QByteArray url = "file:" + path.toUtf8();
    if (Refused(avio_open(&output->pb, url.constData(), AVIO_FLAG_WRITE))) return false;
    output_ = std::move(output);
    return true;
}

bool AviFileWriter::CreateStream(uint32_t scale, uint32_t rate, int width, int height, const QByteArray& name) {
    if (!output_ || stream_ || scale == 0 || rate == 0 || scale > INT_MAX || rate > INT_MAX || width < 1 ||
        height < 1 || width > kMaxDibSide || height > kMaxDibSide)
        return false;
    stream_ = avformat_new_stream(output_.get(), nullptr);
    if (!stream_) return false;
    // The time base is the length of a frame, so a frame's position serves as its timestamp: scale
    // 2 and rate 50 reduce to 1/25 of a second.
    av_reduce(&stream_->time_base.num, &stream_->time_base.den, scale, rate, INT_MAX);
    stream_->avg_frame_rate = av_inv_q(stream_->time_base);
    stream_->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream_->codecpar->width = width;
    stream_->codecpar->height = height;
    if (!name.isEmpty()) av_dict_set(&stream_->metadata, "title", name.constData(), 0);
    return true;
}

bool AviFileWriter::CreateCompressor(uint32_t handler) {
    if (!stream_ || encoder_ || !IsKnownCompressor(handler)) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return false;
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) return false;
    AVCodecContext& c = *encoder_;
    c.width = stream_->codecpar->width;
    c.height = stream_->codecpar->height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = stream_->time_base;
    c.framerate = stream_->avg_frame_rate;
    c.gop_size = keyFrameInterval_;
    c.max_b_frames = 0;
    // This flag makes the encoder keep to global_quality, given in lambda units (3 * 118 = 354),
    // instead of aiming at a bit rate.
    c.flags |= AV_CODEC_FLAG_QSCALE;
    c.global_quality = FF_QP2LAMBDA * kQuantiser;
    c.thread_count = 1;
    c.codec_tag = handler;
    return true;
}

bool AviFileWriter::SetFormat() {
    if (!encoder_ || headerWritten_) return false;
    if (avcodec_open2(encoder_.get(), encoder_->codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream_->codecpar, encoder_.get()) < 0)
        return false;
    stream_->codecpar->codec_tag = encoder_->codec_tag;
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) return false;
    frame_->format = encoder_->pix_fmt;
    frame_->width = encoder_->width;
    frame_->height = encoder_->height;
    if (av_frame_get_buffer(frame_.get(), 0) < 0) return false;
    const int header = avformat_write_header(output_.get(), nullptr);
    // The file's record is tested first, so that its reason is kept even when the muxer reports a
    // failure too.
    if (Refused(output_->pb->error) || header < 0) return false;
    headerWritten_ = true;
    return true;
}

bool AviFileWriter::WriteFrame(int64_t position, const QImage& picture) {
    if (!headerWritten_ || picture.isNull()) return false;
    // A picture's cache key changes with every change of its pixels.
    if (converted_ != picture.cacheKey() && !Convert(picture)) return false;
    frame_->pts = position;
    return avcodec_send_frame(encoder_.get(), frame_.get()) >= 0 && WritePackets();
}

bool AviFileWriter::Convert(const QImage& picture) {
    // Forgotten first: a conversion that fails midway must not leave frame_ passing for the
    // earlier picture.
    converted_.reset();
    // The encoder may still hold a reference to the frame's buffer; this gives frame_ its own
    // before it is written over.
    if (av_frame_make_writable(frame_.get()) < 0) return false;
    const QImage source =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // The colour taken from every pixel before it is halved, rather than from
    // pairs averaged first: the same picture for the eye, in little more than
    // half the time, which a moving menu pays at every frame.
    constexpr int kScaling = SWS_BICUBIC | SWS_FULL_CHR_H_INP;
    // The call takes over the old scaler and returns it if sizes and formats are unchanged,
    // otherwise frees it and makes another.
    scaler_.reset(sws_getCachedContext(scaler_.release(), source.width(), source.height(), AV_PIX_FMT_RGB32,
                                       frame_->width, frame_->height, AV_PIX_FMT_YUV420P, kScaling, nullptr, nullptr,
                                       nullptr));
    if (!scaler_) return false;
    const uint8_t* const planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    sws_scale(scaler_.get(), planes, strides, 0, source.height(), frame_->data, frame_->linesize);
    // The caller's picture gives the key, not source, whose key differs after a format conversion.
    converted_ = picture.cacheKey();
    return true;
}

bool AviFileWriter::WritePackets() {
    for (;;) {
        const int received = avcodec_receive_packet(encoder_.get(), packet_.get());
        // The encoder wants another frame, or is fully drained: both are normal ends.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        packet_->stream_index = stream_->index;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        const int written = av_interleaved_write_frame(output_.get(), packet_.get());
        // The muxer writes through a buffer: a write the system refuses shows in
        // the file's record when the buffer goes out, maybe calls after it was filled.
        if (Refused(output_->pb->error) || written < 0) return false;
    }
}

bool AviFileWriter::Refused(int error) {
    if (error >= 0) return false;
    // Only the first reason is kept, as later failures may merely follow from it.
    if (writeError_.isEmpty()) writeError_ = FfmpegError(error);
    return true;
}

bool AviFileWriter::Drain() { return avcodec_send_frame(encoder_.get(), nullptr) >= 0 && WritePackets(); }

// Calling it again does nothing and returns true; writeError_ outlives it.
bool AviFileWriter::Close() {
    bool ok = true;
    if (headerWritten_) {
        ok = Drain();
        // The trailer is attempted even when draining failed, hence ok stands last.
        ok = av_write_trailer(output_.get()) >= 0 && ok;
    }
    if (output_ && output_->pb) {
        // A refused write of the trailer, then of what closing flushes.
        ok = !Refused(output_->pb->error) && ok;
        ok = !Refused(avio_closep(&output_->pb)) && ok;
    }
    scaler_.reset();
    converted_.reset();
    packet_.reset();
    frame_.reset();
    encoder_.reset();
    // The output context owns the stream, so the pointer is dropped before the context goes.
    stream_ = nullptr;
    output_.reset();
    headerWritten_ = false;
    return ok;
}
