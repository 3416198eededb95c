#include "platform/aviframes.h"

#include "platform/paths.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// FFmpeg's reader of AVI files places an index entry at its chunk's header and
// the packet read at the data that follows it.
constexpr int64_t kChunkHeaderBytes = 8;

// Whether a chunk carries no coded picture: a few bytes without a start code,
// such as encoders that keep one chunk a frame time write in the place of a
// frame their B-frames delay. A coded MPEG-4 picture's start code and header
// alone take about as many bytes, so a damaged picture that lost its start
// codes is longer and counts as damage; a not-coded frame so damaged shows the
// picture before it, as it would have.
constexpr int kMostPlaceholderBytes = 8;
bool CarriesNoPicture(const AVPacket& packet) {
    static constexpr char kStartCode[] = {0, 0, 1};
    return packet.size <= kMostPlaceholderBytes &&
           !memmem(packet.data, size_t(packet.size), kStartCode, sizeof kStartCode);
}

// Whether an MPEG-4 chunk holds two pictures: a B-frame packed with the
// reference frame before it. A decoder of such a stream decodes what a chunk
// brings a chunk late, so that the chunk it refuses may not be the one lost.
bool HoldsTwoPictures(const AVPacket& packet) {
    static constexpr char kPictureStart[] = {0, 0, 1, char(0xB6)};
    constexpr size_t kBytes = sizeof kPictureStart;
    const auto* first = static_cast<const uint8_t*>(memmem(packet.data, size_t(packet.size), kPictureStart, kBytes));
    return first && memmem(first + kBytes, size_t(packet.data + packet.size - first) - kBytes, kPictureStart, kBytes);
}

// The rows of frame's first plane, pixelBytes a pixel, copied to rows, bytesPerLine apart.
void CopyRows(const AVFrame& frame, int pixelBytes, uint8_t* rows, ptrdiff_t bytesPerLine) {
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(rows + y * bytesPerLine, frame.data[0] + ptrdiff_t(y) * frame.linesize[0],
                    size_t(frame.width) * size_t(pixelBytes));
}

// frame scaled to width x height in format with the scaler's flags, into kept
// (made anew when its size or format differs) through scaler; nullptr when it cannot be.
const AVFrame* ScaleInto(ScalerPointer& scaler, FramePointer& kept, const AVFrame& frame, AVPixelFormat format,
                         int width, int height, int flags) {
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format), width,
                                      height, format, flags, nullptr, nullptr, nullptr));
    if (!scaler) return nullptr;
    if (kept && (kept->width != width || kept->height != height || kept->format != format)) kept.reset();
    if (!kept) kept = ScaledFrame(*scaler, frame, format, width, height);
    else if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, kept->data, kept->linesize) != height)
        kept.reset();
    return kept.get();
}

}  // namespace

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(const QString& path, int streamIndex, int width, int height) {
    return Open(AviFile::Open(path), path, streamIndex, width, height);
}

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(std::unique_ptr<AviFile> file, const QString& path,
                                                       int streamIndex, int width, int height, FrameMemory* memory) {
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide ||
        DibBytesPerLine(24, width) * height > kMaxDibImageBytes)
        return nullptr;
    std::unique_ptr<AviFrameDecoder> decoder(new AviFrameDecoder);
    decoder->file_ = std::move(file);
    if (!decoder->file_ || streamIndex < 0 || uint32_t(streamIndex) >= decoder->file_->Info().streams ||
        !FfmpegLoaded())
        return nullptr;
    decoder->stream_ = streamIndex;
    decoder->width_ = width;
    decoder->height_ = height;
    if (memory) decoder->memory_ = memory;

    AVFormatContext* context = nullptr;
    const QByteArray url = "file:" + path.toUtf8();
    if (avformat_open_input(&context, url.constData(), av_find_input_format("avi"), nullptr) < 0) return nullptr;
    decoder->input_.reset(context);
    if (uint32_t(streamIndex) >= context->nb_streams) return nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecParameters& parameters = *context->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO || !codec) return nullptr;
    decoder->decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder->decoder_ || avcodec_parameters_to_context(decoder->decoder_.get(), &parameters) < 0) return nullptr;
    decoder->decoder_->thread_count = 1;
    if (avcodec_open2(decoder->decoder_.get(), codec, nullptr) < 0) return nullptr;
    return decoder;
}

std::optional<DibImage> AviFrameDecoder::Frame(int64_t position) {
    const AVFrame* frame = Decoded(position);
    return frame ? Picture(*frame) : std::nullopt;
}

bool AviFrameDecoder::FramePixels(int64_t position, uint8_t* rows, ptrdiff_t bytesPerLine) {
    const AVFrame* frame = Decoded(position);
    return frame && CopyScaled(*frame, AV_PIX_FMT_RGB32, 4, rows, bytesPerLine);
}

bool AviFrameDecoder::ThumbnailPixels(int64_t position, int width, int height, uint8_t* rows, ptrdiff_t bytesPerLine) {
    if (width < 1 || height < 1 || bytesPerLine < ptrdiff_t(width) * 4) return false;
    const AVFrame* frame = Decoded(position);
    if (!frame) return false;
    auto made = std::find_if(thumbnailers_.begin(), thumbnailers_.end(),
                             [&](const Thumbnailer& made) { return made.width == width && made.height == height; });
    if (made == thumbnailers_.end()) made = thumbnailers_.emplace(thumbnailers_.end(), width, height);
    // Sized first in the decoder's own format, whose planes scale fast, then
    // given its colours at its own size, which costs the thumbnail's pixels only.
    const AVPixelFormat own = AVPixelFormat(frame->format);
    const bool resized = frame->width != width || frame->height != height;
    const AVFrame* sized = resized && sws_isSupportedOutput(own)
                               ? ScaleInto(made->sizing, made->sized, *frame, own, width, height, SWS_POINT)
                               : frame;
    // Converted into a frame of its own: at the same size the conversion may
    // write whole groups of pixels past the end of a row.
    const AVFrame* coloured =
        sized ? ScaleInto(made->colours, made->coloured, *sized, AV_PIX_FMT_RGB32, width, height, SWS_POINT) : nullptr;
    if (!coloured) return false;
    CopyRows(*coloured, 4, rows, bytesPerLine);
    return true;
}

// The decoder's frame at position, kept until the next position is asked; nullptr as Frame says.
const AVFrame* AviFrameDecoder::Decoded(int64_t position) {
    const AviStreamInfo& info = file_->StreamInfo(stream_);
    if (position < info.start || position >= int64_t(info.start) + info.length) return nullptr;
    if (position == last_) return current_.get();
    const int64_t key = file_->FindKeyFrame(stream_, position, AviSearch::PreviousKey);
    FramePointer kept;
    if (GoesOn(key, position)) {
        // No frame shows for another across a key frame, as none does after a
        // seek, nor across damage met after it.
        if (key <= last_ && !(damaged_ && damagedAt_ > last_)) kept = std::move(current_);
        else
            Lose(current_, last_ + 1);
        ReadTo(position, kept);
    } else if (!DecodeFromKeyFrame(key, position, kept)) {
        last_ = -1;
        current_.reset();
        return nullptr;
    }
    last_ = position;
    current_ = std::move(kept);
    return current_.get();
}

bool AviFrameDecoder::LacksAllFrom(int64_t first, int64_t last) {
    if (Decoded(last)) return false;
    // Where the frames lacking a picture begin only where decoding started,
    // the frame before tells whether they begin earlier.
    for (int64_t from = lackFrom_; from > first + 1; from = lackFrom_)
        if (!lackSinceSeek_ || Decoded(from - 1) || lackFrom_ >= from) return false;
    return true;
}

// Decoding from key, the key frame at or before position, would pass the frames
// decoded already: going on from the last position gives the same frame, or
// the same lack of one. So does going on over a key frame just after it, at
// no more cost, and it gives the frames that an open group of pictures shows
// before its key frame without going back to the group before.
bool AviFrameDecoder::GoesOn(int64_t key, int64_t position) const {
    if (last_ < 0 || position <= last_) return false;
    return key <= last_ || (key == last_ + 1 && !ended_);
}

// Decodes from key, the key frame at or before position (-1 for the stream's
// start where its index has none). Where nothing came of it up to position and no
// damage was met, the frame is one an open group of pictures shows ahead of
// its key frame, leaning on the group before: decoding starts at the key frame
// before. So it does where damage met from key may have cost the frame only
// for want of the group before (EarlierStartMayGive). Where that group is
// damaged too, the frame is not had, and decoding stands at key as a decoder
// started there would, for the frames after it. False when the file cannot be
// read there.
bool AviFrameDecoder::DecodeFromKeyFrame(int64_t key, int64_t position, FramePointer& kept) {
    const int64_t start = file_->StreamInfo(stream_).start;
    for (int64_t from = key;; from = file_->FindKeyFrame(stream_, from - 1, AviSearch::PreviousKey)) {
        kept.reset();
        if (!Seek(from >= 0 ? from : start)) return false;
        ReadTo(position, kept);
        if (kept || from <= start || (damaged_ && from == key && !EarlierStartMayGive(position))) return true;
        if (damaged_ && from != key) break;
    }
    // The earlier start found where the frames lacking a picture begin.
    const int64_t lackFrom = lackFrom_;
    const bool lackSinceSeek = lackSinceSeek_;
    kept.reset();
    if (!Seek(key)) return false;
    ReadTo(position, kept);
    lackFrom_ = lackFrom;
    lackSinceSeek_ = lackSinceSeek;
    return true;
}

// Where decoding from a key frame met damage and gave nothing at position,
// whether a start at the key frame before may give it: a B-frame shown before
// the key frame's picture, or that picture, which the decoder gives up at the
// damage only where it has seen where it shows (HeldShowNext). Both come of a
// decoder that holds pictures back, and show no later than the damage starts.
bool AviFrameDecoder::EarlierStartMayGive(int64_t position) const {
    return decoder_->has_b_frames > 0 && position <= damagedAt_;
}

bool AviFrameDecoder::Seek(int64_t target) {
    avcodec_flush_buffers(decoder_.get());
    ahead_.reset();
    ended_ = damaged_ = whole_ = atFileEnd_ = false;
    decodedTo_ = std::numeric_limits<int64_t>::min();
    damagedAt_ = std::numeric_limits<int64_t>::min();  // the decoder holds nothing from before
    fedAt_ = target - 1;
    lackFrom_ = target;
    lackSinceSeek_ = true;
    bRun_ = longestBRun_ = -1;
    const int64_t start = file_->StreamInfo(stream_).start;
    fromWholeStart_ = target == start && file_->FindKeyFrame(stream_, start, AviSearch::PreviousKey) == start;
    return av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) >= 0 || target == start;
}

// Reads on until the frame at position has come, kept (the last whole frame
// at or before it), or can come no more.
void AviFrameDecoder::ReadTo(int64_t position, FramePointer& kept) {
    if (ahead_) {
        if (aheadAt_ > position) return;
        const bool reached = Take(ahead_, aheadAt_, aheadWhole_, position, kept);
        ahead_.reset();
        if (reached) return;
    }
    // Frames the decoder still holds come before any new packet.
    if (Receive(position, kept)) return;
    PacketPointer packet(av_packet_alloc());
    while (packet && !ended_) {
        if (av_read_frame(input_.get(), packet.get()) < 0) {
            atFileEnd_ = true;
            EndReading(position, kept);
            return;
        }
        bool passed = false;
        if (packet->stream_index == stream_ && packet->size > 0) {
            if (!InPlace(*packet)) {
                // What the decoder holds came before, in place; the packet stands for a chunk lost.
                const int64_t lost = packet->dts;
                av_packet_unref(packet.get());
                EndReading(position, kept);
                DamageAtPacket(lost, position, kept);
                return;
            }
            if (!packedPictures_ && decoder_->codec_id == AV_CODEC_ID_MPEG4)
                packedPictures_ = HoldsTwoPictures(*packet);
            // A chunk without a picture that the decoder refuses is a dropped
            // frame, as an empty one is: what the decoder holds stays whole.
            if (avcodec_send_packet(decoder_.get(), packet.get()) >= 0) {
                fedAt_ = packet->dts;
                passed = Receive(position, kept) || PassesPosition(packet->dts, position);
            } else if (packedPictures_ || !CarriesNoPicture(*packet)) {
                passed = Refused(packet->dts, position, kept) || PassesPosition(packet->dts, position);
            }
        }
        av_packet_unref(packet.get());
        if (passed) return;
    }
}

// Whether the packet is the chunk the index names at its position: after data
// damaged over its chunk headers, FFmpeg's reader goes on at the next chunk it
// finds and gives it the position of the one it lost.
bool AviFrameDecoder::InPlace(const AVPacket& packet) const {
    AVStream* stream = input_->streams[stream_];
    const int entry = av_index_search_timestamp(stream, packet.dts, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry* named = entry >= 0 ? avformat_index_get_entry(stream, entry) : nullptr;
    return !named || named->timestamp != packet.dts || packet.pos < 0 || packet.pos == named->pos + kChunkHeaderBytes;
}

// Whether a packet of dts comes after the frame at position and after every
// frame the decoder may hold back before it: once it is sent, no later packet
// gives a frame at or before position, so a frame that cannot be decoded costs
// a packet or two rather than a read to the end of the file.
bool AviFrameDecoder::PassesPosition(int64_t dts, int64_t position) const {
    return dts != AV_NOPTS_VALUE && dts > position + std::max(decoder_->has_b_frames, 0);
}

// Damage met at a position: the first one that a packet refused or lost
// would have shown, or that of a picture marked damaged. No frame counts from
// there until a key frame shown after it: a key frame decoded before a packet
// but shown after it comes before only B-frames, which no other frame leans on.
void AviFrameDecoder::Damage(int64_t at) {
    damaged_ = true;
    whole_ = false;
    damagedAt_ = std::max(damagedAt_, at);
}

// Damage at the packet of dts, refused or lost, after what the decoder held
// back was given up: the frames the decoder has not given, from the one that
// packet would have brought out, are lost. The frame at position is not had
// where that is at or before it, however the frame before it was had.
void AviFrameDecoder::DamageAtPacket(int64_t dts, int64_t position, FramePointer& kept) {
    const int64_t brought = (dts != AV_NOPTS_VALUE ? dts : fedAt_ + 1) - std::max(decoder_->has_b_frames, 0);
    Damage(std::max(decodedTo_ + 1, brought));
    if (damagedAt_ <= position) Lose(kept, damagedAt_);
}

// The frame kept, where there is one, shows no more from at on: the frames
// lacking a picture begin there.
void AviFrameDecoder::Lose(FramePointer& kept, int64_t at) {
    if (!kept) return;
    kept.reset();
    lackFrom_ = at;
    lackSinceSeek_ = false;
}

// A packet of dts the decoder refused: nothing after it counts until a key
// frame. What the decoder holds back came before, as whole as it was, and is
// given up where it shows next; the decoder then starts afresh. True once the
// frame at position shows.
bool AviFrameDecoder::Refused(int64_t dts, int64_t position, FramePointer& kept) {
    const bool reached = HeldShowNext() && avcodec_send_packet(decoder_.get(), nullptr) >= 0 && Receive(position, kept);
    // What it holds back otherwise would come out where later packets bring it, not where it shows.
    avcodec_flush_buffers(decoder_.get());
    DamageAtPacket(dts, position, kept);
    return reached;
}

// The file gives nothing more since the seek: the decoder gives up what it
// holds back where it shows next.
void AviFrameDecoder::EndReading(int64_t position, FramePointer& kept) {
    ended_ = true;
    if (HeldShowNext() && avcodec_send_packet(decoder_.get(), nullptr) >= 0) Receive(position, kept);
}

// Whether the frames the decoder holds back show before any frame of the
// stream's chunks after the last one fed, whatever becomes of those: they
// start with a key frame, or there are none, or the decoder holds back one
// reference picture and as many B-frames came after it as after any other
// since the seek, so that the next chunk holds a reference frame, which would
// have brought it out. Otherwise where they show is not known, and they are
// not given.
bool AviFrameDecoder::HeldShowNext() const {
    const AviStreamInfo& info = file_->StreamInfo(stream_);
    const int64_t next = fedAt_ + 1;
    return next >= int64_t(info.start) + info.length ||
           file_->FindKeyFrame(stream_, next, AviSearch::PreviousKey) == next ||
           (decoder_->has_b_frames == 1 && longestBRun_ > 0 && bRun_ == longestBRun_);
}

// Takes the frames the decoder gives; true once the frame at position or a
// later one shows (a later one is kept apart for the next position).
bool AviFrameDecoder::Receive(int64_t position, FramePointer& kept) {
    for (;;) {
        FramePointer& spare = memory_->spare;
        if (!spare) spare.reset(av_frame_alloc());
        if (!spare || avcodec_receive_frame(decoder_.get(), spare.get()) < 0) return false;
        const int64_t at = PositionOf(*spare);
        const bool first = decodedTo_ == std::numeric_limits<int64_t>::min();
        decodedTo_ = std::max(decodedTo_, at);
        CountBFrames(*spare);
        if (IsDamagedPicture(*spare)) Damage(at);
        else if ((spare->key_frame || spare->pict_type == AV_PICTURE_TYPE_I) && at > damagedAt_)
            whole_ = true;
        if (at > position) {
            // Before the movie's first picture, where its first chunk is a whole
            // key frame, that picture shows, as a decode by the file's timestamps
            // shows it: the video may start a frame time or more late.
            if (first && fromWholeStart_ && whole_ && !kept) kept.reset(av_frame_clone(spare.get()));
            ahead_ = std::move(spare);
            aheadAt_ = at;
            aheadWhole_ = whole_;
            return true;
        }
        if (Take(spare, at, whole_, position, kept)) return true;
    }
}

// Counts the B-frames the decoder gives between reference pictures: a decoder
// that holds back one reference picture gives a B-frame as its packet comes
// and a reference picture as the next reference frame's packet comes.
void AviFrameDecoder::CountBFrames(const AVFrame& frame) {
    if (frame.pict_type != AV_PICTURE_TYPE_B) {
        longestBRun_ = std::max(longestBRun_, bRun_);
        bRun_ = 0;
    } else if (bRun_ >= 0) {
        ++bRun_;
    }
}

// The position of a frame the decoder gave. Drained, it gives each frame it
// held back as a packet after the last one fed would have brought it out.
int64_t AviFrameDecoder::PositionOf(AVFrame& frame) {
    if (frame.pkt_dts == AV_NOPTS_VALUE) frame.pkt_dts = ++fedAt_;
    return ShownTimestampInChunkOrder(frame, *decoder_);
}

// A frame decoded at at, not past position: kept where it is whole, otherwise
// nothing is kept, as a damaged picture shows no frame. What frame held after
// is unreferenced. True when at is the position.
bool AviFrameDecoder::Take(FramePointer& frame, int64_t at, bool whole, int64_t position, FramePointer& kept) {
    if (whole) std::swap(kept, frame);
    else
        Lose(kept, at);
    if (frame) av_frame_unref(frame.get());
    return at == position;
}

// The frame as 24-bit rows, bottom row first, at the decoder's size.
std::optional<DibImage> AviFrameDecoder::Picture(const AVFrame& frame) {
    std::optional<DibImage> dib = TakePicture();
    // The bitmap's rows run bottom up.
    if (!dib || !CopyScaled(frame, AV_PIX_FMT_BGR24, 3, dib->TopRow(0), -ptrdiff_t(dib->BytesPerLine())))
        return std::nullopt;
    return dib;
}

// The frame scaled into format (pixelBytes a pixel) and its rows copied to rows, bytesPerLine apart.
bool AviFrameDecoder::CopyScaled(const AVFrame& frame, AVPixelFormat format, int pixelBytes, uint8_t* rows,
                                 ptrdiff_t bytesPerLine) {
    const AVFrame* scaled = Scaled(frame, format);
    if (!scaled) return false;
    CopyRows(*scaled, pixelBytes, rows, bytesPerLine);
    return true;
}

// The frame at the decoder's size in format, in the memory's scaled frame.
const AVFrame* AviFrameDecoder::Scaled(const AVFrame& frame, AVPixelFormat format) {
    return ScaleInto(memory_->scaler, memory_->scaled, frame, format, width_, height_, SWS_BICUBIC);
}

// The memory's picture when it has the decoder's size (its pixels are written
// over, its row padding stays as NewDib left it), otherwise a new one.
std::optional<DibImage> AviFrameDecoder::TakePicture() {
    DibImage& kept = memory_->picture;
    if (kept.width != width_ || kept.height != height_ || kept.bitCount != 24 || !kept.colors.empty() ||
        kept.bits.size() != size_t(kept.ImageSize()))
        return NewDib(width_, height_, 24);
    return std::exchange(kept, DibImage());
}
