#pragma once
// Looking into media files that the program and its tools wrote: the streams
// as ffprobe reports them, the colours of the decoded video frames, the packets
// of a stream and the highlight (XSUB) packets decoded with libavcodec.

#include <climits>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <vector>

// ffprobe's streams of a file with the given stream entries ("codec_type,nb_frames"),
// with packet counts (nb_read_packets) when countPackets is set; an empty array
// when ffprobe is not installed or cannot read the file.
QJsonArray FfprobeStreams(const QString& path, const QString& entries, bool countPackets = false);

// The colour at the centre of every decoded frame of the first video stream, in order.
QList<QRgb> FrameColours(const QString& path);

// Every frame of the first video stream as FFmpeg's decoder gives it when the
// file is read from its start without seeking, in the order the frames show,
// as a 32-bit picture at the stream's size, with its timestamp (for an AVI the
// position of the chunk that brought it out of the decoder, one past its own
// with B-frames); the first `most` of them.
struct DecodedFrame {
    int64_t timestamp = 0;
    QImage picture;
};
std::vector<DecodedFrame> DecodedFrames(const QString& path, int most = INT_MAX);

// The picture at every position of the first video stream of an AVI (one a
// chunk) as FFmpeg's decoder gives them, decoding the file from its start: each
// from the chunk that brought it out (its packet's decoding timestamp) less the
// pictures the decoder holds back to order its B-frames, or, given up at the
// end, right after the picture before it, up to the next; before the first,
// that picture where it is a key picture, none otherwise.
std::vector<QImage> PicturesByPosition(const QString& path);

struct OddChunkMovie;
// Makes the movie at path and gives what is to show at each of its positions:
// FFmpeg's pictures (PicturesByPosition) of the movie made without its damage,
// none where it cannot be had. Empty when it cannot be made.
std::vector<QImage> MakeOddChunkMovie(const QString& path, const OddChunkMovie& movie);

// The key frames of an AVI's first stream as its index marks them, in order.
std::vector<int> KeyFramesOf(const QString& path);

// The peak signal-to-noise ratio of b against a in decibels over their colour
// channels; 99 for equal pictures, 0 for pictures of other sizes.
double Psnr(const QImage& a, const QImage& b);

// Whether two colours differ by at most tolerance in each channel (lossy video).
bool NearColour(QRgb a, QRgb b, int tolerance = 16);

// The packets of one stream of a file, in file order, as FFmpeg reads them.
std::vector<QByteArray> StreamPackets(const QString& path, int stream);

// A decoded highlight: its rectangle, pixel indices and its palette (0xAARRGGBB).
struct DecodedHighlight {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
    int64_t startMs = 0;
};
std::optional<DecodedHighlight> DecodeHighlight(const QByteArray& packet);

// The stream headers of an AVI as players read them, one text per stream:
// "auds length 125 scale 4 rate 125 sample size 0".
QStringList AviStreamHeaders(const QString& path);

// The first audio stream of a file decoded with libavcodec: where its last
// frame ends by its timestamps, and how long its decoded samples last.
struct DecodedAudio {
    double endSeconds = 0;
    double sampleSeconds = 0;
};
DecodedAudio DecodeAudio(const QString& path);

// A plain stream copy by the FFmpeg command line: ffmpeg -i source, each
// "-map" of maps ("0:v:0", "0:a:0"), -c copy output. False when it fails.
bool FfmpegStreamCopy(const QString& source, const QStringList& maps, const QString& output);

// ffprobe's error output for a file (empty when it reads the file cleanly) and its packet count of stream 0.
struct ProbeResult {
    int exitCode = -1;
    QString errors;
    int videoPackets = -1;
};
ProbeResult Probe(const QString& path);
