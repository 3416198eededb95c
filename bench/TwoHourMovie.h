#pragma once
// A two-hour OpenDML movie for the benchmarks: 25 fps DIVX video and AC-3 audio
// over two RIFFs, whose indexes describe two hours while most chunks point at
// one of a few tiny payloads (a key frame, dropped frames, one audio frame).

#include "../tests/support/OpenDmlWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

constexpr int kSeconds = 2 * 60 * 60;
constexpr int kFramesPerSecond = 25;
constexpr int kKeyInterval = 250;
constexpr int kSampleRate = 48000;
constexpr int kSamplesPerAudioFrame = 1536;
constexpr int kAudioFrameBytes = 768;  // 192 kbit/s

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

// Key frames of keyFrameBytes bytes or more, each its own payload, make a file of
// about that size times the 720 key frames; 0 shares one small key frame.
inline QByteArray TwoHourMovie(qsizetype keyFrameBytes) {
    OdmlStream video = OdmlVideoStream("DIVX", 720, 576, 1, kFramesPerSecond, kSeconds * kFramesPerSecond);
    video.name = "Video - en-US;MO";
    video.chunkId = "00dc";
    OdmlStream audio;
    audio.type = "auds";
    audio.scale = kSamplesPerAudioFrame;
    audio.rate = kSampleRate;
    audio.length = kSeconds * kSampleRate / kSamplesPerAudioFrame;
    audio.format = WaveFormatEx(0x2000, 2, kSampleRate, kAudioFrameBytes * kSampleRate / kSamplesPerAudioFrame, 1);
    audio.name = "Audio - en-US";
    audio.chunkId = "01wb";

    std::vector<QByteArray> payloads = {
        Encoded({"-f", "lavfi", "-i", "color=c=black:s=720x576:r=25", "-frames:v", "1", "-c:v", "mpeg4", "-vtag",
                 "DIVX", "-f", "m4v"}),
        QByteArray(),  // a dropped frame
        Encoded({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.1", "-c:a", "ac3", "-b:a", "192k", "-f",
                 "ac3"})
            .left(kAudioFrameBytes),
    };
    std::vector<OdmlChunk> chunks;
    uint32_t audioFrames = 0;
    for (uint32_t frame = 0; frame < video.length; ++frame) {
        const bool key = frame % kKeyInterval == 0;
        int payload = key ? 0 : 1;
        if (key && keyFrameBytes > 0) {
            payload = int(payloads.size());
            payloads.push_back(payloads[0] + QByteArray(keyFrameBytes, char(frame / kKeyInterval)));
        }
        chunks.push_back({0, payload, key});
        for (; uint64_t(audioFrames) * kSamplesPerAudioFrame * kFramesPerSecond <= uint64_t(frame) * kSampleRate &&
               audioFrames < audio.length;
             ++audioFrames)
            chunks.push_back({1, 2, true});
    }
    return OpenDmlWriter::Write({video, audio}, payloads, chunks, 1000000 / kFramesPerSecond, 2);
}
