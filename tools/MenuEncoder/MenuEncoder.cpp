/*
 * Turns a job into an AVI by one of two routes: source frames are decoded, scaled and encoded, or
 * compressed packets are passed on unchanged. EncodeVideo reports start and end around Encode,
 * which opens the source, the sound and the temporary output, then runs the loop for the chosen
 * route. The writer opens its file when the first frame or packet arrives, and both routes end in
 * the same packet-writing method, which keeps sound and video interleaved. The order is open,
 * write, Finish, Commit. A step that fails returns false and leaves its text in the outcome's
 * reason.
 */
#include "MenuEncoder.h"

#include "AudioCopy.h"
#include "platform/outputfile.h"
#include "VideoSource.h"

#include <functional>

namespace {

// The AVI being written: the DivX video stream, and the sound when there is one.
// Its frames are either encoded here or copied as they were compressed.
class DivXWriter {
public:
    DivXWriter(QString output, AudioCopy& audio) : output_(std::move(output)), audio_(audio) {}

    // Opens the encoder for frames of the first frame's size and the file for
    // them, each frame lasting frameDuration.
    bool OpenForFrames(const QByteArray& address, const AVFrame& first, AVRational frameDuration, QString& reason) {
        frameDuration_ = frameDuration;
        // The encoder comes first because the stream's parameters are copied from it once it is
        // open. Both steps read frameDuration_, so it is set before either.
        return OpenEncoder(first.width, first.height, reason) &&
               OpenFile(
                   address,
                   [this](AVCodecParameters& video) {
                       return avcodec_parameters_from_context(&video, encoder_.get()) >= 0;
                   },
                   reason);
    }

    // Opens the file for packets already compressed as the parameters say.
    bool OpenForPackets(const QByteArray& address, const AVCodecParameters& parameters, AVRational frameDuration,
                        QString& reason) {
        frameDuration_ = frameDuration;
        // encoder_ stays null on this route, and Finish takes that as the sign that there is
        // nothing to drain.
        return OpenFile(
            address,
            [&parameters](AVCodecParameters& video) {
                if (avcodec_parameters_copy(&video, &parameters) < 0) return false;
                // The copy above brings the source's own tag along, so the tag is set after it.
                video.codec_tag = kDivXTag;
                return true;
            },
            reason);
    }

    bool Write(const AVFrame& frame, int64_t position, QString& reason) {
        // The encoder may still hold a reference to the picture sent last; this gives picture_ a
        // buffer of its own before it is overwritten.
        if (av_frame_make_writable(picture_.get()) < 0) return Fail("out of memory", reason);
        // Reuses the scaler while size and format stay the same, and otherwise frees it and makes
        // a new one. The old pointer is released first because the call takes it over; keeping it
        // in scaler_ would free it twice.
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                           picture_->width, picture_->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                           nullptr, nullptr));
        if (!scaler_) return Fail("cannot convert a frame of size " + SizeText(frame), reason);
        sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, picture_->data, picture_->linesize);
        picture_->pts = position;
        // Position 0 is forced to be a key frame; for later positions the encoder decides, within
        // its key frame interval.
        picture_->pict_type = position == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        picture_->quality = encoder_->global_quality;
        return Encode(picture_.get(), reason);
    }

    // Writes a compressed frame timed in positions, with the sound that plays
    // up to it before it.
    bool Write(AVPacket& packet, QString& reason) {
        packet.stream_index = stream_->index;
        // Timestamps arrive as positions, one unit per frame duration. The muxer may choose
        // another time base when it writes the header, so the stream's value is read here and not
        // assumed to equal frameDuration_.
        av_packet_rescale_ts(&packet, frameDuration_, stream_->time_base);
        if (!audio_.WriteUntil(*file_, packet.dts, stream_->time_base, reason)) return false;
        // This call takes over the packet's data and leaves the packet blank, so the caller can
        // fill the same one again.
        const int written = av_interleaved_write_frame(file_.get(), &packet);
        if (written < 0) return Fail(FfmpegError(written), reason);
        return true;
    }

    // Drains the encoder and completes the file with the rest of the sound and its index.
    bool Finish(QString& reason) {
        // Draining comes before the rest of the sound, because packets still held by the encoder
        // go through Write and bring their own share of sound with them. The file must have been
        // opened, so at least one frame has to be written before this is called.
        if ((encoder_ && !Encode(nullptr, reason)) || !audio_.WriteRest(*file_, reason)) return false;
        const int trailer = av_write_trailer(file_.get());
        if (trailer < 0) return Fail(FfmpegError(trailer), reason);
        // Closed here and not left to the owner, since the last buffered bytes are written now and
        // a deleter could not report that they failed.
        const int closed = avio_closep(&file_->pb);
        if (closed < 0) return Fail(FfmpegError(closed), reason);
        return true;
    }

private:
    static constexpr uint32_t kDivXTag = MKTAG('D', 'I', 'V', 'X');

    // Common to both routes; describeVideo fills in the video stream's codec parameters, the one
    // part that differs. It has to run before the header is written.
    bool OpenFile(const QByteArray& address, const std::function<bool(AVCodecParameters&)>& describeVideo,
                  QString& reason) {
        AVFormatContext* context = nullptr;
        if (avformat_alloc_output_context2(&context, nullptr, "avi", nullptr) < 0) return Fail("no AVI muxer", reason);
        // Owned from here on, so the early returns below free it.
        file_.reset(context);
        stream_ = avformat_new_stream(file_.get(), nullptr);
        if (!stream_ || !describeVideo(*stream_->codecpar)) return Fail("cannot make the video stream", reason);
        // The time base is a request to the muxer, and the frame rate is its inverse: 1/25 of a
        // second gives 25/1.
        stream_->time_base = frameDuration_;
        stream_->avg_frame_rate = av_inv_q(frameDuration_);
        // Streams cannot be added once the header is written, so the sound joins before that.
        if (audio_.HasStream() && !audio_.AddTo(*file_, reason)) return false;
        const int opened = avio_open(&file_->pb, address.constData(), AVIO_FLAG_WRITE);
        if (opened < 0) return Fail(FfmpegError(opened), reason);
        const int header = avformat_write_header(file_.get(), nullptr);
        if (header < 0) return Fail(FfmpegError(header), reason);
        return true;
    }

    bool OpenEncoder(int width, int height, QString& reason) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        encoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!encoder_) return Fail("no MPEG-4 Part 2 encoder", reason);
        encoder_->width = width;
        encoder_->height = height;
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        // The encoder counts in frames; its time base must fit the bitstream's 16 bits.
        av_reduce(&encoder_->time_base.num, &encoder_->time_base.den, frameDuration_.num, frameDuration_.den, 65535);
        encoder_->framerate = av_inv_q(frameDuration_);
        encoder_->codec_tag = kDivXTag;
        encoder_->gop_size = EncoderSettings::kKeyFrameInterval;
        // Without B-frames the packets come out in the order the pictures went in.
        encoder_->max_b_frames = 0;
        encoder_->flags |= AV_CODEC_FLAG_QSCALE;
        // The quality is given in lambda units: quantiser 3 becomes 118 * 3 = 354. It takes effect
        // as a fixed quantiser through the flag above, and Write repeats it on each picture.
        encoder_->global_quality = FF_QP2LAMBDA * EncoderSettings::kQuantiser;
        encoder_->thread_count = EncoderSettings::kThreads;
        const int opened = avcodec_open2(encoder_.get(), codec, nullptr);
        if (opened < 0)
            return Fail(QStringLiteral("cannot encode %1x%2: %3").arg(width).arg(height).arg(FfmpegError(opened)),
                        reason);
        // av_frame_get_buffer sizes the planes from these three fields, so they are set first.
        picture_->format = AV_PIX_FMT_YUV420P;
        picture_->width = width;
        picture_->height = height;
        if (av_frame_get_buffer(picture_.get(), 0) < 0) return Fail("out of memory", reason);
        return true;
    }

    // Sends a frame (nullptr: the end) and writes the packets that come out.
    bool Encode(const AVFrame* frame, QString& reason) {
        const int sent = avcodec_send_frame(encoder_.get(), frame);
        if (sent < 0) return Fail(FfmpegError(sent), reason);
        for (;;) {
            const int received = avcodec_receive_packet(encoder_.get(), packet_.get());
            // EAGAIN means that the encoder wants another frame, EOF that it is drained. Because
            // each call empties the encoder before it returns, the next send finds room.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return Fail(FfmpegError(received), reason);
            if (!Write(*packet_, reason)) return false;
        }
    }

    static QString SizeText(const AVFrame& frame) { return QStringLiteral("%1x%2").arg(frame.width).arg(frame.height); }

    // Returns false in every case, so that a caller can fail in one statement. The message names
    // the real output, not the temporary file.
    bool Fail(const QString& what, QString& reason) const {
        reason = QStringLiteral("cannot write output: %1: %2").arg(output_, what);
        return false;
    }

    QString output_;
    // Borrowed: the sound must outlive the writer.
    AudioCopy& audio_;
    // The length of one position in seconds; the default 0/1 is replaced when the file is opened.
    AVRational frameDuration_{0, 1};
    OutputContext file_;
    // Belongs to file_ and is valid as long as that is.
    AVStream* stream_ = nullptr;
    CodecContext encoder_;
    // The scaled picture handed to the encoder. It gets its buffer in OpenEncoder and stays empty
    // when packets are copied.
    FramePointer picture_{av_frame_alloc()};
    PacketPointer packet_{av_packet_alloc()};
    ScalerPointer scaler_;
};

// The sound that goes with the video: the chosen file's, else the movie's own.
bool OpenSound(const EncodeJob& job, const QString& moviePath, AudioCopy& audio, QString& reason) {
    if (!job.sound.isEmpty()) return audio.Open(job.sound, true, reason);
    if (job.keepSourceAudio && !moviePath.isEmpty()) return audio.Open(moviePath, false, reason);
    // No sound is a success too: the audio is left unopened, and the writer adds a sound stream
    // only if there is one.
    return true;
}

// The job's own duration wins over the source's. Microseconds become a reduced fraction of a
// second: 40000 gives 40000/1000000 = 1/25.
AVRational FrameDuration(const EncodeJob& job, AVRational sourceDuration) {
    if (job.frameDurationUs > 0) {
        AVRational duration;
        av_reduce(&duration.num, &duration.den, job.frameDurationUs, 1000000, INT32_MAX);
        return duration;
    }
    return sourceDuration;
}

// A negative total means that the length is unknown, and the field is then left out.
void ReportFrames(Progress& progress, const char* step, int64_t done, int64_t total) {
    if (total >= 0)
        progress.Report({{"step", step}, {"done", QString::number(done)}, {"total", QString::number(total)}});
    else
        progress.Report({{"step", step}, {"done", QString::number(done)}});
}

// Decodes every frame of the source and encodes it into the writer.
bool EncodeFrames(VideoSource& source, DivXWriter& writer, const QByteArray& address, AVRational frameDuration,
                  Progress& progress, EncodeOutcome& outcome) {
    int64_t position = 0;
    // Next returns null both at the end and on failure, and only the reason tells them apart. It
    // must therefore be empty when the loop starts, and the last line turns it into the result.
    while (AVFrame* frame = source.Next(position, outcome.reason)) {
        if (outcome.frames == 0) {
            if (!writer.OpenForFrames(address, *frame, frameDuration, outcome.reason)) return false;
            outcome.width = frame->width;
            outcome.height = frame->height;
        }
        if (!writer.Write(*frame, position, outcome.reason)) return false;
        // Counts frames written, which is not the position: frames at positions 0, 1 and 3 count
        // as three.
        if (++outcome.frames % 25 == 0) ReportFrames(progress, "encode", outcome.frames, source.FrameCount());
    }
    return outcome.reason.isEmpty();
}

// Copies every compressed frame of the movie into the writer as it is.
bool CopyFrames(MoviePackets& source, DivXWriter& writer, const QByteArray& address, AVRational frameDuration,
                Progress& progress, EncodeOutcome& outcome) {
    while (AVPacket* packet = source.Next(outcome.reason)) {
        // Though the parameters are known earlier, the file waits for a first packet; a movie
        // without one leaves the count at 0, which Encode reports.
        if (outcome.frames == 0) {
            if (!writer.OpenForPackets(address, source.Parameters(), frameDuration, outcome.reason)) return false;
            outcome.width = source.Parameters().width;
            outcome.height = source.Parameters().height;
        }
        if (!writer.Write(*packet, outcome.reason)) return false;
        if (++outcome.frames % 25 == 0) ReportFrames(progress, "copy", outcome.frames, source.FrameCount());
    }
    return outcome.reason.isEmpty();
}

// Once the source is open, exactly one of frames and packets is set, and each later choice between
// the routes tests frames.
bool Encode(const EncodeJob& job, Progress& progress, EncodeOutcome& outcome) {
    QString& reason = outcome.reason;
    // This check precedes the first use of FFmpeg, so that a library that cannot be loaded becomes
    // an ordinary failure with a reason.
    if (QString missing; !FfmpegLoaded(&missing)) {
        reason = QStringLiteral("cannot load FFmpeg: %1").arg(missing);
        return false;
    }
    std::unique_ptr<VideoSource> frames;
    std::unique_ptr<MoviePackets> packets;
    if (job.directCopy) packets = MoviePackets::Open(job.source, reason);
    else
        frames = VideoSource::Open(job.source, reason);
    if (!frames && !packets) return false;
    if (frames && job.compression == VideoCompression::KeepSource && !frames->IsMpeg4()) {
        reason = QStringLiteral("cannot keep the compressor of %1: only MPEG-4 Part 2 is encoded").arg(job.source);
        return false;
    }
    const AVRational frameDuration = FrameDuration(job, frames ? frames->FrameDuration() : packets->FrameDuration());
    // A picture series reports 0/1, so without a duration in the job it stops here, before an
    // output is made. The writer inverts this fraction and relies on both parts being positive.
    if (frameDuration.num <= 0 || frameDuration.den <= 0) {
        reason = QStringLiteral("%1 has no frame rate of its own: give one").arg(job.source);
        return false;
    }
    // Declared before the writer, which keeps a reference to it, and so destroyed after it.
    AudioCopy audio;
    if (!OpenSound(job, frames ? frames->MoviePath() : job.source, audio, reason)) return false;

    OutputFile output(job.output);
    QStringList reasons;
    if (!output.Open(reasons)) {
        reason = reasons.join("; ");
        return false;
    }
    // The real name serves for messages; the data goes to the temporary path, whose address is
    // passed to the loops.
    DivXWriter writer(job.output, audio);
    const QByteArray address = FileAddress(output.TemporaryPath());
    if (frames ? !EncodeFrames(*frames, writer, address, frameDuration, progress, outcome)
               : !CopyFrames(*packets, writer, address, frameDuration, progress, outcome))
        return false;
    // Must come before Finish: with no frame the writer never opened a file, and Finish would use
    // a null one.
    if (outcome.frames == 0) {
        reason = QStringLiteral("%1 holds no frame").arg(job.source);
        return false;
    }
    // The loops report at multiples of 25, so 60 frames give 25 and 50 there and the final 60
    // here.
    ReportFrames(progress, frames ? "encode" : "copy", outcome.frames,
                 frames ? frames->FrameCount() : packets->FrameCount());
    // Finish closes the file, so it is complete on disk before Commit gives it its real name.
    if (!writer.Finish(reason)) return false;
    if (output.Commit(reasons)) return true;
    reason = reasons.join("; ");
    return false;
}

}  // namespace

EncodeOutcome EncodeVideo(const EncodeJob& job, Progress& progress) {
    progress.Report({{"step", "start"}, {"input", job.source}, {"output", job.output}});
    EncodeOutcome outcome;
    if (Encode(job, progress, outcome)) {
        progress.Report({{"status", "ok"}}, true);
    } else {
        // Frames written before a failure do not count as a result; width and height keep what the
        // first frame set.
        outcome.frames = 0;
        progress.Report({{"status", "failed"}, {"reason", outcome.reason}}, true);
    }
    return outcome;
}
