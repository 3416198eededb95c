#include "StreamCopy.h"

#include "AviRegion.h"
#include "HighlightStream.h"
#include "platform/avifile.h"
#include "platform/ffmpeg.h"
#include "platform/impossiblerates.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/progresswriter.h"

#include <cstring>
#include <map>
#include <memory>
#include <QFile>
#include <vector>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

namespace {

// The stream name that makes our own reader list the highlights as a subtitle.
constexpr char kHighlightStreamName[] = "SUBTITLE Menu";

// One AVI file, read both by our own reader (stream kinds and names, as the
// program sees them) and by FFmpeg (packets).
class MediaInput {
public:
    static std::unique_ptr<MediaInput> Open(const QString& path, QStringList& reasons) {
        if (!QFile::exists(path)) {
            reasons << QStringLiteral("missing input: %1").arg(path);
            return nullptr;
        }
        // A movie cut short, or whose index names chunks it does not hold, is
        // refused rather than copied in part.
        auto input = std::unique_ptr<MediaInput>(new MediaInput(path));
        input->avi_ = OpenAviInput(path, reasons);
        if (!input->avi_) return nullptr;
        AVFormatContext* context = nullptr;
        const int opened = avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr);
        if (opened < 0) {
            reasons << QStringLiteral("unreadable stream: %1: %2").arg(path, FfmpegError(opened));
            return nullptr;
        }
        input->context_.reset(context);
        // The frame size of MP3 comes from its first frames; the audio headers rest on it.
        const int probed = avformat_find_stream_info(context, nullptr);
        if (probed < 0) {
            reasons << QStringLiteral("unreadable stream: %1: %2").arg(path, FfmpegError(probed));
            return nullptr;
        }
        return input;
    }

    const QString& Path() const { return path_; }
    AVFormatContext& Context() const { return *context_; }

    // FFmpeg's index of the n-th (from 1) stream of a kind, or -1.
    int NthStream(AviStreamKind kind, int n) const {
        for (int i = 0; i < int(context_->nb_streams); ++i) {
            const AviStreamInfo* stream = avi_->StreamOfFfmpegIndex(i);
            if (stream && StreamKindOf(*stream) == kind && --n == 0) return i;
        }
        return -1;
    }

    // The stream header of FFmpeg's stream of that index, as the file holds it.
    const AviStreamInfo& Header(int ffmpegIndex) const { return *avi_->StreamOfFfmpegIndex(ffmpegIndex); }

    void Select(int ffmpegIndex, int outputIndex) { selected_[ffmpegIndex] = outputIndex; }

    // The next packet of a selected stream, read ahead; nullptr at the end.
    AVPacket* Pending(QStringList& reasons) {
        while (!pending_ && !done_) {
            PacketPointer packet(av_packet_alloc());
            const int read = packet ? av_read_frame(context_.get(), packet.get()) : AVERROR(ENOMEM);
            if (read < 0) {
                done_ = true;
                if (read != AVERROR_EOF)
                    reasons << QStringLiteral("unreadable stream: %1: %2").arg(path_, FfmpegError(read));
                break;
            }
            if (selected_.count(packet->stream_index)) pending_ = std::move(packet);
        }
        return pending_.get();
    }
    AVRational TimeBase(const AVPacket& packet) const { return context_->streams[packet.stream_index]->time_base; }
    int OutputIndex(const AVPacket& packet) const { return selected_.at(packet.stream_index); }
    PacketPointer Take() { return std::move(pending_); }

private:
    explicit MediaInput(QString path) : path_(std::move(path)) {}

    QString path_;
    std::unique_ptr<AviFile> avi_;
    InputContext context_;
    std::map<int, int> selected_;  // FFmpeg's stream index to the output's
    PacketPointer pending_;
    bool done_ = false;
};

int64_t PacketTime(const AVPacket& packet) {
    if (packet.dts != AV_NOPTS_VALUE) return packet.dts;
    return packet.pts != AV_NOPTS_VALUE ? packet.pts : 0;
}

// The output AVI, written under its temporary name.
class AviOutput {
public:
    bool Open(const OutputFile& output, QStringList& reasons) {
        path_ = output.TemporaryPath();
        name_ = output.Path();
        AVFormatContext* context = nullptr;
        const int made = avformat_alloc_output_context2(&context, nullptr, "avi", path_.toUtf8().constData());
        if (made < 0) return Fail(reasons, made);
        context_.reset(context);
        return true;
    }

    int AddStream(const AVCodecParameters* parameters, AVRational timeBase, const AVDictionary* metadata) {
        AVStream* stream = avformat_new_stream(context_.get(), nullptr);
        if (!stream || !parameters || avcodec_parameters_copy(stream->codecpar, parameters) < 0) return -1;
        stream->time_base = timeBase;
        av_dict_copy(&stream->metadata, metadata, 0);
        return stream->index;
    }

    bool Start(QStringList& reasons) {
        int result = avio_open(&context_->pb, path_.toUtf8().constData(), AVIO_FLAG_WRITE);
        if (result >= 0) result = avformat_write_header(context_.get(), nullptr);
        return result >= 0 || Fail(reasons, result);
    }

    // Writes a packet whose times count in from.
    bool Write(PacketPointer packet, int outputIndex, AVRational from, QStringList& reasons) {
        packet->stream_index = outputIndex;
        packet->pos = -1;
        av_packet_rescale_ts(packet.get(), from, context_->streams[outputIndex]->time_base);
        const int result = av_interleaved_write_frame(context_.get(), packet.get());
        return result >= 0 || Fail(reasons, result);
    }

    bool Finish(QStringList& reasons) {
        const int result = av_write_trailer(context_.get());
        return result >= 0 || Fail(reasons, result);
    }

private:
    bool Fail(QStringList& reasons, int code) const {
        reasons << QStringLiteral("cannot write output: %1: %2").arg(name_, FfmpegError(code));
        return false;
    }

    QString path_;  // the temporary name written
    QString name_;  // the output's own, for messages
    OutputContext context_;
};

// A stream's parameters as the output declares them. MP3 and AC-3 frames vary in
// size or come in blocks of any byte count in the source; the AVI muxer takes the
// block size as a fixed sample size, so these are written as variable-rate audio
// (sample size 0, one chunk a frame, length in frames), as a plain stream copy
// by the FFmpeg command line writes them. PCM keeps its fixed sample size.
CodecParameters StreamParameters(const AVCodecParameters& source) {
    CodecParameters parameters(avcodec_parameters_alloc());
    if (!parameters || avcodec_parameters_copy(parameters.get(), &source) < 0) return nullptr;
    if (parameters->codec_id == AV_CODEC_ID_MP3 || parameters->codec_id == AV_CODEC_ID_AC3) parameters->block_align = 0;
    return parameters;
}

// Adds the n-th stream of a kind of an input to the output.
bool SelectStream(MediaInput& input, AviStreamKind kind, int n, AviOutput& output, QStringList& reasons) {
    const int index = input.NthStream(kind, n);
    if (index < 0) {
        reasons << QStringLiteral("unreadable stream: %1 has no %2 stream #%3")
                       .arg(input.Path(), StreamKindWord(kind))
                       .arg(n);
        return false;
    }
    // FFmpeg would copy another rate than the file declares, or fail to write it.
    if (const std::optional<QString> rate = ImpossibleRateOfStream(input.Header(index), n)) {
        reasons << QStringLiteral("unreadable stream: %1: %2").arg(input.Path(), *rate);
        return false;
    }
    const AVStream& stream = *input.Context().streams[index];
    const int outputIndex =
        output.AddStream(StreamParameters(*stream.codecpar).get(), stream.time_base, stream.metadata);
    if (outputIndex < 0) {
        reasons << QStringLiteral("cannot write output: stream of %1").arg(input.Path());
        return false;
    }
    input.Select(index, outputIndex);
    return true;
}

class Inputs {
public:
    // The first call into FFmpeg of a run, which loads its libraries: the final
    // file and --info read only our own structures and never get here.
    Inputs(QString currentFolder, QStringList& reasons) : currentFolder_(std::move(currentFolder)), reasons_(reasons) {
        // FFmpeg's warnings are no reasons of ours (it warns of the 0/0 rate it writes for XSUB itself).
        av_log_set_level(AV_LOG_ERROR);
    }

    // The input of a path as given, opened once however often it is named.
    MediaInput* Get(const QString& given) {
        const QString path = ResolvePath(currentFolder_, given);
        for (const auto& input : inputs_)
            if (input->Path() == path) return input.get();
        std::unique_ptr<MediaInput> input = MediaInput::Open(path, reasons_);
        if (!input) return nullptr;
        inputs_.push_back(std::move(input));
        return inputs_.back().get();
    }

    std::vector<std::unique_ptr<MediaInput>>& All() { return inputs_; }

private:
    QString currentFolder_;
    QStringList& reasons_;
    std::vector<std::unique_ptr<MediaInput>> inputs_;
};

struct HighlightSource {
    const HighlightStream* stream = nullptr;
    int outputIndex = -1;
    size_t next = 0;
};

// Writes the packets of every input and of the highlights in time order.
bool Interleave(Inputs& inputs, HighlightSource highlights, AviOutput& output, Progress& progress,
                QStringList& reasons) {
    constexpr AVRational kMilliseconds{1, 1000};
    const qsizetype reasonsBefore = reasons.size();
    long long written = 0;
    for (;;) {
        MediaInput* earliest = nullptr;
        for (const auto& input : inputs.All()) {
            const AVPacket* packet = input->Pending(reasons);
            if (!packet) continue;
            const AVPacket* best = earliest ? earliest->Pending(reasons) : nullptr;
            if (!best || av_compare_ts(PacketTime(*packet), input->TimeBase(*packet), PacketTime(*best),
                                       earliest->TimeBase(*best)) < 0)
                earliest = input.get();
        }
        if (reasons.size() > reasonsBefore) return false;
        const bool highlightLeft = highlights.stream && highlights.next < highlights.stream->packets.size();
        if (highlightLeft) {
            const HighlightPacket& next = highlights.stream->packets[highlights.next];
            const AVPacket* best = earliest ? earliest->Pending(reasons) : nullptr;
            if (!best ||
                av_compare_ts(next.startMs, kMilliseconds, PacketTime(*best), earliest->TimeBase(*best)) <= 0) {
                PacketPointer packet(av_packet_alloc());
                if (!packet || av_new_packet(packet.get(), int(next.data.size())) < 0) return false;
                std::memcpy(packet->data, next.data.constData(), size_t(next.data.size()));
                packet->pts = packet->dts = next.startMs;
                packet->duration = next.durationMs;
                packet->flags = AV_PKT_FLAG_KEY;
                ++highlights.next;
                if (!output.Write(std::move(packet), highlights.outputIndex, kMilliseconds, reasons)) return false;
                continue;
            }
        }
        if (!earliest) return true;
        PacketPointer packet = earliest->Take();
        const AVRational timeBase = earliest->TimeBase(*packet);
        const int outputIndex = earliest->OutputIndex(*packet);
        if (!output.Write(std::move(packet), outputIndex, timeBase, reasons)) return false;
        if (++written % 1000 == 0) progress.Report({{"step", "copy"}, {"packets", QString::number(written)}});
    }
}

bool Finish(Inputs& inputs, HighlightSource highlights, AviOutput& output, Progress& progress, QStringList& reasons) {
    return output.Start(reasons) && Interleave(inputs, highlights, output, progress, reasons) && output.Finish(reasons);
}

}  // namespace

bool CopyStreams(const MuxCommand& command, const QString& currentFolder, const OutputFile& outputFile,
                 Progress& progress, QStringList& reasons) {
    Inputs inputs(currentFolder, reasons);
    AviOutput output;
    MediaInput* video = inputs.Get(command.video);
    if (!video || !output.Open(outputFile, reasons)) return false;
    bool selected = SelectStream(*video, AviStreamKind::Video, 1, output, reasons);
    for (const NumberedStream& audio : command.audio) {
        MediaInput* input = inputs.Get(audio.file);
        selected = input && SelectStream(*input, AviStreamKind::Audio, audio.number, output, reasons) && selected;
    }
    for (const NumberedStream& subtitle : command.subtitles) {
        MediaInput* input = inputs.Get(subtitle.file);
        selected = input && SelectStream(*input, AviStreamKind::Subtitle, subtitle.number, output, reasons) && selected;
    }
    return selected && Finish(inputs, {}, output, progress, reasons);
}

bool CopyStreamsWithHighlights(const MuxCommand& command, const QString& currentFolder, const OutputFile& outputFile,
                               Progress& progress, QStringList& reasons) {
    Inputs inputs(currentFolder, reasons);
    AviOutput output;
    MediaInput* video = inputs.Get(command.video);
    MediaInput* audio = command.audioFile.isEmpty() ? nullptr : inputs.Get(command.audioFile);
    if (!video || (!command.audioFile.isEmpty() && !audio) || !output.Open(outputFile, reasons)) return false;
    if (!SelectStream(*video, AviStreamKind::Video, 1, output, reasons)) return false;
    if (audio && !SelectStream(*audio, AviStreamKind::Audio, 1, output, reasons)) return false;
    const AVCodecParameters& frame = *video->Context().streams[video->NthStream(AviStreamKind::Video, 1)]->codecpar;
    const QString linker = ResolvePath(currentFolder, command.linker);
    const std::optional<HighlightStream> highlights = MakeHighlightStream(linker, frame.width, frame.height, reasons);
    if (!highlights) return false;
    highlights->parameters->width = frame.width;
    highlights->parameters->height = frame.height;
    AVDictionary* metadata = nullptr;
    av_dict_set(&metadata, "title", kHighlightStreamName, 0);
    const int outputIndex = output.AddStream(highlights->parameters.get(), {1, 1000}, metadata);
    av_dict_free(&metadata);
    if (outputIndex < 0) {
        reasons << QStringLiteral("cannot write output: the highlight stream");
        return false;
    }
    return Finish(inputs, {&*highlights, outputIndex, 0}, output, progress, reasons);
}
