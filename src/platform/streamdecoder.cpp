/*
 * Feeds FFmpeg from a RegularFile through two callbacks and hands out the decoded frames of one
 * stream. Open builds the chain from file to reader to demuxer to decoder, and must return None
 * before Receive or SeekBack is called, since both use its pointers unchecked. Receive reads
 * packets only when the decoder asks for more; flushed_ carries the end of data from call to call
 * until SeekBack clears it.
 */
#include "platform/streamdecoder.h"

#include "platform/paths.h"
#include "platform/regularfile.h"

namespace {

constexpr int kReadingBufferSize = 1 << 16;

int ReadInto(void* file, uint8_t* buffer, int size) {
    const qint64 read = static_cast<RegularFile*>(file)->read(reinterpret_cast<char*>(buffer), size);
    return read > 0 ? int(read) : read == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t SeekIn(void* opaque, int64_t offset, int whence) {
    RegularFile& file = *static_cast<RegularFile*>(opaque);
    // AVSEEK_FORCE is a flag added to the mode, so it is masked off; AVSEEK_SIZE asks for the
    // length and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return file.size();
    case SEEK_SET: break;
    case SEEK_CUR: offset += file.pos(); break;
    case SEEK_END: offset += file.size(); break;
    default: return AVERROR(EINVAL);
    }
    return offset >= 0 && file.seek(offset) ? offset : AVERROR(EINVAL);
}

}  // namespace

StreamDecoder::StreamDecoder() = default;

StreamDecoder::~StreamDecoder() = default;

StreamDecoder::OpenError StreamDecoder::Open(const QString& file, AVMediaType type) {
    // The demuxer goes before the reader it uses, and both before the file the reader points at is
    // replaced.
    input_.reset();
    reading_.reset();
    file_ = std::make_unique<RegularFile>(file);
    if (!FfmpegLoaded() || !file_->open(QIODevice::ReadOnly)) return OpenError::CannotRead;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadingBufferSize));
    if (!buffer) return OpenError::CannotRead;
    reading_.reset(avio_alloc_context(buffer, kReadingBufferSize, 0, file_.get(), ReadInto, nullptr, SeekIn));
    if (!reading_) {
        av_free(buffer);
        return OpenError::CannotRead;
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) return OpenError::CannotRead;
    raw->pb = reading_.get();
    // The name still tells FFmpeg the kind of file by its ending; a failed open frees raw.
    if (avformat_open_input(&raw, file.toUtf8().constData(), nullptr, nullptr) < 0) return OpenError::CannotRead;
    input_.reset(raw);
    if (avformat_find_stream_info(input_.get(), nullptr) < 0) return OpenError::CannotRead;
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(input_.get(), type, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) return OpenError::NoStream;
    stream_ = input_->streams[index];
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (int(i) != index) input_->streams[i]->discard = AVDISCARD_ALL;
    codec_.reset(avcodec_alloc_context3(decoder));
    packet_.reset(av_packet_alloc());
    if (!codec_ || !packet_ || avcodec_parameters_to_context(codec_.get(), stream_->codecpar) < 0)
        return OpenError::NoStream;
    codec_->pkt_timebase = stream_->time_base;
    return avcodec_open2(codec_.get(), decoder, nullptr) < 0 ? OpenError::NoStream : OpenError::None;
}

bool StreamDecoder::Receive(AVFrame& frame) {
    for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), &frame);
        if (received == 0) return true;
        if (received != AVERROR(EAGAIN) || flushed_) return false;
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            // A null packet makes the decoder give out the frames it still holds; a read error
            // ends the stream the same way.
            avcodec_send_packet(codec_.get(), nullptr);
            flushed_ = true;
            continue;
        }
        // A packet without data could pass for that end signal, so it never reaches the decoder.
        if (packet_->stream_index == stream_->index && packet_->size > 0)
            avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

void StreamDecoder::SeekBack(int64_t timestamp) {
    if (av_seek_frame(input_.get(), stream_->index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(input_.get(), stream_->index, INT64_MIN, 0, 0, AVSEEK_FLAG_BACKWARD);
    // Besides dropping old frames, this lets a decoder that was told the data is over take packets
    // again.
    avcodec_flush_buffers(codec_.get());
    flushed_ = false;
}
