#pragma once
// Movies for the benchmarks: 25 fps DIVX video with a key frame every 10 s and
// 192 kbit/s audio at 48 kHz over two RIFFs, interleaved frame by frame. The
// sparse two-hour movie's indexes describe two hours while most chunks point at
// one of a few tiny payloads; a real-shaped movie holds every chunk its indexes
// name, each with its own bytes, as a user's title does.

#include "../tests/support/OpenDmlWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

constexpr int kSeconds = 2 * 60 * 60;
constexpr int kFramesPerSecond = 25;
constexpr int kKeyInterval = 250;
constexpr int kSampleRate = 48000;

// How a movie's audio is coded: 192 kbit/s, one frame a chunk, declared as FFmpeg's AVI
// muxer declares it (its block size: the largest AC-3 frame, the samples of an MP3 frame).
struct AudioCoding {
    uint16_t formatTag;
    int samplesPerFrame;
    int frameBytes;
    uint16_t blockAlign;
    QStringList encoding;  // ffmpeg's options for one raw frame of it
};
inline const AudioCoding kAc3Audio{0x2000, 1536, 768, 3840, {"-c:a", "ac3", "-b:a", "192k", "-f", "ac3"}};
inline const AudioCoding kMp3Audio{
    0x0055,
    1152,
    576,
    1152,
    {"-c:a", "libmp3lame", "-b:a", "192k", "-write_xing", "0", "-id3v2_version", "0", "-f", "mp3"}};

// Output of an ffmpeg command line, or a stand-in when ffmpeg is not installed.
inline QByteArray Encoded(const QStringList& arguments) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    QByteArray output;
    if (!ffmpeg.isEmpty()) {
        QProcess process;
        process.start(ffmpeg, QStringList{"-v", "error"} + arguments + QStringList{"-"});
        process.waitForFinished(60000);
        output = process.readAllStandardOutput();
    }
    return output.isEmpty() ? QByteArray(16, '\0') : output;
}

// A black key frame and the frame after it, which repeats it.
inline std::pair<QByteArray, QByteArray> BlackFrames() {
    const QByteArray both = Encoded({"-f", "lavfi", "-i", "color=c=black:s=720x576:r=25", "-frames:v", "2", "-c:v",
                                     "mpeg4", "-vtag", "DIVX", "-g", "250", "-f", "m4v"});
    const qsizetype second = both.indexOf(QByteArray("\0\0\1\xB6", 4), both.indexOf(QByteArray("\0\0\1\xB6", 4)) + 4);
    if (second < 0) return {both, QByteArray()};
    return {both.left(second), both.mid(second)};
}

inline QByteArray SilentAudioFrame(const AudioCoding& audio) {
    return Encoded(QStringList{"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.1"} + audio.encoding)
        .left(audio.frameBytes);
}

// The movie's video and audio streams.
inline std::vector<OdmlStream> MovieStreams(int seconds, const AudioCoding& coding) {
    OdmlStream video = OdmlVideoStream("DIVX", 720, 576, 1, kFramesPerSecond, uint32_t(seconds * kFramesPerSecond));
    video.name = "Video - en-US;MO";
    video.chunkId = "00dc";
    OdmlStream audio;
    audio.type = "auds";
    audio.scale = uint32_t(coding.samplesPerFrame);
    audio.rate = kSampleRate;
    audio.length = uint32_t(uint64_t(seconds) * kSampleRate / uint64_t(coding.samplesPerFrame));
    audio.format = WaveFormatEx(coding.formatTag, 2, kSampleRate,
                                uint32_t(coding.frameBytes * kSampleRate / coding.samplesPerFrame), coding.blockAlign);
    audio.name = "Audio - en-US";
    audio.chunkId = "01wb";
    return {video, audio};
}

// The chunks of the streams in file order, each frame's audio after it; payload(frame, key) or
// payload(audio frame) gives each its payload.
template <typename VideoPayload, typename AudioPayload>
std::vector<OdmlChunk> MovieChunks(const std::vector<OdmlStream>& streams, VideoPayload videoPayload,
                                   AudioPayload audioPayload) {
    const OdmlStream& audio = streams[1];
    std::vector<OdmlChunk> chunks;
    uint32_t audioFrames = 0;
    for (uint32_t frame = 0; frame < streams[0].length; ++frame) {
        const bool key = frame % kKeyInterval == 0;
        chunks.push_back({0, videoPayload(frame, key), key});
        for (; uint64_t(audioFrames) * audio.scale * kFramesPerSecond <= uint64_t(frame) * kSampleRate &&
               audioFrames < audio.length;
             ++audioFrames)
            chunks.push_back({1, audioPayload(audioFrames), true});
    }
    return chunks;
}

// Two hours of AC-3 audio and video whose key frames share one payload, the other frames dropped.
inline QByteArray TwoHourMovie() {
    const std::vector<OdmlStream> streams = MovieStreams(kSeconds, kAc3Audio);
    const std::vector<QByteArray> payloads = {BlackFrames().first, QByteArray(), SilentAudioFrame(kAc3Audio)};
    const std::vector<OdmlChunk> chunks = MovieChunks(
        streams, [](uint32_t, bool key) { return key ? 0 : 1; }, [](uint32_t) { return 2; });
    return OpenDmlWriter::Write(streams, payloads, chunks, 1000000 / kFramesPerSecond, 2);
}

// seconds of a movie whose every chunk has its own bytes: key frames of 12,000 bytes, the other
// frames as encoded (246 bytes), audio frames of their coding's size. Two hours with AC-3 audio
// hold 180,000 video and 225,000 audio chunks, about 235 MB.
inline QByteArray RealShapedMovie(int seconds, const AudioCoding& coding) {
    const std::vector<OdmlStream> streams = MovieStreams(seconds, coding);
    const std::pair<QByteArray, QByteArray> frames = BlackFrames();
    const QByteArray keyFrame = frames.first.leftJustified(12000, '\0');
    const QByteArray& nextFrame = frames.second;
    const QByteArray audioFrame = SilentAudioFrame(coding);
    std::vector<QByteArray> payloads;  // shared bytes, but a payload of each chunk's own
    const auto add = [&](const QByteArray& bytes) {
        payloads.push_back(bytes);
        return int(payloads.size() - 1);
    };
    const std::vector<OdmlChunk> chunks = MovieChunks(
        streams, [&](uint32_t, bool isKey) { return add(isKey ? keyFrame : nextFrame); },
        [&](uint32_t) { return add(audioFrame); });
    return OpenDmlWriter::Write(streams, payloads, chunks, 1000000 / kFramesPerSecond, 2);
}
