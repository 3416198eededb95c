#pragma once
// Tiny media files made at test time with the FFmpeg libraries: MPEG-4
// video tagged "DIVX", AC-3 audio and DivX (XSUB) subtitle streams, each with
// its stream name. Only one key frame and one following frame are encoded;
// longer movies repeat their packets, so even minutes of movie take a moment.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QImage;

// The codec of the audio streams, and how MakeOpenDmlFixture declares them in
// the stream header: one frame a block (scale = samples a frame, rate = the
// sample rate, sample size 0, one chunk a frame; a block size of 1152 for MP3,
// as older movies have it) or constant bytes a second (scale 1, rate = bytes a
// second, sample size 1, chunks of a fixed byte count that cut through the
// frames). PCM is always fixed-size (sample size = block size). MakeAviFixture
// writes them as FFmpeg's AVI muxer does.
enum class AudioCodec { Ac3, Mp3, Pcm };
enum class AudioHeader { Frames, Bytes };

struct MediaFixture {
    int width = 64;
    int height = 48;
    int rateNumerator = 25;  // frames per second as a fraction: 25/1, 30000/1001, 24000/1001
    int rateDenominator = 1;
    int frames = 10;
    int keyInterval = 5;  // a key frame every keyInterval frames from frame 0
    bool video = true;    // false: the file has no video stream
    QString videoName = "Video";
    QStringList audioNames = {"Audio"};  // one audio stream each, lasting as long as the video
    AudioCodec audioCodec = AudioCodec::Ac3;
    AudioHeader audioHeader = AudioHeader::Frames;
    QStringList subtitleNames;  // one XSUB stream each, with one subtitle
    // The subtitle streams written first, before the video: a DivX subtitle is
    // then the file's first video-typed stream.
    bool subtitlesFirst = false;
    // Every frame encoded, each showing its own number as bars that FrameNumberOf
    // reads back; the frames listed in droppedFrames are written as empty chunks.
    bool numberedFrames = false;
    std::vector<int> droppedFrames;
    bool redBar = false;  // numbered frames: their bottom quarter pure red (FrameNumberOf reads above it)
    // Numbered frames: the bars grained with a pattern of their own in each
    // frame (too faint to change the number read), so that every picture codes
    // bytes all over, as those of real movies do, none as short as the few
    // bytes writers put in the chunk of a dropped frame.
    bool grained = false;
    // Numbered frames: up to bFrames B-frames between the frames they lean on,
    // stored in decoding order as MPEG-4 encoders write them, each reference
    // frame's chunk before those of the B-frames shown ahead of it. A key frame
    // forced where the encoder was about to make B-frames takes them after it
    // in decoding order (an open group of pictures).
    int bFrames = 0;
    // The same B-frames stored packed, as DivX 5 writes them: each reference
    // frame shares its chunk with the first B-frame shown before it, and a
    // not-coded frame holds the reference frame's own place, so that every chunk
    // comes in its frame's place; the stream says so in its user data.
    bool packedBFrames = false;
    // Packed B-frames with the not-coded frame right after the reference
    // frame's chunk, before the B-frames that come alone: [P+B1] [N] [B2].
    bool packedNotCodedFirst = false;
    // Numbered frames with B-frames: each group of pictures closed, a key frame
    // forced between B-frames taking none after it.
    bool closedGroups = false;
    // Numbered frames: the last frame a key frame, stored in the last chunk
    // (the frame before it a reference frame, so no B-frame comes after it).
    bool lastChunkKey = false;
    // Numbered frames: an empty chunk after the first, as encoders that keep
    // one chunk a frame time write the delay of their B-frames; every later
    // chunk comes one place on, as ffmpeg writes B-frames with 22,050 Hz sound.
    bool emptyChunkAfterFirst = false;
    // Numbered frames: the bars a number is drawn with, the highest bit on the
    // left; 8 reads numbers below 256, more suit longer movies.
    int numberBars = 8;
    // Every video chunk's bytes zeroed: the headers and the index stay sound, no frame decodes.
    bool damagedVideo = false;
};

// A valid not-coded picture of the fixture's video (a P-frame whose VOP says
// nothing was coded: the decoder gives no picture for it), at the time of the
// frame shown at number, which is to be the reference frame before it in
// decoding order, so that no whole second lies between.
QByteArray NotCodedPicture(const MediaFixture& fixture, int64_t number);

// The coding type of an MPEG-4 picture's data by its first VOP header: 0 I,
// 1 P, 2 B; -1 without one.
int VopCodingType(const QByteArray& data);

// The number a numbered frame of bars bars shows (the highest bit on the
// left, white for 1), read from a picture of it at any size.
int FrameNumberOf(const QImage& picture, int bars = 8);

// Whether thumbnail is frame scaled without smoothing: each of its pixels, to
// within tolerance in every colour, the pixel of frame nearest its centre
// (either one where two are as near).
bool IsNearestSampled(const QImage& thumbnail, const QImage& frame, int tolerance);

// Writes the streams (video, then audio, then subtitles, or with subtitlesFirst
// subtitles, video, audio) with FFmpeg's AVI muxer. False on failure.
bool MakeAviFixture(const QString& path, const MediaFixture& fixture);

// Writes the same streams as an OpenDML file of riffs RIFF parts. False on failure.
bool MakeOpenDmlFixture(const QString& path, const MediaFixture& fixture, int riffs);

// A movie of numbered frames made by the ffmpeg program, as users make theirs:
// its MPEG-4 encoder in AVI (tagged "DIVX", groups of pictures open as it makes
// them), 25 frames a second, a key frame every keyInterval frames and up to
// bFrames B-frames between the others; with soundRate, MP3 sound of that
// sample rate. The bottom quarter of every frame is pure red, as with
// MediaFixture's redBar. With B-frames and 22,050 Hz sound the muxer starts
// the video a frame time late: the chunk after the first key frame is empty.
// With moving, the frames are ffmpeg's moving test pattern (testsrc2) instead,
// which P-frames code as changes all over the picture. With closedGroups, each
// group of pictures is closed: no B-frame after a key frame shows before it.
struct FfmpegMovie {
    int width = 144;
    int height = 48;
    int frames = 50;
    int keyInterval = 50;
    int bFrames = 2;
    int numberBars = 8;  // as MediaFixture's
    int soundRate = 0;   // 0: no sound
    bool moving = false;
    bool closedGroups = false;
    bool interlaced = false;  // coded as fields: interlaced DCT and motion
    // The video codec: "mpeg4" (tagged "DIVX", with the groups and B-frames
    // above), or an intra-only one, "mjpeg" or "png", every frame a key frame.
    QString codec = "mpeg4";
    // Of every ten frames the last droppedOfTen are dropped before encoding,
    // the others keeping their times: the display times jump, and the muxer
    // fills the places of the dropped frames with empty chunks.
    int droppedOfTen = 0;
};
bool MakeFfmpegMovie(const QString& path, const FfmpegMovie& movie);

// Writes bytes as the whole file at path. False when it cannot be written.
bool WriteMediaFile(const QString& path, const QByteArray& bytes);
