#pragma once
// Writes an AVI file with one video stream, compressed by the compressor of a
// FourCC, frame by frame from cBmp bitmaps (platform/avifilewriter). It also
// keeps a list of frames, by position from 1 or by key, that it can write in one
// call.
//
// Failures of creating the file, the streams or the format are raised as
// VbError with the number code - 2147142919 and the source
// "Orvelline.cAVIFrameExtract" (a file that cannot be created says why: the
// system's reason, or what is missing of FFmpeg); a frame that cannot be written is shown in a
// message box (the number, a line break and the description) and reported by
// the result. A write the file system refuses (a full disk) is raised by the
// operation that meets it, as number 75 with the file and the system's reason:
// the file cannot be whole, so nothing after it is worth writing.

#include "platform/avifilewriter.h"
#include "platform/vbcompat.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <variant>
#include <vector>

class cBmp;

class cAVICreator {
public:
    // A frame of the list: a position from 1, or a key.
    using FrameIndex = std::variant<int32_t, QString>;

    static constexpr int32_t kErrorBase = -2147142919;

    int32_t Width = 0;   // the first frame's width once StreamCreate ran
    int32_t Height = 0;  // the first frame's height once StreamCreate ran
    QString name;        // the stream's name: at most 64 bytes of UTF-8
    int32_t VideoHandlerFourCC = 0;
    int32_t dwScale = 1000;
    int32_t dwRate = 10000;                // frames per second: dwRate / dwScale
    int32_t VideoTypeFourCC = 0x73646976;  // "vids"
    int32_t FrameDuration = 0;             // kept for the caller
    int32_t bitsPerPixel = 0;              // only 24 is taken
    QString Filename;

    int32_t FrameCount() const { return int32_t(frames_.size()); }
    // Raises 9 for a position and 5 for a key that names no frame.
    std::shared_ptr<cBmp> Frame(const FrameIndex& index) const;
    void RemoveFrame(const FrameIndex& index);
    // A key must be new to the list (without regard to case); a used one raises 457.
    void AddFrame(std::shared_ptr<cBmp> frame, const QString& key = QString());
    void InsertFrameBefore(std::shared_ptr<cBmp> frame, const FrameIndex& before, const QString& key = QString());
    void InsertFrameAfter(std::shared_ptr<cBmp> frame, const FrameIndex& after, const QString& key = QString());

    // The first four characters as bytes, the first in the lowest; fewer raise 5.
    static int32_t FourCCFromString(const QString& text);
    static QString FourCCToString(int32_t fourCC);

    // Creates the file, the stream and the compressed stream and writes the frame
    // as frame 0: true when all of that succeeded. Errors 2, 7, 8, 9 and 10 are
    // raised (and 9 "Subscript out of range" for a name over 64 bytes); a frame
    // that cannot be written is shown and gives false; a refused write is raised.
    bool StreamCreate(const cBmp& frame);
    // Writes the frame as the next one, scaled to the stream's size when it
    // differs. Without an open stream (error 11) or when the frame cannot be
    // written (12) it shows the error and returns false; a refused write is raised.
    bool StreamAdd(const cBmp& frame);
    // Completes and closes the file: true when that succeeded (or nothing was
    // open). A refused write is raised.
    bool StreamClose();
    bool AviClose() { return StreamClose(); }
    // Writes every frame of the list, in order from 0, to a new file of Width x
    // Height and closes it: true when every frame and the file were written.
    bool CreateFromCollection();

private:
    struct Entry {
        std::shared_ptr<cBmp> frame;
        QString key;
    };

    // The error of a code; why, when given, follows its text.
    static VbError Error(int code, const QString& why = QString());
    [[noreturn]] static void Raise(int code) { throw Error(code); }
    static void ShowError(const VbError& error);
    // Raises the write the file system refused, when there was one.
    void RaiseRefusedWrite() const;
    void OpenStreams(bool debugMessages);
    bool WriteFrame(const cBmp* frame, int64_t index);
    size_t Position(const FrameIndex& index) const;
    void Insert(size_t at, std::shared_ptr<cBmp> frame, const QString& key);

    AviFileWriter writer_;
    int32_t frameIndex_ = 0;
    std::vector<Entry> frames_;
};
