/*
 * Opens a video for reading and hands it out one frame or one packet at a time. An AVI is decoded
 * as a movie, and any other input that FFmpeg opens is taken as the first picture of a series.
 * MoviePackets is the route without decoding and yields an AVI's compressed packets. In both, Next
 * lends an object that the following call overwrites, and returns null at the end or on failure,
 * where only a failure sets the reason. Movie positions are counted from the stream's start on
 * both routes, so copied and encoded frames are placed by the same rule.
 */
#include "VideoSource.h"

#include "PictureSeries.h"
#include "platform/avifile.h"

#include <QFile>
#include <QStringList>

namespace {

InputContext OpenInput(const QString& path, QString& reason) {
    AVFormatContext* context = nullptr;
    // On failure this call frees the context itself and leaves it null, so there is nothing to
    // release.
    const int opened = avformat_open_input(&context, FileAddress(path).constData(), nullptr, nullptr);
    if (opened < 0) {
        reason = QStringLiteral("cannot read %1: %2").arg(path, FfmpegError(opened));
        return nullptr;
    }
    return InputContext(context);
}

// A decoder for a stream's codec, on one thread so that runs are repeatable.
CodecContext OpenDecoder(const AVCodecParameters& parameters, const QString& path, QString& reason) {
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    CodecContext decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (decoder && avcodec_parameters_to_context(decoder.get(), &parameters) >= 0) {
        // The thread count has to be set before the decoder is opened.
        decoder->thread_count = 1;
        if (avcodec_open2(decoder.get(), codec, nullptr) >= 0) return decoder;
    }
    reason = QStringLiteral("cannot decode %1: no decoder for its video").arg(path);
    return nullptr;
}

// An AVI file, frame by frame. A position is the frame's time in the stream's
// own frame duration, counted from the first frame: its place among the frames
// as they show, B-frames put in their order.
class MovieSource : public VideoSource {
public:
    MovieSource(QString path, InputContext input, int stream, CodecContext decoder)
        : path_(std::move(path)),
          input_(std::move(input)),
          stream_(input_->streams[stream]),
          decoder_(std::move(decoder)),
          packet_(av_packet_alloc()),
          frame_(av_frame_alloc()) {}

    // An AVI's video stream ticks once per frame, so its time base is also the length of a frame.
    AVRational FrameDuration() const override { return stream_->time_base; }
    // FFmpeg gives 0 when it does not know the count; -1 passes that on as an unknown total.
    int64_t FrameCount() const override { return stream_->nb_frames > 0 ? stream_->nb_frames : -1; }
    bool IsMpeg4() const override { return stream_->codecpar->codec_id == AV_CODEC_ID_MPEG4; }
    QString MoviePath() const override { return path_; }

    AVFrame* Next(int64_t& position, QString& reason) override {
        for (;;) {
            // The decoder is asked first and fed only when it has nothing to give, since one
            // packet may yield no frame or several frames may be waiting.
            const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (received == 0) {
                position = Position(*frame_);
                return frame_.get();
            }
            if (received == AVERROR_EOF) return nullptr;
            if (received != AVERROR(EAGAIN) || !Feed(reason)) {
                // Feed explains its own read and send errors. The reason is still empty when the
                // decoder itself failed or refused the end signal, and the decoder's code is then
                // used.
                if (reason.isEmpty()) reason = Failure(received);
                return nullptr;
            }
        }
    }

private:
    // Hands the decoder the next packet of the video, or the end of the file.
    bool Feed(QString& reason) {
        for (;;) {
            const int read = av_read_frame(input_.get(), packet_.get());
            // A null packet starts draining: the decoder then gives the frames it still holds and
            // after them AVERROR_EOF, which ends Next.
            if (read == AVERROR_EOF) return avcodec_send_packet(decoder_.get(), nullptr) >= 0;
            if (read < 0) {
                reason = Failure(read);
                return false;
            }
            // An empty chunk stands for a dropped frame; to the decoder it would mean the end.
            const bool ours = packet_->stream_index == stream_->index && packet_->size > 0;
            const int sent = ours ? avcodec_send_packet(decoder_.get(), packet_.get()) : 0;
            // Released before the result is looked at, so that neither outcome leaves the packet's
            // data behind.
            av_packet_unref(packet_.get());
            if (sent < 0) {
                reason = Failure(sent);
                return false;
            }
            if (ours) return true;
        }
    }

    // Turns a timestamp into a position. With a start of 2, frames shown at 2 and 5 get 0 and 3; a
    // frame without a timestamp then gets 4, and one shown at 5 again would be 3 but is moved up
    // to 5.
    int64_t Position(const AVFrame& frame) {
        const int64_t start = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
        const int64_t shown = ShownTimestampInChunkOrder(frame, *decoder_);
        int64_t position = shown == AV_NOPTS_VALUE ? last_ + 1 : shown - start;
        // Two frames never share a position, and positions rise.
        if (position <= last_) position = last_ + 1;
        last_ = position;
        return position;
    }

    // The number is one more than the last position given out, so a failure before the first frame
    // reads "after frame 0".
    QString Failure(int error) const {
        return QStringLiteral("cannot decode %1 after frame %2: %3").arg(path_).arg(last_ + 1).arg(FfmpegError(error));
    }

    QString path_;
    InputContext input_;
    // Points into input_ and is read from it in the constructor, so it must stay declared after
    // input_.
    AVStream* stream_;
    CodecContext decoder_;
    PacketPointer packet_;
    FramePointer frame_;
    // The last position given out; -1 lets the first frame have position 0.
    int64_t last_ = -1;
};

// One picture at a time; a decoder is kept while the pictures are of one kind.
class PictureDecoder {
public:
    // Opens the picture as an input of its own, which is closed on return. The frame stays valid
    // because it holds its own reference to the pixels, until the next call replaces it.
    AVFrame* Decode(const QString& path, QString& reason) {
        InputContext input = OpenInput(path, reason);
        if (!input) return nullptr;
        const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) {
            reason = QStringLiteral("cannot read %1: it is not a picture").arg(path);
            return nullptr;
        }
        if (!Prepare(*input->streams[stream]->codecpar, path, reason)) return nullptr;
        PacketPointer packet(av_packet_alloc());
        // Packets of other streams and empty ones are skipped. Once a packet has been sent, each
        // path leaves the loop, so a file yields at most one picture.
        for (int read; (read = av_read_frame(input.get(), packet.get())) >= 0; av_packet_unref(packet.get())) {
            if (packet->stream_index != stream || packet->size == 0) continue;
            if (avcodec_send_packet(decoder_.get(), packet.get()) < 0) break;
            if (avcodec_receive_frame(decoder_.get(), frame_.get()) == 0) return frame_.get();
            // A decoder that holds the picture back gives it when told that nothing follows.
            avcodec_send_packet(decoder_.get(), nullptr);
            if (avcodec_receive_frame(decoder_.get(), frame_.get()) == 0) return frame_.get();
            break;
        }
        reason = QStringLiteral("cannot read %1: the picture is damaged or empty").arg(path);
        return nullptr;
    }

private:
    bool Prepare(const AVCodecParameters& parameters, const QString& path, QString& reason) {
        // Only the codec is compared, so pictures of different sizes share a decoder.
        if (decoder_ && decoder_->codec_id == parameters.codec_id) {
            // The flush also ends the draining that Decode may have started; without it the
            // decoder would refuse the next picture.
            avcodec_flush_buffers(decoder_.get());
            return true;
        }
        // If this fails decoder_ is null, and the next picture starts with a fresh attempt.
        decoder_ = OpenDecoder(parameters, path, reason);
        return decoder_ != nullptr;
    }

    CodecContext decoder_;
    FramePointer frame_{av_frame_alloc()};
};

class PictureSource : public VideoSource {
public:
    explicit PictureSource(QStringList pictures) : pictures_(std::move(pictures)) {}

    // Pictures have no rate, and 0/1 says so: the caller has to supply a duration.
    AVRational FrameDuration() const override { return {0, 1}; }
    int64_t FrameCount() const override { return pictures_.size(); }
    bool IsMpeg4() const override { return false; }
    // An empty path tells the caller that there is no movie to take sound from.
    QString MoviePath() const override { return QString(); }

    AVFrame* Next(int64_t& position, QString& reason) override {
        if (next_ >= pictures_.size()) return nullptr;
        AVFrame* frame = decoder_.Decode(pictures_[next_], reason);
        // The position is the index in the series. It advances even when the picture could not be
        // decoded, but then null is returned with the reason set.
        position = next_++;
        return frame;
    }

private:
    QStringList pictures_;
    qsizetype next_ = 0;
    PictureDecoder decoder_;
};

std::unique_ptr<VideoSource> OpenMovie(const QString& path, InputContext input, QString& reason) {
    // Reads ahead in the file to complete what the headers leave open about its streams.
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        reason = QStringLiteral("cannot read %1: its streams cannot be read").arg(path);
        return nullptr;
    }
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) {
        reason = QStringLiteral("cannot read %1: it has no video stream").arg(path);
        return nullptr;
    }
    // Checked before a decoder is made, so a stream with an impossible rate is refused by name and
    // not decoded.
    if (!HasPossibleRate(path, *input, stream, QStringLiteral("cannot read %1").arg(path), reason)) return nullptr;
    CodecContext decoder = OpenDecoder(*input->streams[stream]->codecpar, path, reason);
    if (!decoder) return nullptr;
    return std::make_unique<MovieSource>(path, std::move(input), stream, std::move(decoder));
}

}  // namespace

// FFmpeg takes text before a colon as a protocol, so a plain name such as "a:b.avi" would be
// misread. The explicit "file:" makes the rest a path, in the file system's own encoding.
QByteArray FileAddress(const QString& path) { return "file:" + QFile::encodeName(path); }

// Fails only on proof: an input that is not an AVI, a file that AviFile cannot open and a stream
// it does not find all count as possible. The failure text begins the message, and the stream's
// kind and its fault are added to it.
bool HasPossibleRate(const QString& path, const AVFormatContext& input, int stream, const QString& failure,
                     QString& reason) {
    if (qstrcmp(input.iformat->name, "avi") != 0) return true;
    const std::unique_ptr<AviFile> file = AviFile::Open(path, nullptr, AviKeyFrames::Skip);
    const AviStreamInfo* header = file ? file->StreamOfFfmpegIndex(stream) : nullptr;
    const std::optional<QString> rate = header ? ImpossibleRate(*header) : std::nullopt;
    if (!rate) return true;
    const bool audio = input.streams[stream]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    reason = QStringLiteral("%1: its %2 stream %3").arg(failure, audio ? "audio" : "video", *rate);
    return false;
}

// Moving the owner does not move the context, so the stream pointer taken from it earlier stays
// valid.
MoviePackets::MoviePackets(QString path, InputContext input, AVStream* stream)
    : path_(std::move(path)), input_(std::move(input)), stream_(stream) {}

std::unique_ptr<MoviePackets> MoviePackets::Open(const QString& path, QString& reason) {
    InputContext input = OpenInput(path, reason);
    if (!input) return nullptr;
    // The AVI's headers tell all that a copy needs: no probing by decoding.
    const int stream = qstrcmp(input->iformat->name, "avi") == 0
                           ? av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                           : -1;
    // The test for a negative index comes first and keeps it from being used on the streams.
    // Inputs other than an AVI arrive here with -1 and so get the same message.
    if (stream < 0 || input->streams[stream]->codecpar->codec_id != AV_CODEC_ID_MPEG4) {
        reason = QStringLiteral("cannot copy the video of %1: only an AVI's MPEG-4 Part 2 video is copied").arg(path);
        return nullptr;
    }
    if (!HasPossibleRate(path, *input, stream, QStringLiteral("cannot read %1").arg(path), reason)) return nullptr;
    // Fetched before the input is moved into the new object, after which it could not be read
    // through here.
    AVStream* video = input->streams[stream];
    return std::unique_ptr<MoviePackets>(new MoviePackets(path, std::move(input), video));
}

AVPacket* MoviePackets::Next(QString& reason) {
    for (;;) {
        // Drops the packet lent by the previous call; if the caller has already passed its data
        // on, the packet is blank and this does nothing.
        av_packet_unref(packet_.get());
        const int read = av_read_frame(input_.get(), packet_.get());
        if (read == AVERROR_EOF) return nullptr;
        if (read < 0) {
            reason = QStringLiteral("cannot read %1: %2").arg(path_, FfmpegError(read));
            return nullptr;
        }
        // An empty chunk stands for a dropped frame: the positions keep its place.
        if (packet_->stream_index != stream_->index || packet_->size == 0) continue;
        AVPacket& packet = *packet_;
        // The writer interleaves by dts, so a packet that has only a pts uses it for both.
        if (packet.dts == AV_NOPTS_VALUE) packet.dts = packet.pts;
        // Counted from the stream's start, as the decoded frames' positions are.
        if (start_ == AV_NOPTS_VALUE) start_ = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
        if (packet.pts != AV_NOPTS_VALUE) packet.pts -= start_;
        if (packet.dts != AV_NOPTS_VALUE) packet.dts -= start_;
        // The byte offset belongs to the source file and means nothing in the new one; -1 marks it
        // as unknown.
        packet.pos = -1;
        return &packet;
    }
}

std::unique_ptr<VideoSource> VideoSource::Open(const QString& path, QString& reason) {
    InputContext input = OpenInput(path, reason);
    if (!input) return nullptr;
    if (qstrcmp(input->iformat->name, "avi") == 0) return OpenMovie(path, std::move(input), reason);
    // The input opened above showed that the first picture can be read and is closed on return;
    // each picture is opened again when its turn comes.
    return std::make_unique<PictureSource>(PictureSeries(path));
}
