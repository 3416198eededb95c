#include "platform/aviframes.h"

#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <QtEndian>
#include <utility>

namespace {

// Writers fill the chunk of a dropped frame with a few bytes at most (a byte,
// zeros, a not-coded picture), which the decoder may refuse as it refuses
// damage; a refused chunk of more held a picture.
constexpr int kMostPlaceholderBytes = 20;
// Where a file's first chunk lies, after "RIFF", its size and "AVI ".
constexpr uint64_t kFirstChunk = 12;

// The unit of the display times FFmpeg's parser gives from a stream's own
// headers: 1/1,200,000 of a second.
constexpr int64_t kParserTimesPerSecond = 1200000;

// How far a display time lies after latest, taken within half a second
// either way: past a lost reference picture, whose headers carried the
// seconds passed, the times the headers give may be whole seconds out.
int64_t TimeAfter(int64_t time, int64_t latest) {
    const int64_t after = (time - latest) % kParserTimesPerSecond;
    if (2 * after > kParserTimesPerSecond) return after - kParserTimesPerSecond;
    if (2 * after <= -kParserTimesPerSecond) return after + kParserTimesPerSecond;
    return after;
}

// Before every position: where nothing was given yet.
constexpr int64_t kBeforeAll = std::numeric_limits<int64_t>::min() / 2;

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

// What starts each of MPEG-4's pictures and headers, a byte naming which follows.
constexpr char kStartCodeBytes[] = {0, 0, 1};
constexpr QByteArrayView kStartCode(kStartCodeBytes, 3);
constexpr uint8_t kPictureCode = 0xB6;  // the byte after a picture's start code

// Whether a packet of MPEG-4 video lost the start code of its first picture:
// it holds none; or its first is a picture's with junk before it, or none the
// stream's headers or pictures have (one junk made), so that the decoder,
// which passes over what comes before a start code it knows, takes what comes
// after for the packet's first picture. Junk before the stream's headers loses
// only those where a key picture follows them, as only a key frame's headers
// lead its picture: else the junk made their start code.
bool LostItsFirstPicture(const AVPacket& packet) {
    const QByteArrayView data(packet.data, packet.size);
    const qsizetype first = data.indexOf(kStartCode);
    if (first < 0) return true;
    if (first + 3 >= data.size()) return false;
    const auto code = uint8_t(data[first + 3]);
    // A visual object's, its layer's, a visual object sequence's, user data, a group's.
    const bool header = code <= 0x2F || code == 0xB0 || code == 0xB2 || code == 0xB3 || code == 0xB5;
    if (code == kPictureCode) return first > 0;
    if (!header) return true;
    if (first == 0) return false;
    constexpr uint8_t kKeyPicture = 0;  // the picture's coding type, its first two bits
    for (qsizetype at = data.indexOf(kStartCode, first + 3); at >= 0 && at + 4 < data.size();
         at = data.indexOf(kStartCode, at + 3))
        if (uint8_t(data[at + 3]) == kPictureCode) return uint8_t(data[at + 4]) >> 6 != kKeyPicture;
    return true;
}

// Whether id names a chunk as movie lists hold them: a stream's ("00dc",
// "01wb"), a list's, an index's ("idx1", "ix00") or junk.
bool NamesAChunk(uint32_t id) {
    std::array<char, 4> c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = char(id >> (8 * i));
    const auto digit = [](char x) { return x >= '0' && x <= '9'; };
    const auto lower = [](char x) { return x >= 'a' && x <= 'z'; };
    if (digit(c[0]) && digit(c[1]) && lower(c[2]) && lower(c[3])) return true;
    if (lower(c[0]) && lower(c[1]) && digit(c[2]) && digit(c[3])) return true;
    return id == FourCC("LIST") || id == FourCC("RIFF") || id == FourCC("idx1") || id == FourCC("JUNK");
}

// The key frames whose headers are read where the first's may be spoilt.
constexpr int kKeyFramesAsked = 4;

// What the user data in an MPEG-4 stream's headers tell of how its B-frames
// are stored, as the decoder takes it: "DivX", version, "Build" or "b",
// build, and "p" for packed; whole where "p" or nothing follows the build,
// not another letter, as damage leaves it. Nothing where the headers hold no
// such user data.
struct PackingTold {
    bool packed = false;
    bool whole = false;
};
std::optional<PackingTold> PackingByUserData(QByteArrayView headers) {
    constexpr char kUserData[] = {0, 0, 1, char(0xB2)};
    const QByteArrayView userData(kUserData, 4);
    for (qsizetype at = headers.indexOf(userData); at >= 0; at = headers.indexOf(userData, at + 4)) {
        const qsizetype end = headers.indexOf(kStartCode, at + 4);
        const QByteArray text = headers.sliced(at + 4, (end < 0 ? headers.size() : end) - at - 4).toByteArray();
        int version = 0, build = 0;
        char last = 0;
        int read = std::sscanf(text.constData(), "DivX%dBuild%d%c", &version, &build, &last);
        if (read < 2) read = std::sscanf(text.constData(), "DivX%db%d%c", &version, &build, &last);
        if (read >= 2) return PackingTold{read == 3 && last == 'p', read == 2 || last == 'p'};
    }
    return std::nullopt;
}

// Whether whole user data in headers say the stream's B-frames are packed;
// nothing where they do not tell.
std::optional<bool> PackedByUserData(QByteArrayView headers) {
    const std::optional<PackingTold> told = PackingByUserData(headers);
    if (!told || !told->whole) return std::nullopt;
    return told->packed;
}

// The headers before the first picture of a packet of MPEG-4 video.
QByteArrayView HeadersBeforePicture(const AVPacket& packet) {
    constexpr char kPictureStart[] = {0, 0, 1, char(kPictureCode)};
    const QByteArrayView data(packet.data, packet.size);
    const qsizetype picture = data.indexOf(QByteArrayView(kPictureStart, 4));
    return data.first(picture < 0 ? data.size() : picture);
}

// A context of the stream's codec parameters, given headers as the codec's
// setup where the parameters hold none; false where it cannot be made.
bool SetUpContext(AVCodecContext& context, const AVCodecParameters& parameters, QByteArrayView headers) {
    if (avcodec_parameters_to_context(&context, &parameters) < 0) return false;
    if (context.extradata_size > 0 || headers.isEmpty()) return true;
    context.extradata = static_cast<uint8_t*>(av_mallocz(size_t(headers.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!context.extradata) return false;
    std::memcpy(context.extradata, headers.data(), size_t(headers.size()));
    context.extradata_size = int(headers.size());
    return true;
}

// A parser of the stream's headers into parser and context, giving the
// display time of each whole picture in the unit of kParserTimesPerSecond;
// false where the stream's codec has none.
bool OpenHeaderParser(const AVCodecParameters& parameters, QByteArrayView headers, ParserPointer& parser,
                      CodecContext& context) {
    parser.reset(av_parser_init(parameters.codec_id));
    context.reset(parser ? avcodec_alloc_context3(nullptr) : nullptr);
    if (!context || !SetUpContext(*context, parameters, headers)) {
        parser.reset();
        return false;
    }
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES | PARSER_FLAG_USE_CODEC_TS;
    return true;
}

// The stream's headers that head, the start of a key frame's data, carries
// ahead of its picture, as FFmpeg's filter that moves them into the codec's
// setup finds them; none where it finds none.
QByteArray HeadersCarried(const AVCodecParameters& parameters, PacketPointer head) {
    const AVBitStreamFilter* extract = av_bsf_get_by_name("extract_extradata");
    AVBSFContext* made = nullptr;
    if (!extract || av_bsf_alloc(extract, &made) < 0) return {};
    const BitstreamFilter filter(made);
    if (avcodec_parameters_copy(filter->par_in, &parameters) < 0 || av_bsf_init(filter.get()) < 0 ||
        av_bsf_send_packet(filter.get(), head.get()) < 0 || av_bsf_receive_packet(filter.get(), head.get()) < 0)
        return {};
    size_t size = 0;
    const uint8_t* headers = av_packet_get_side_data(head.get(), AV_PKT_DATA_NEW_EXTRADATA, &size);
    return headers ? QByteArray(reinterpret_cast<const char*>(headers), qsizetype(size)) : QByteArray();
}

// Whether headers, found ahead of a key frame's picture, hold what the
// stream's pictures are coded by. FFmpeg's filter takes MPEG-4's to be
// whatever comes before the first picture, junk too: they hold it where they
// hold a video object layer. Of other codecs it takes only their headers.
bool HoldsStreamHeaders(const AVCodecParameters& parameters, QByteArrayView headers) {
    if (parameters.codec_id != AV_CODEC_ID_MPEG4) return !headers.isEmpty();
    constexpr uint8_t kFirstLayer = 0x20, kLastLayer = 0x2F;
    for (qsizetype at = headers.indexOf(kStartCode); at >= 0 && at + 3 < headers.size();
         at = headers.indexOf(kStartCode, at + 3))
        if (const auto code = uint8_t(headers[at + 3]); code >= kFirstLayer && code <= kLastLayer) return true;
    return false;
}

// Whether the stream's codec codes its pictures by headers that its key frames
// carry where its setup holds none (MPEG-4's, H.264's), as FFmpeg's filter
// that finds them knows it.
bool CarriesHeaders(const AVCodecParameters& parameters) {
    const AVBitStreamFilter* extract = av_bsf_get_by_name("extract_extradata");
    for (const AVCodecID* id = extract ? extract->codec_ids : nullptr; id && *id != AV_CODEC_ID_NONE; ++id)
        if (*id == parameters.codec_id) return true;
    return false;
}

// Whether every picture of the stream is a key picture, as FFmpeg knows of
// its codec (MJPEG, PNG), whose parser then tells no picture types.
bool IntraOnly(const AVCodecParameters& parameters) {
    const AVCodecDescriptor* codec = avcodec_descriptor_get(parameters.codec_id);
    return codec && (codec->props & AV_CODEC_PROP_INTRA_ONLY);
}

// FFmpeg's reader of the AVI file at path; none where it cannot read it.
InputContext OpenedInput(const QString& path) {
    AVFormatContext* context = nullptr;
    const QByteArray url = "file:" + path.toUtf8();
    if (avformat_open_input(&context, url.constData(), av_find_input_format("avi"), nullptr) < 0) return nullptr;
    return InputContext(context);
}

// FFmpeg's parameters of stream of the file at path, which its decoder is made
// by; none where FFmpeg's reader does not read it as a video stream. The
// reader is closed with the index it read.
CodecParameters VideoParameters(const QString& path, int stream) {
    const InputContext input = OpenedInput(path);
    if (!input || uint32_t(stream) >= input->nb_streams) return nullptr;
    const AVCodecParameters& read = *input->streams[stream]->codecpar;
    CodecParameters parameters(avcodec_parameters_alloc());
    if (read.codec_type != AVMEDIA_TYPE_VIDEO || !parameters || avcodec_parameters_copy(parameters.get(), &read) < 0)
        return nullptr;
    return parameters;
}

}  // namespace

struct AviFrameDecoder::Movie {
    QString path;
    std::unique_ptr<const AviFile> file;
    CodecParameters parameters;
    bool endsInsideItsParts = false;  // the file cut short
};

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(const QString& path, int streamIndex, int width, int height) {
    return Open(AviFile::Open(path), path, streamIndex, width, height);
}

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Open(std::unique_ptr<AviFile> file, const QString& path,
                                                       int streamIndex, int width, int height, FrameMemory* memory) {
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide ||
        DibBytesPerLine(24, width) * height > kMaxDibImageBytes)
        return nullptr;
    if (!file || streamIndex < 0 || uint32_t(streamIndex) >= file->Info().streams || !FfmpegLoaded()) return nullptr;
    auto movie = std::make_shared<Movie>();
    movie->path = path;
    movie->file = std::move(file);
    movie->parameters = VideoParameters(path, streamIndex);
    if (!movie->parameters) return nullptr;
    if (RegularFile data(path); data.open(QIODevice::ReadOnly)) movie->endsInsideItsParts = EndsInsideItsParts(data);
    return Made(std::move(movie), streamIndex, width, height, memory, nullptr);
}

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Twin() const {
    return Made(movie_, stream_, width_, height_, nullptr, this);
}

std::unique_ptr<AviFrameDecoder> AviFrameDecoder::Made(std::shared_ptr<const Movie> movie, int streamIndex, int width,
                                                       int height, FrameMemory* memory, const AviFrameDecoder* twinOf) {
    std::unique_ptr<AviFrameDecoder> decoder(new AviFrameDecoder);
    decoder->movie_ = std::move(movie);
    decoder->stream_ = streamIndex;
    decoder->width_ = width;
    decoder->height_ = height;
    if (memory) decoder->memory_ = memory;
    decoder->data_ = std::make_unique<RegularFile>(decoder->movie_->path);
    if (!decoder->data_->open(QIODevice::ReadOnly)) return nullptr;
    // The stream has a decoder; the first frame asked makes its own.
    if (!decoder->NewDecoder()) return nullptr;
    // What the stream's headers tell of it, read once for a movie and its twins.
    if (twinOf) {
        decoder->streamHeaders_ = twinOf->streamHeaders_;
        decoder->tellsTypes_ = twinOf->tellsTypes_;
        decoder->packedBFrames_ = twinOf->packedBFrames_;
        decoder->headersLost_ = twinOf->headersLost_;
        return decoder;
    }
    decoder->FindStreamHeaders();
    // Without them the decoder guesses how the pictures are coded and ordered.
    decoder->headersLost_ = CarriesHeaders(*decoder->movie_->parameters) && decoder->Headers().isEmpty();
    // What was walked to find them is walked again by them, as a twin walks it.
    decoder->pastIndex_ = {};
    decoder->tellsTypes_ = decoder->Indexed() && decoder->TellsPictureTypes();
    decoder->packedBFrames_ = decoder->PacksBFrames();
    return decoder;
}

// Keeps the stream's headers where its setup in the file holds none, as the
// first key frames carry them ahead of their pictures (MPEG-4's, which say how
// its pictures are coded and whether the decoder holds pictures back): those
// a second key frame repeats, damage being unlike, else the first's. A decoder
// that starts at a key frame carrying none, or whose own are spoilt, decodes
// by them, not by guesses.
void AviFrameDecoder::FindStreamHeaders() {
    const AVCodecParameters& parameters = *movie_->parameters;
    if (parameters.extradata_size > 0) return;
    std::vector<QByteArray> carried;
    std::optional<int64_t> key = KeyPictureChunkFrom(0);
    for (int asked = 0; key && asked < kKeyFramesAsked; ++asked, key = KeyPictureChunkFrom(*key + 1)) {
        const std::optional<AviChunkPlace> place = ReadablePlaceOf(*key);
        PacketPointer head = place ? HeadOf(*place) : nullptr;
        QByteArray headers = head ? HeadersCarried(parameters, std::move(head)) : QByteArray();
        if (!HoldsStreamHeaders(parameters, headers)) continue;
        if (std::find(carried.begin(), carried.end(), headers) != carried.end()) {
            streamHeaders_ = std::move(headers);
            return;
        }
        carried.push_back(std::move(headers));
        // The first headers found tell the next key pictures, and stand where none repeats them.
        streamHeaders_ = carried.front();
    }
}

// The stream's headers: its setup in the file, else those its key frames carry.
QByteArrayView AviFrameDecoder::Headers() const {
    const AVCodecParameters& parameters = *movie_->parameters;
    return parameters.extradata_size > 0 ? QByteArrayView(parameters.extradata, parameters.extradata_size)
                                         : QByteArrayView(streamHeaders_);
}

// Whether the stream's encoder packs each B-frame into the chunk of the
// reference picture before it, as its user data in the stream's headers tell
// the decoder: in the codec's setup, or before the first picture, or, where
// damage spoilt those, of one of the first key frames, which repeat the
// stream's headers.
bool AviFrameDecoder::PacksBFrames() {
    const AVCodecParameters& parameters = *movie_->parameters;
    const QByteArrayView setup(parameters.extradata, parameters.extradata_size);
    if (const std::optional<bool> packed = PackedByUserData(setup)) return *packed;
    const std::optional<AviChunkPlace> first = ReadablePlaceOf(0);
    if (const PacketPointer head = first ? HeadOf(*first) : nullptr)
        if (const std::optional<bool> packed = PackedByUserData({head->data, head->size})) return *packed;
    std::optional<int64_t> key = KeyPictureChunkFrom(1);
    for (int asked = 0; key && asked < kKeyFramesAsked; ++asked) {
        const std::optional<AviChunkPlace> place = ReadablePlaceOf(*key);
        if (const PacketPointer head = place ? HeadOf(*place) : nullptr)
            if (const std::optional<bool> packed = PackedByUserData({head->data, head->size})) return *packed;
        key = KeyPictureChunkFrom(*key + 1);
    }
    return false;
}

// The first chunk from n on (counted from the stream's start) of a key frame:
// as the index marks them, or past its last entry (or without one), as the
// walk of the movie lists finds them by their pictures' headers; none where
// there is none.
std::optional<int64_t> AviFrameDecoder::KeyChunkFrom(int64_t n) {
    const int64_t start = File().StreamInfo(stream_).start;
    if (Indexed()) {
        const int64_t key = File().FindKeyFrame(stream_, start + n, AviSearch::NextKey);
        if (key >= 0) return key - start;
        n = std::max(n, int64_t(File().ChunkPlaces(stream_).size()));
    }
    for (;;) {
        const std::vector<int64_t>& keys = pastIndex_.keys;
        if (const auto found = std::lower_bound(keys.begin(), keys.end(), n); found != keys.end()) return *found;
        if (pastIndex_.ended) return std::nullopt;
        WalkPastIndex(pastIndex_.places.size());
    }
}

// The first chunk from n on of a key frame that may hold a key picture and
// the stream's headers before it: one that holds data whose headers tell no
// picture that leans on others (writers that flag every chunk a key frame
// flag those too).
std::optional<int64_t> AviFrameDecoder::KeyPictureChunkFrom(int64_t n) {
    for (std::optional<int64_t> key = KeyChunkFrom(n); key; key = KeyChunkFrom(*key + 1)) {
        const std::optional<AviChunkPlace> place = ReadablePlaceOf(*key);
        if (!place || place->size == 0) continue;
        const AVPictureType type = HeadPictureType(*place);
        if (type == AV_PICTURE_TYPE_NONE || type == AV_PICTURE_TYPE_I) return key;
    }
    return std::nullopt;
}

// Whether FFmpeg's parser of the stream's headers tells the type of its
// pictures, as it does of one of the index's first key frames: the parsers of
// some codecs (MJPEG, PNG) tell none; damage may have spoilt the first.
bool AviFrameDecoder::TellsPictureTypes() {
    if (IntraOnly(*movie_->parameters)) return false;
    std::optional<int64_t> key = KeyChunkFrom(0);
    for (int asked = 0; key && asked < kKeyFramesAsked; ++asked) {
        const std::optional<AviChunkPlace> place = ReadablePlaceOf(*key);
        if (place && HeadPictureType(*place) != AV_PICTURE_TYPE_NONE) return true;
        key = KeyChunkFrom(*key + 1);
    }
    return false;
}

const AviFile& AviFrameDecoder::File() const { return *movie_->file; }

// Whether the file has an index of the stream's chunks to read them by.
bool AviFrameDecoder::Indexed() const { return !File().ChunkPlaces(stream_).empty(); }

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
    const AviStreamInfo& info = File().StreamInfo(stream_);
    if (position < info.start || position >= int64_t(info.start) + info.length || headersLost_) return nullptr;
    if (position == last_) return now_.current.get();
    const int64_t key = KeyFrameAtOrBefore(position);
    const auto unreadable = [this] {
        last_ = -1;
        now_ = Decoding();
        return nullptr;
    };
    if (GoesOn(key >= 0 ? key : int64_t(info.start), position)) ReadTo(position);
    else if (!DecodeFrom(key, position))
        return unreadable();
    // Lost data end a decoding; the first key picture after them that the
    // index does not mark a key frame starts one of its own.
    for (int64_t lost = -1; !now_.current && now_.lostChunk && *now_.lostChunk > lost && *now_.lostChunk < position;) {
        lost = *now_.lostChunk;
        const std::optional<int64_t> next = UnmarkedKeyPicture(lost + 1, position);
        if (!next) break;
        keysPastLosses_.insert(*next);
        if (!DecodeFrom(*next, position)) return unreadable();
    }
    last_ = position;
    return now_.current.get();
}

// The first chunk from first to last that the index names but does not mark
// a key frame, whose headers tell a key picture; none where the stream's
// headers tell no picture types.
std::optional<int64_t> AviFrameDecoder::UnmarkedKeyPicture(int64_t first, int64_t last) {
    const int64_t start = File().StreamInfo(stream_).start;
    last = std::min(last, start + int64_t(File().ChunkPlaces(stream_).size()) - 1);
    for (int64_t chunk = first; tellsTypes_ && chunk <= last; ++chunk)
        if (File().FindKeyFrame(stream_, chunk, AviSearch::PreviousKey) != chunk && HoldsKeyPicture(chunk))
            return chunk;
    return std::nullopt;
}

bool AviFrameDecoder::LacksAllFrom(int64_t first, int64_t last) {
    if (Decoded(last)) return false;
    // Where the frames lacking a picture begin only where decoding started,
    // the frame before tells whether they begin earlier.
    for (int64_t from = now_.lackFrom; from > first + 1; from = now_.lackFrom)
        if (!now_.lackSinceSeek || Decoded(from - 1) || now_.lackFrom >= from) return false;
    return true;
}

// Reading to position stopped short of it only where nothing more could be
// read: reading ended, the index names no chunk for it, nor did the walk of
// the movie lists past the index find one (which reading to it went on to),
// and the data end early.
bool AviFrameDecoder::EndsBefore(int64_t position) const {
    const int64_t chunk = position - File().StreamInfo(stream_).start;
    const size_t held = File().ChunkPlaces(stream_).size() + pastIndex_.places.size();
    return now_.ended && now_.readTo < position && (chunk < 0 || size_t(chunk) >= held) && DataEndEarly();
}

// Whether the stream's data end before the file does, where they should not:
// past the index, the walk of the movie lists met bytes that are no chunk's
// header or a chunk running past the file's end; without an index, the file
// ends inside its RIFF parts. A stream whose header counts more frames than
// its chunks ends whole at the file's end.
bool AviFrameDecoder::DataEndEarly() const {
    return pastIndex_.ended && (!pastIndex_.endsWhole || (!Indexed() && movie_->endsInsideItsParts));
}

// Whether the decoding now gives position what decoding from start, the key
// frame at or before it, gives, by decoding on: where it started at start, or
// where position lies ahead of start's group (a B-frame that an open group of
// pictures shows ahead of its key frame, leaning on the group before) and it
// started at the key frame before. Further on, a decoder that has read the
// data before the next key frame could decode otherwise what is damaged after it.
bool AviFrameDecoder::GoesOn(int64_t start, int64_t position) {
    if (!now_.decoder || position <= now_.takenTo) return false;
    if (start == now_.from) return true;
    return start == ahead_.key && position <= ahead_.until && now_.from == KeyBefore(start);
}

// The key frame before key, or the stream's first chunk where there is none.
int64_t AviFrameDecoder::KeyBefore(int64_t key) {
    const int64_t before = KeyFrameAtOrBefore(key - 1);
    return before >= 0 ? before : int64_t(File().StreamInfo(stream_).start);
}

// Decodes from key, the key frame at or before position (-1 for the stream's
// start where its index has none). Where nothing shows at or before position
// from there, the frame is one that an open group of pictures shows ahead of
// its key frame, leaning on the group before: decoding starts at the key frame
// before, and the decoding from key, which read no further than its first
// picture, is let go, to be made again past those frames rather than held
// beside the group before's meanwhile. False when the file cannot be read there.
bool AviFrameDecoder::DecodeFrom(int64_t key, int64_t position) {
    const int64_t first = File().StreamInfo(stream_).start;
    for (int64_t from = key;; from = KeyFrameAtOrBefore(from - 1)) {
        if (!Start(from >= 0 ? from : first, position)) return false;
        ReadTo(position);
        if (now_.tookAny || from <= first) break;
        ahead_ = {now_.from, now_.firstAt ? *now_.firstAt - 1 : position};
        now_ = Decoding();
    }
    return true;
}

// Makes the decoding now one from key frame from that has not passed
// position: the one set aside where it is such, else a new one; the decoding
// now goes aside. Going on into a group from the group before, the frames
// shown ahead of the group's key picture are the group before's decoding's to
// give; past them it has nothing more to give going on, and is let go before
// the group's own is made, so that the pictures of the two are not held at once.
bool AviFrameDecoder::Start(int64_t from, int64_t position) {
    const bool kept = aside_ && aside_->from == from && aside_->takenTo <= position;
    if (kept) {
        std::swap(now_, *aside_);
        if (!aside_->decoder) aside_.reset();
    } else if (now_.decoder)
        aside_ = std::move(now_);
    if (aside_ && ahead_.key == from && position > ahead_.until && aside_->from == KeyBefore(from)) aside_.reset();
    return kept || NewDecoding(from);
}

// A decoding of its own from target, a key frame or the stream's first chunk.
// Flushed, a decoder keeps what it learned from the data it read before
// (MPEG-4's decoder whether the encoder padded its pictures, which decides
// whether junk at a picture's end is damage), so each decoding has a new one,
// and a new parser: what a position gives never depends on what was decoded
// before it. False where the stream has no decoder, or FFmpeg's reader does
// not read a file without an index.
bool AviFrameDecoder::NewDecoding(int64_t target) {
    now_ = Decoding();
    const AVCodecParameters& parameters = *movie_->parameters;
    now_.decoder = NewDecoder();
    if (!now_.decoder) return false;
    OpenHeaderParser(parameters, Headers(), now_.timesParser, now_.timesContext);
    now_.from = target;
    now_.readTo = target - 1;
    now_.lastAt = now_.settledTo = kBeforeAll;
    now_.lackFrom = target;
    now_.lackSinceSeek = true;
    return true;
}

// An opened decoder of the stream, one thread; none where it has no decoder.
CodecContext AviFrameDecoder::NewDecoder() const {
    const AVCodecParameters& parameters = *movie_->parameters;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    CodecContext decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || !SetUpContext(*decoder, parameters, Headers())) return nullptr;
    decoder->thread_count = 1;
    // Until FFmpeg's MPEG-4 decoder has seen how the stream pads its pictures,
    // it takes a picture whose data go on well past its last block as whole;
    // one started at a key frame would give a picture spoilt inside where a
    // decode from the stream's start marks it. Checking each picture's length
    // against its data marks it.
    if (parameters.codec_id == AV_CODEC_ID_MPEG4) decoder->err_recognition |= AV_EF_BUFFER;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
    return decoder;
}

// Reads chunks until what shows at position is known, or nothing more comes,
// taking what shows up to there as it comes.
void AviFrameDecoder::ReadTo(int64_t position) {
    do Take(position, false);
    while (!Settled(position) && ReadChunk());
    Take(position, true);
    now_.takenTo = position;
    // Before the movie's first picture that picture shows, as a dropped frame
    // shows the picture before it, and a decode by the file's timestamps shows
    // it where the video starts a frame time or more late.
    if (!now_.tookAny && now_.from == File().StreamInfo(stream_).start && !now_.given.empty() &&
        now_.given.front().whole) {
        now_.current.reset(av_frame_clone(now_.given.front().picture.get()));
        now_.lackFrom = -1;
    }
}

// Whether nothing read later changes what shows at position: a reference
// picture or a loss shows after it, which every B-frame at or before it
// waited for, or nothing more is read.
bool AviFrameDecoder::Settled(int64_t position) const { return now_.ended || now_.settledTo > position; }

// Hands the stream's next chunk to the decoder, read ahead already or read
// now; false when nothing more comes.
bool AviFrameDecoder::ReadChunk() {
    std::optional<Chunk> chunk;
    if (now_.readAhead.empty()) {
        chunk = ReadNext();
    } else {
        chunk = std::move(now_.readAhead.front());
        now_.readAhead.pop_front();
    }
    if (!chunk) {
        EndReading();
        return false;
    }
    if (!chunk->packet) {
        // A decoder of packed B-frames gives each picture a chunk late, so a
        // chunk kept from it moves every picture after it: what such a chunk
        // held costs up to the next key frame.
        if (packedBFrames_) Lose(chunk->number, false);
        else
            LoseChunk(chunk->number);
        return !now_.ended;
    }
    // The decoder gives each picture with the time of the packet that brought
    // it out, its chunk, and the chunk it came from as its opaque value.
    now_.decoder->reordered_opaque = chunk->number;
    // An empty chunk is a dropped frame; to the decoder it would mean the end.
    if (chunk->packet->size > 0) {
        now_.lastWithData = chunk->number;
        Decode(*chunk->packet, chunk->number);
    } else {
        // The places of the pictures after it lie a frame further from their
        // display times than those of the pictures before.
        now_.anchor.reset();
        now_.lastDropped = chunk->number;
    }
    return true;
}

// The stream's chunk after the last read, the display time its headers give
// noted; nothing where the stream has no more.
std::optional<AviFrameDecoder::Chunk> AviFrameDecoder::ReadNext() {
    std::optional<Chunk> chunk = ReadIndexed(now_.readTo + 1);
    if (!chunk) return chunk;
    now_.readTo = chunk->number;
    if (chunk->packet) NoteShownTime(*chunk->packet, chunk->number);
    return chunk;
}

// The chunk at position number where the index names it, its data checked to
// lie there by its header, or past the index's last entry where the movie
// lists hold it. The chunk before it named again is that frame shown again,
// which gives no picture of its own, as a dropped frame, but where the
// decoding starts.
std::optional<AviFrameDecoder::Chunk> AviFrameDecoder::ReadIndexed(int64_t number) {
    const std::span<const AviChunkPlace> places = File().ChunkPlaces(stream_);
    const int64_t n = number - File().StreamInfo(stream_).start;
    const std::optional<AviChunkPlace> place = PlaceOf(n);
    if (!place) return std::nullopt;
    Chunk chunk{number, PacketPointer(av_packet_alloc())};
    const bool indexed = size_t(n) < places.size();
    const bool again = indexed && number > now_.from && place->data == places[size_t(n) - 1].data;
    if (!chunk.packet || again) return chunk;
    // Past the index, a chunk whose id is damaged is lost, not its place,
    // unless the next chunk's header follows its own: it held nothing. One
    // whose stated size leads nowhere is lost too: its data are not known.
    const std::optional<uint32_t> size =
        indexed ? SizeToRead(size_t(n))
        : (IsDataChunkOf(place->id, stream_) && !EndsAstray(number)) || EmptyPastIndex(number)
            ? std::optional(place->size)
            : std::nullopt;
    if (size == 0u) return chunk;
    const bool read = size && data_->seek(qint64(place->data)) && av_new_packet(chunk.packet.get(), int(*size)) >= 0 &&
                      data_->ReadFully(reinterpret_cast<char*>(chunk.packet->data), *size) == *size;
    if (!read) chunk.packet.reset();
    else
        chunk.packet->dts = number;
    return chunk;
}

// How many bytes of the data of the index's chunk n to read: as its own header
// says, where that header lies where the entry says, with the entry's id, and
// the two agree or the chunk it gives ends whole (as a reader without an index
// reads it). An entry of no bytes names an empty chunk where its place holds no
// chunk of its id, unless the movie lists hold a chunk of the stream between
// the chunks of the entries around it, which no entry names but this one,
// damaged. Nothing where the data cannot be trusted.
std::optional<uint32_t> AviFrameDecoder::SizeToRead(size_t n) {
    const AviChunkPlace& place = File().ChunkPlaces(stream_)[n];
    const std::optional<AviChunkHeader> header = HeaderOf(place);
    if (!header || header->id != place.id)
        return place.size == 0 && !ChunkUnnamedAround(n) ? std::optional<uint32_t>(0) : std::nullopt;
    if (header->size == place.size || (EndsWhole(n, header->size) && !PaddedWithData(place, header->size)))
        return header->size;
    return std::nullopt;
}

// Whether the byte that pads data of size bytes at place, which the index
// counts in its size, is not zero, as no writer pads: the chunk's own, whose
// header's size is damaged.
bool AviFrameDecoder::PaddedWithData(const AviChunkPlace& place, uint32_t size) {
    char pad = 0;
    return size % 2 == 1 && place.size == size + 1 && data_->seek(qint64(place.data + size)) &&
           data_->ReadFully(&pad, 1) == 1 && pad != 0;
}

// The chunk header before the data at place; none where no header lies there.
std::optional<AviChunkHeader> AviFrameDecoder::HeaderOf(const AviChunkPlace& place) {
    return place.data >= 8 ? ChunkHeaderAt(*data_, place.data - 8) : std::nullopt;
}

// Whether the movie lists hold a chunk of the stream's data (not an empty
// chunk of a dropped frame) after the chunk of the last entry before n that
// names one, before that of the first after it; where none follows, before
// n's own place: the chunks past the index are the walk's.
bool AviFrameDecoder::ChunkUnnamedAround(size_t n) {
    const std::span<const AviChunkPlace> places = File().ChunkPlaces(stream_);
    const auto holds = [this](const AviChunkPlace& place) { return DataSizeAt(place) > 0; };
    const auto before = std::find_if(places.rend() - ptrdiff_t(n), places.rend(), holds);
    const auto after = std::find_if(places.begin() + ptrdiff_t(n) + 1, places.end(), holds);
    const uint32_t size = before == places.rend() ? 0 : DataSizeAt(*before);
    uint64_t at = before == places.rend() ? kFirstChunk : before->data + size + (size & 1);
    const uint64_t to = (after == places.end() ? std::max<uint64_t>(places[n].data, 8) : after->data) - 8;
    for (;;) {
        const std::optional<AviChunkHeader> found = NextChunkOfStream(*data_, at, stream_);
        if (!found || found->at >= to) return false;
        if (found->size > 0) return true;
        at = found->at + 8;
    }
}

// The bytes of data the chunk an index entry names holds: as the entry says,
// or, where it says none, as the chunk header at its place says where that
// has its id (the entry's size damaged).
uint32_t AviFrameDecoder::DataSizeAt(const AviChunkPlace& place) {
    if (place.size > 0) return place.size;
    const std::optional<AviChunkHeader> header = HeaderOf(place);
    return header && header->id == place.id ? header->size : 0;
}

// Whether the index's chunk n, of size bytes, ends whole: before the header of
// the next chunk the index names, where the file ends or a chunk header follows.
bool AviFrameDecoder::EndsWhole(size_t n, uint32_t size) {
    const std::span<const AviChunkPlace> places = File().ChunkPlaces(stream_);
    const uint64_t end = places[n].data + size + (size & 1);
    const auto next = std::find_if(places.begin() + ptrdiff_t(n) + 1, places.end(), [&](const AviChunkPlace& place) {
        return place.size > 0 && place.data > places[n].data;
    });
    if (next != places.end() && next->data - 8 < end) return false;
    return end >= uint64_t(data_->size()) || ChunkHeaderAt(*data_, end);
}

// Where the data of the stream's chunk n (counted from its start) lies: where
// the index names it, or past the index's last entry where the movie lists
// hold it. Nothing where neither does.
std::optional<AviChunkPlace> AviFrameDecoder::PlaceOf(int64_t n) {
    const std::span<const AviChunkPlace> places = File().ChunkPlaces(stream_);
    if (n < 0) return std::nullopt;
    if (size_t(n) < places.size()) return places[size_t(n)];
    const size_t past = size_t(n) - places.size();
    WalkPastIndex(past);
    if (past < pastIndex_.places.size()) return pastIndex_.places[past];
    return std::nullopt;
}

// Where the data of the stream's chunk n lies as reading takes it: of the
// index's chunks, as many bytes as its header says where the two may differ
// (SizeToRead); none where its data cannot be trusted.
std::optional<AviChunkPlace> AviFrameDecoder::ReadablePlaceOf(int64_t n) {
    std::optional<AviChunkPlace> place = PlaceOf(n);
    if (!place || size_t(n) >= File().ChunkPlaces(stream_).size()) return place;
    const std::optional<uint32_t> size = SizeToRead(size_t(n));
    if (!size) return std::nullopt;
    place->size = *size;
    return place;
}

// Walks the movie lists past the index's last entry until count chunks more
// of the stream are known, or the walk ends. It goes on after the chunk the
// last entry names; where no chunk lies there, what lies past the index
// cannot be placed (the chunks of damaged entries before it would be taken
// for those after them) and the walk ends at once.
void AviFrameDecoder::WalkPastIndex(size_t count) {
    const std::span<const AviChunkPlace> places = File().ChunkPlaces(stream_);
    if (pastIndex_.next == 0) {
        const std::optional<uint64_t> end = places.empty() ? std::optional(kFirstChunk) : EndOfChunkAt(places.back());
        if (!end) pastIndex_.ended = true;
        else
            pastIndex_.next = *end;
    }
    while (!pastIndex_.ended && pastIndex_.places.size() <= count) {
        const std::optional<AviChunkHeader> found =
            NextChunkOfStream(*data_, pastIndex_.next, stream_, &pastIndex_.endsWhole);
        if (!found) {
            pastIndex_.ended = true;
            break;
        }
        // A chunk the file's end cuts short gives what the file holds of it, and the walk ends there.
        const uint64_t held = std::min<uint64_t>(found->size, uint64_t(data_->size()) - (found->at + 8));
        const AviChunkPlace place{found->at + 8, uint32_t(held), found->id};
        if (held < found->size) {
            pastIndex_.ended = true;
            pastIndex_.cutShortFrom = found->size;
        }
        if (IsDataChunkOf(place.id, stream_) &&
            (IntraOnly(*movie_->parameters) ? place.size > kMostPlaceholderBytes
                                            : HeadPictureType(place) == AV_PICTURE_TYPE_I))
            pastIndex_.keys.push_back(int64_t(places.size() + pastIndex_.places.size()));
        pastIndex_.places.push_back(place);
        pastIndex_.next = place.data + place.size + (place.size & 1);
    }
}

// Where the chunk whose data the index names at place ends: a chunk of its
// stream's number must lie there, and a chunk header or the file's end follow
// it as its own header says or, where that size is damaged, as the entry
// says. Nothing where neither holds.
std::optional<uint64_t> AviFrameDecoder::EndOfChunkAt(const AviChunkPlace& place) {
    constexpr uint32_t kStreamNumber = 0xFFFF;  // an id's first two characters
    const std::optional<AviChunkHeader> header = HeaderOf(place);
    if (!header || (header->id & kStreamNumber) != (place.id & kStreamNumber)) return std::nullopt;
    for (const uint32_t size : {header->size, place.size}) {
        const uint64_t end = place.data + size + (size & 1);
        if (end >= uint64_t(data_->size()) || ChunkHeaderAt(*data_, end)) return end;
    }
    return std::nullopt;
}

// The key frame a decoding for position starts at: the last at or before it
// that the index marks a key frame and whose chunk holds a key picture by its
// headers (some writers mark every chunk a key frame), or past the index, the
// last chunk whose headers tell of a key picture (of an intra-only codec, the
// last that holds a picture); -1 where there is none.
int64_t AviFrameDecoder::KeyFrameAtOrBefore(int64_t position) {
    const int64_t start = File().StreamInfo(stream_).start;
    const auto indexed = int64_t(File().ChunkPlaces(stream_).size());
    if (position - start >= indexed) {
        WalkPastIndex(size_t(position - start - indexed));
        const std::vector<int64_t>& keys = pastIndex_.keys;
        const auto after = std::upper_bound(keys.begin(), keys.end(), position - start);
        if (after != keys.begin()) return start + *(after - 1);
        position = start + indexed - 1;
    }
    int64_t key = File().FindKeyFrame(stream_, position, AviSearch::PreviousKey);
    while (key >= 0 && !HoldsKeyPicture(key)) key = File().FindKeyFrame(stream_, key - 1, AviSearch::PreviousKey);
    const auto past = keysPastLosses_.upper_bound(position);
    return past == keysPastLosses_.begin() ? key : std::max(key, *std::prev(past));
}

// Whether the chunk of a key frame of the index holds a key picture: where
// the stream's headers tell picture types, one they tell is a key picture
// (some writers mark every chunk a key frame, the empty chunks of dropped
// frames too, and an entry that points beside its chunk holds no picture to
// start at); otherwise as the index says.
bool AviFrameDecoder::HoldsKeyPicture(int64_t chunk) {
    if (!tellsTypes_) return true;
    const auto known = keyPictures_.find(chunk);
    if (known != keyPictures_.end()) return known->second;
    const std::optional<AviChunkPlace> place = ReadablePlaceOf(chunk - File().StreamInfo(stream_).start);
    return keyPictures_[chunk] = place && HeadPictureType(*place) == AV_PICTURE_TYPE_I;
}

// The first bytes of the data at place, where the stream's headers and a
// picture's lie, in a packet a parser reads; none where there are none or
// they cannot be read.
PacketPointer AviFrameDecoder::HeadOf(const AviChunkPlace& place) {
    constexpr uint32_t kHeadBytes = 1024;
    const uint32_t bytes = std::min(place.size, kHeadBytes);
    PacketPointer head(av_packet_alloc());
    if (bytes == 0 || !head || av_new_packet(head.get(), int(bytes)) < 0 || !data_->seek(qint64(place.data)) ||
        data_->ReadFully(reinterpret_cast<char*>(head->data), bytes) != bytes)
        return nullptr;
    return head;
}

// The type of the first picture whose headers the data at place holds, as a
// parser of the stream's headers of its own reads them; none where it reads none.
AVPictureType AviFrameDecoder::HeadPictureType(const AviChunkPlace& place) {
    ParserPointer parser;
    CodecContext context;
    const PacketPointer head = HeadOf(place);
    if (!head || !OpenHeaderParser(*movie_->parameters, Headers(), parser, context)) return AV_PICTURE_TYPE_NONE;
    uint8_t* parsed = nullptr;
    int parsedBytes = 0;
    parser->pict_type = AV_PICTURE_TYPE_NONE;
    av_parser_parse2(parser.get(), context.get(), &parsed, &parsedBytes, head->data, head->size, AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, 0);
    return AVPictureType(parser->pict_type);
}

// Notes the display time the headers of the chunk's first picture give, where
// the parser reads one.
void AviFrameDecoder::NoteShownTime(const AVPacket& packet, int64_t chunk) {
    if (!now_.timesParser || packet.size <= 0) return;
    uint8_t* parsed = nullptr;
    int parsedBytes = 0;
    AVCodecParserContext& parser = *now_.timesParser;
    av_parser_parse2(&parser, now_.timesContext.get(), &parsed, &parsedBytes, packet.data, packet.size, AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, 0);
    if (parser.pts != AV_NOPTS_VALUE)
        now_.shownTimes.push_back({chunk, parser.pts, parser.pict_type == AV_PICTURE_TYPE_B});
}

// The display time noted of chunk; none where its headers gave none.
const AviFrameDecoder::ShownTimeOf* AviFrameDecoder::ShownTime(int64_t chunk) const {
    const auto noted = std::find_if(now_.shownTimes.rbegin(), now_.shownTimes.rend(),
                                    [chunk](const ShownTimeOf& time) { return time.chunk == chunk; });
    return noted == now_.shownTimes.rend() ? nullptr : &*noted;
}

// The latest display time of the chunks the decoding read before chunk: that
// of the last reference picture among them.
std::optional<int64_t> AviFrameDecoder::LatestTimeBefore(int64_t chunk) const {
    std::optional<int64_t> latest;
    for (const ShownTimeOf& noted : now_.shownTimes)
        if (noted.chunk < chunk) latest = std::max(latest.value_or(noted.time), noted.time);
    return latest;
}

// The time of a frame, in the unit of the display times.
int64_t AviFrameDecoder::FrameTime() const {
    const AviStreamInfo& info = File().StreamInfo(stream_);
    return std::max<int64_t>(av_rescale(kParserTimesPerSecond, info.scale, info.rate), 1);
}

// The whole frames time lasts, the nearest.
int64_t AviFrameDecoder::Frames(int64_t time) const {
    const int64_t frame = FrameTime();
    const int64_t twice = 2 * time + frame;
    return twice >= 0 ? twice / (2 * frame) : -((-twice + 2 * frame - 1) / (2 * frame));
}

// A chunk the decoder refuses gives no picture. One that held a picture, a key
// frame's (as our reader's index marks them) or one longer than a placeholder,
// is data lost. A decoder of packed B-frames, once it has given its first
// picture, gives one for every chunk that holds one, a chunk late: a chunk it
// refuses, passes over without a picture (a key picture's headers lost, the
// B-frame packed behind it taken for one out of order) or gives a picture
// marked damaged for moves or spoils every picture after it, and so does one
// whose first picture's start code is lost, which the decoder passes over
// unseen, taking the picture packed behind it for the chunk's. What such a
// chunk held cannot be told by display times (the picture that shows next may
// travel in the next chunk): nothing is had from it up to the next key picture.
void AviFrameDecoder::Decode(const AVPacket& packet, int64_t chunk) {
    const bool placeholder = StatedSize(packet, chunk) <= kMostPlaceholderBytes;
    if ((packedBFrames_ && !placeholder && LostItsFirstPicture(packet)) || TellsBFramesUnpacked(packet)) {
        Lose(chunk, false);
        return;
    }
    if (LeansOnTheGroupBefore(chunk)) return;
    const int64_t heldBack = PicturesHeldBack(*now_.decoder);
    if (avcodec_send_packet(now_.decoder.get(), &packet) < 0) {
        if (placeholder && !IsKeyFrame(chunk)) return;
        if (packedBFrames_) Lose(chunk, false);
        else
            LoseChunk(chunk);
        return;
    }
    const bool gaveAny = now_.firstAt.has_value();
    const Received received = Receive();
    const bool gaveNothing = received.pictures == 0 && gaveAny;
    if (packedBFrames_) {
        if (received.damaged || (gaveNothing && !placeholder)) Lose(chunk, false);
        return;
    }
    const ShownTimeOf* own = ShownTime(chunk);
    // What the file's end left of a chunk, of which the decoder made nothing,
    // is its picture lost.
    if (gaveNothing && StatedSize(packet, chunk) > packet.size) LoseChunk(chunk);
    // A B-frame of which the decoder made nothing, though it holds back no more
    // pictures than before, it passed over: its reference pictures' times do
    // not fit around it. Its own place is lost.
    else if (gaveNothing && !placeholder && own && own->bidirectional && PicturesHeldBack(*now_.decoder) == heldBack)
        LoseOwnPlace(chunk);
}

// Whether the user data before the chunk's picture make the decoder take the
// stream's packed B-frames as not packed: it would pass over each up to the
// next key frame's, whose own user data it takes. (User data that call
// B-frames packed where none are, as tools that unpack them leave the key
// frames after the first, change nothing: no chunk holds two pictures.)
bool AviFrameDecoder::TellsBFramesUnpacked(const AVPacket& packet) const {
    if (!packedBFrames_ || movie_->parameters->codec_id != AV_CODEC_ID_MPEG4) return false;
    const std::optional<PackingTold> told = PackingByUserData(HeadersBeforePicture(packet));
    return told && !told->packed;
}

// Whether chunk holds a B-frame of an MPEG-4 stream that an open group shows
// ahead of the key picture the decoding started at. It leans on the group
// before, which the decoder has not read, so the decoder passes over it; but
// it would take the frame time of the stream's interlaced B-frames from this
// one's distance to the key picture, and pass over every one after it.
bool AviFrameDecoder::LeansOnTheGroupBefore(int64_t chunk) const {
    if (movie_->parameters->codec_id != AV_CODEC_ID_MPEG4 || packedBFrames_ || chunk <= now_.from) return false;
    const ShownTimeOf* key = ShownTime(now_.from);
    const ShownTimeOf* own = ShownTime(chunk);
    return key && own && own->bidirectional && own->time < key->time && ReadRightAfterTheKey(chunk);
}

// Whether the decoding read chunk before any reference picture after the key
// picture it started at, as their headers tell: a B-frame there shows ahead of
// that key picture.
bool AviFrameDecoder::ReadRightAfterTheKey(int64_t chunk) const {
    return ShownTime(now_.from) &&
           std::all_of(now_.shownTimes.begin(), now_.shownTimes.end(), [&](const ShownTimeOf& time) {
               return time.chunk <= now_.from || time.chunk >= chunk || time.bidirectional;
           });
}

// Whether chunk is a key frame's as the index marks it, whatever its data
// hold; past the index's end, as its headers tell.
bool AviFrameDecoder::IsKeyFrame(int64_t chunk) {
    const auto indexed = int64_t(File().ChunkPlaces(stream_).size());
    if (chunk - int64_t(File().StreamInfo(stream_).start) >= indexed) return KeyFrameAtOrBefore(chunk) == chunk;
    return File().FindKeyFrame(stream_, chunk, AviSearch::PreviousKey) == chunk;
}

// The size of chunk, whose data are packet, as its header states it: what
// the file's end leaves of a chunk is not a placeholder, however few its bytes.
int64_t AviFrameDecoder::StatedSize(const AVPacket& packet, int64_t chunk) const {
    const int64_t last =
        int64_t(File().StreamInfo(stream_).start + File().ChunkPlaces(stream_).size() + pastIndex_.places.size()) - 1;
    return pastIndex_.cutShortFrom > 0 && chunk == last ? pastIndex_.cutShortFrom : packet.size;
}

// Data lost at chunk: a B-frame's alone, which nothing leans on, costs its own
// place and decoding goes on; any other's the frames after it that lean on it.
// One the index names empty, whose own header says otherwise, may have been a
// dropped frame's, which brings out no picture of its own: what it held is
// unknown.
void AviFrameDecoder::LoseChunk(int64_t chunk) {
    const Refused refused = NamedEmpty(chunk) || EndsAstray(chunk) ? Refused::Unknown : RefusedPicture(chunk);
    if (refused == Refused::BFrame) LoseOwnPlace(chunk);
    else
        Lose(chunk, refused == Refused::Reference);
}

// Whether the index names chunk with no bytes, as it names dropped frames,
// where a chunk header of its id lies, whatever size it says, and another
// chunk's header right after it, as after an empty chunk: the header's size
// may be the damaged one. Where picture data follow, the entry's is.
bool AviFrameDecoder::NamedEmpty(int64_t chunk) {
    const std::span<const AviChunkPlace> places = File().ChunkPlaces(stream_);
    const int64_t n = chunk - File().StreamInfo(stream_).start;
    if (n < 0 || size_t(n) >= places.size() || places[size_t(n)].size > 0 || places[size_t(n)].data < 8) return false;
    const AviChunkPlace& place = places[size_t(n)];
    const std::optional<AviChunkHeader> next = ChunkHeaderAt(*data_, place.data);
    return FourCCAt(*data_, place.data - 8) == place.id && next && NamesAChunk(next->id);
}

// Whether the chunk past the index at position number is empty, and the walk
// of the movie lists goes on right after its header.
bool AviFrameDecoder::EmptyPastIndex(int64_t number) {
    const std::optional<AviChunkPlace> place = PlaceOf(number - File().StreamInfo(stream_).start);
    return place && place->size == 0 && !EndsAstray(number);
}

// Whether chunk lies past the index, the last the walk of the movie lists
// finds, and neither a chunk header (whole or cut by the file's end) nor the
// file's end lies where its header says it ends, or the file's end cuts it at
// a chunk header (as where an empty chunk's size is damaged, what the file
// holds of it being other chunks): the size it states may be damaged, its
// data are not known, and it may have been as empty as a dropped frame's.
bool AviFrameDecoder::EndsAstray(int64_t chunk) {
    const int64_t n = chunk - File().StreamInfo(stream_).start;
    const auto indexed = int64_t(File().ChunkPlaces(stream_).size());
    if (n < indexed) return false;
    WalkPastIndex(size_t(n - indexed + 1));
    if (!pastIndex_.ended || n != indexed + int64_t(pastIndex_.places.size()) - 1) return false;
    if (pastIndex_.cutShortFrom > 0) return ChunkHeaderAt(*data_, pastIndex_.places.back().data).has_value();
    const std::optional<uint32_t> after = FourCCAt(*data_, pastIndex_.next);
    return !pastIndex_.endsWhole && after && !NamesAChunk(*after);
}

// What a lost chunk held, by the stream's headers (its own, which the decoder
// refused, FFmpeg's parser does not read either): the display times of the
// reference picture the decoder holds and of the pictures around. Pictures
// come in the order they show but for B-frames, each coded after the
// reference picture it shows before, and the decoder gives a reference
// picture when it takes the next one: where the chunk held a reference
// picture, the one held shows where the chunk brings it out; where it held a
// B-frame, that shows there and the one held later. Each way of telling
// speaks only where it cannot be wrong, and where two disagree (a chunk gone
// from the movie), or none speaks, what the chunk held is unknown:
// - the place the one held shows at by its display time, tied to places by
//   the last reference picture the decoder gave with a packet;
// - before the decoder gave one, the one held is the key picture decoding
//   started at: the chunk held a reference picture where that shows right
//   after the B-frames an open group shows ahead of it, read before; a B-frame
//   where it shows later than the chunk would bring it out, tied to places by
//   the first B-frame alone in its chunk soon after (which shows where its
//   chunk brings it out, or, packed after the B-frame its reference picture's
//   chunk carries, later, never earlier);
// - the next picture, a B-frame, shows before the one held after a B-frame,
//   after it after a reference picture.
// Without pictures held back nothing is a B-frame.
AviFrameDecoder::Refused AviFrameDecoder::RefusedPicture(int64_t chunk) {
    const int64_t heldBack = PicturesHeldBack(*now_.decoder);
    if (heldBack == 0) return Refused::Reference;
    const std::optional<int64_t> held = LatestTimeBefore(chunk);
    if (!held) return Refused::Unknown;
    const int64_t brought = chunk - heldBack;
    std::optional<Refused> told;
    const auto tell = [&told](Refused refused) { told = !told || *told == refused ? refused : Refused::Unknown; };
    if (const std::optional<PlacedTime>& anchor = now_.anchor) {
        const int64_t shows = anchor->at + Frames(*held - anchor->time);
        tell(shows == brought ? Refused::Reference : shows > brought ? Refused::BFrame : Refused::Unknown);
    } else {
        const ShownTimeOf* before = LatestBFrameBefore(chunk);
        if (before && Frames(*held - before->time) == 1) tell(Refused::Reference);
        const std::optional<PlacedTime> alone = BFrameSoonAfter(chunk);
        if (alone && alone->at + Frames(TimeAfter(*held, alone->time)) > brought) tell(Refused::BFrame);
    }
    if (const ShownTimeOf* next = NextShownAfter(); next && next->bidirectional)
        tell(TimeAfter(next->time, *held) < 0 ? Refused::BFrame : Refused::Reference);
    return told.value_or(Refused::Unknown);
}

// The B-frame alone in its chunk the decoding read last before chunk.
const AviFrameDecoder::ShownTimeOf* AviFrameDecoder::LatestBFrameBefore(int64_t chunk) const {
    const auto noted = std::find_if(now_.shownTimes.rbegin(), now_.shownTimes.rend(), [chunk](const ShownTimeOf& time) {
        return time.chunk < chunk && time.bidirectional;
    });
    return noted == now_.shownTimes.rend() ? nullptr : &*noted;
}

// The first B-frame alone in its chunk within half a second after the chunk
// now decoded, read ahead where it is not yet, with the place its chunk brings
// it out at; nothing where none is.
std::optional<AviFrameDecoder::PlacedTime> AviFrameDecoder::BFrameSoonAfter(int64_t chunk) {
    const int64_t soon = chunk + kParserTimesPerSecond / 2 / FrameTime();
    for (size_t n = 0;; ++n) {
        if (n == now_.readAhead.size()) {
            std::optional<Chunk> read = ReadNext();
            if (!read) return std::nullopt;
            now_.readAhead.push_back(std::move(*read));
        }
        const Chunk& next = now_.readAhead[n];
        if (next.number > soon) return std::nullopt;
        const ShownTimeOf* time = next.packet ? ShownTime(next.number) : nullptr;
        if (time && time->bidirectional) return PlacedTime{next.number - PicturesHeldBack(*now_.decoder), time->time};
    }
}

// The display time of the first picture after the chunk now decoded, read
// ahead where it is not yet, past chunks of no more than a placeholder;
// nothing where the chunk after those is lost or its headers give none.
const AviFrameDecoder::ShownTimeOf* AviFrameDecoder::NextShownAfter() {
    for (size_t n = 0;; ++n) {
        if (n == now_.readAhead.size()) {
            std::optional<Chunk> read = ReadNext();
            if (!read) return nullptr;
            now_.readAhead.push_back(std::move(*read));
        }
        const Chunk& next = now_.readAhead[n];
        if (!next.packet) return nullptr;
        if (next.packet->size > kMostPlaceholderBytes) return ShownTime(next.number);
    }
}

// Takes the pictures the decoder gives, each at the chunk whose packet brought
// it out (its best-effort timestamp), less the pictures the decoder holds back
// to put B-frames in the order they show; how many, and whether any is damaged.
AviFrameDecoder::Received AviFrameDecoder::Receive() {
    Received received;
    for (;;) {
        FramePointer& spare = memory_->spare;
        if (!spare) spare.reset(av_frame_alloc());
        if (!spare || avcodec_receive_frame(now_.decoder.get(), spare.get()) < 0) return received;
        ++received.pictures;
        received.damaged = received.damaged || IsDamagedPicture(*spare);
        const int64_t stamp = spare->best_effort_timestamp;
        const int64_t chunk = spare->reordered_opaque;
        const bool byPacket = stamp != AV_NOPTS_VALUE;
        Give(std::move(spare), byPacket ? stamp - PicturesHeldBack(*now_.decoder) : givenUpAt_, byPacket, chunk);
    }
}

// A picture from chunk, shown at at, or where the picture before it shows,
// whose place it takes: a decoder that learns from the pictures that it holds
// pictures back (its stream's headers damaged) gives the first of them at the
// place of the one before. Given up at the end of the data, where at is not
// known, it shows right after the picture before it, where one came since the
// decoding started. Otherwise the decoder may have passed over B-frames that
// lean on pictures before that start, which show before it: it shows where
// the chunk after the last would have brought it out. A key picture is whole
// unless the decoder marked it damaged; any other leans on the reference
// picture before it, and a B-frame also on the one after it, which marks the
// B-frames before it when it is not whole. A reference picture a packet
// brought out, read after the last dropped frame, ties its display time to
// its place.
void AviFrameDecoder::Give(FramePointer picture, int64_t at, bool byPacket, int64_t chunk) {
    const bool intra = picture->pict_type == AV_PICTURE_TYPE_I;
    const bool bidirectional = picture->pict_type == AV_PICTURE_TYPE_B;
    const bool whole = !IsDamagedPicture(*picture) && (intra || now_.referenceWhole);
    if (!bidirectional) {
        for (auto shown = now_.given.rbegin(); shown != now_.given.rend() && shown->bidirectional; ++shown) {
            shown->whole = shown->whole && whole;
            shown->bidirectional = false;
        }
        now_.referenceWhole = whole;
        const ShownTimeOf* own = ShownTime(chunk);
        if (byPacket && at >= now_.lastAt && own && !own->bidirectional && chunk > now_.lastDropped)
            now_.anchor = PlacedTime{at, own->time};
    }
    if (givenUpNowhere_) {
        if (now_.from != int64_t(File().StreamInfo(stream_).start) || now_.firstAt) return;
        // The movie's first picture: the first chunk of data after it holds a
        // reference picture, so it shows up to where the lost chunk would have
        // brought it out where none came between; else up to its own chunk.
        if (now_.lastWithData != chunk && now_.lastWithData != now_.lostChunk) at = chunk;
    }
    Place({std::move(picture), at, whole, bidirectional});
}

// Puts what shows at shown.at (where the picture before it shows, at the
// latest) after what was given.
void AviFrameDecoder::Place(Shown shown) {
    if (shown.at == AV_NOPTS_VALUE)
        shown.at = now_.lastAt != kBeforeAll ? now_.lastAt + 1 : now_.readTo + 1 - PicturesHeldBack(*now_.decoder);
    shown.at = std::max(shown.at, now_.lastAt);
    if (!shown.bidirectional) now_.settledTo = shown.at;
    if (!now_.firstAt) now_.firstAt = shown.at;
    now_.lastAt = shown.at;
    now_.given.push_back(std::move(shown));
    mostHeld_ = std::max(mostHeld_, now_.given.size());
}

// A refused B-frame: its own place is lost, where the chunk would have
// brought it out, and decoding goes on. One that an open group shows ahead of
// the key picture the decoding started at leans on the group before, which
// the decoder has not read: it passes over those, giving nothing.
void AviFrameDecoder::LoseOwnPlace(int64_t chunk) {
    if (ReadRightAfterTheKey(chunk)) return;
    Place({nullptr, chunk - PicturesHeldBack(*now_.decoder), false, true});
}

// Data lost at chunk: nothing from it on can be had up to the next key
// picture, which a decoding of its own gives, so the decoding reads no more.
// A file without an index names no key frame to start that decoding at: a
// decoder of its own goes on reading there, and nothing it gives before a
// whole key picture is whole.
// What the decoder holds back shows where chunk would have brought it out
// where heldShows (chunk held a reference picture, as the stream's headers
// tell); otherwise its place is not known, and it is not had, but for the
// movie's first picture (Give).
// The B-frames before it that lean on it are had where it is whole.
void AviFrameDecoder::Lose(int64_t chunk, bool heldShows) {
    now_.lostChunk = chunk;
    const int64_t at = chunk - PicturesHeldBack(*now_.decoder);
    givenUpNowhere_ = !heldShows;
    GiveUpHeld(at);
    givenUpNowhere_ = false;
    now_.lastAt = now_.settledTo = std::max(at, now_.lastAt + 1);
    if (!now_.firstAt) now_.firstAt = now_.lastAt;
    now_.given.push_back({nullptr, now_.lastAt, false, false});
    now_.referenceWhole = false;
    now_.ended = true;
}

// The stream gives nothing more: what the decoder holds shows after the last,
// and the last picture to the stream's end, where its header counts more
// frames than its chunks. Where its data end early, before its last chunk,
// the chunks that would have brought out a picture held back are not there to
// tell where it shows (B-frames lost at the end, dropped frames that come
// before it): it is data lost, and so is every place after the last picture
// given, which a B-frame cut off there would have filled.
void AviFrameDecoder::EndReading() {
    const AviStreamInfo& info = File().StreamInfo(stream_);
    const int64_t heldBack = now_.decoder ? PicturesHeldBack(*now_.decoder) : 0;
    if (heldBack == 0 || !DataEndEarly() || now_.readTo + 1 >= int64_t(info.start) + int64_t(info.length)) {
        GiveUpHeld(AV_NOPTS_VALUE);
    } else {
        // The chunk that would have brought out a picture right after the last given.
        Lose(now_.lastAt != kBeforeAll ? now_.lastAt + 1 + heldBack : now_.readTo + 1, false);
    }
    now_.ended = true;
}

// The decoder gives up the pictures it holds back, shown at at (none: each
// right after the one before).
void AviFrameDecoder::GiveUpHeld(int64_t at) {
    givenUpAt_ = at;
    if (avcodec_send_packet(now_.decoder.get(), nullptr) >= 0) Receive();
    givenUpAt_ = AV_NOPTS_VALUE;
}

// Takes what shows at or before position, in turn: the last whole picture,
// or none where a picture that is not whole, or a loss, came after it. Before
// position is settled, a B-frame stops it, whose reference picture after it
// may still come damaged.
void AviFrameDecoder::Take(int64_t position, bool settled) {
    std::deque<Shown>& given = now_.given;
    while (!given.empty() && given.front().at <= position && (settled || !given.front().bidirectional)) {
        Shown& shown = given.front();
        now_.tookAny = true;
        if (shown.whole) {
            Keep(std::move(shown.picture));
            now_.lackFrom = -1;
        } else if (now_.current || now_.lackFrom < 0) {
            Keep(nullptr);
            now_.lackFrom = shown.at;
            now_.lackSinceSeek = false;
        }
        given.pop_front();
    }
}

// picture in the place of the one kept, whose frame the decoder fills next
// where it has none.
void AviFrameDecoder::Keep(FramePointer picture) {
    if (now_.current && !memory_->spare) {
        av_frame_unref(now_.current.get());
        memory_->spare = std::move(now_.current);
    }
    now_.current = std::move(picture);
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
