#pragma once
// The streams of AVI and DivX media files: the stream rows of every stream list,
// the first video or audio stream, the count of real media streams and the key
// frames of the first stream. Every call opens the file, reads what it needs and
// closes it again; nothing is kept between calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>

class AviFile;
class ListView;
struct AviFileInfo;
struct AviStreamInfo;

// A stream as the program lists it: its kind ("Video", "Audio", "Subtitle" or
// "Unknown") and its details (frame size, norm, rates and length; empty for an
// unknown stream). unknown stands in for a rate or a length that a rate or scale
// of 0 in a damaged header leaves undefined.
struct StreamDescription {
    QString kind;
    QString details;
};
StreamDescription DescribeStream(const AviFileInfo& file, const AviStreamInfo& stream, const QString& unknown);

// Appends one row per stream, in stream order: item text the kind ("Video",
// "Audio", "Subtitle" or "Unknown"), sub-items the stream name, a description
// and the TrackID, and with withStartEnd the first and last frame. frameRate
// becomes the file's frame rate rounded to 3 decimals when it has a video stream.
// The rates in the description are shown with the user's decimal separator.
// False, with a message naming the reason, when the file cannot be read.
bool ListStreamsInListView(const QString& fileName, ListView& list, bool withStartEnd, double& frameRate);

// The index of the first stream of streamType ("video" or "audio", any case), or -1.
int32_t GetStreamInfoByType(const QString& fileName, const QString& streamType, int32_t& start, int32_t& length,
                            float& frameRate, int32_t& width, int32_t& height);

// Video streams that are not subtitles plus audio streams; 0 on failure.
int32_t CountMediaStreams(const QString& fileName);

// The first key frame of stream 0 at or after frame; -1 when there is none, 0 on failure.
int32_t GetNextKeyFrame(const QString& fileName, int32_t frame);
// The same, with nothing on failure, which is reported as GetNextKeyFrame reports it.
std::optional<int32_t> FindNextKeyFrame(const QString& fileName, int32_t frame);

// The key frame of stream 0 nearest to frame, a tie going to the later one; 0 on failure.
int32_t GetNearestKeyFrame(const QString& fileName, int32_t frame, bool showMessages);

// The key frames of a file's stream 0, read once for any number of look-ups.
class KeyFrameIndex {
public:
    // Reads the file. When it cannot be read, or its stream 0 is no video
    // stream, the messages of GetNearestKeyFrame are shown (when asked) and every
    // look-up answers 0.
    KeyFrameIndex(const QString& fileName, bool showMessages);
    ~KeyFrameIndex();
    // As GetNearestKeyFrame: -1 when no key frame lies at or after frame.
    int32_t Nearest(int32_t frame) const;

private:
    std::unique_ptr<AviFile> file_;
};

// Renames a stream in the opened file's stream record only; the file is never
// written. False when the stream does not exist or the name is longer than the
// record holds (63 characters).
bool SetStreamName(const QString& fileName, int32_t streamIndex, const QString& newName);

class PictureBox;
// Paints frame number frame of the movie's first video stream into the picture
// box, cleared first: with fit, the box takes the frame's size and the frame is
// painted unscaled; otherwise it is stretched over the box. Frame -1 is replaced
// by the stream's first frame (the caller's variable too). Failures are shown as
// messages: a file that cannot be read as AVI or has no video stream (6), no
// decoder for the stream or its frame size (3), a frame past the length (4), a
// frame that cannot be decoded (5).
void GetFrameFromAvi(const QString& path, PictureBox& box, int32_t& frame, bool fit);

struct FrameMemory;
// Memory kept across several grabs (the thumbnails of one fill): grabs after
// the first reuse the bitmap and frames of the one before.
class FrameGrabSession {
public:
    FrameGrabSession();
    ~FrameGrabSession();
    // As GetFrameFromAvi; true when the frame was drawn.
    bool GetFrame(const QString& path, PictureBox& box, int32_t& frame, bool fit);

private:
    std::unique_ptr<FrameMemory> memory_;
};
