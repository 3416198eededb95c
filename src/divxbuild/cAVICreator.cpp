/*
 * Writes bitmaps as the frames of a compressed AVI file. Frames come either one at a time, through
 * StreamCreate, StreamAdd and StreamClose in that order, or from the keyed frame list, which
 * CreateFromCollection writes in one go. Both ways share OpenStreams and WriteFrame and the one
 * writer_. Failures to open are thrown as VbError; a frame that cannot be added is shown to the
 * user and reported as false, unless the disk refused the write, which is thrown.
 */
#include "divxbuild/cAVICreator.h"

#include "divxbuild/cBmp.h"
#include "divxbuild/StepBox.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/ffmpeg.h"

#include <iterator>

namespace {

constexpr int vbErrInvalidCall = 5;
constexpr int vbErrSubscript = 9;
constexpr int vbErrKeyInUse = 457;
constexpr qsizetype kNameFieldBytes = 64;

// The position is the error code, counted from 1, so a new text may only go at the end.
const char* const kErrorTexts[] = {
    "File not found",
    "Failed to open AVI file",
    "Unable to open AVI frames",
    "AVI contains no frames",
    "Could not read the format of the AVI",
    "Unsupported AVI format",
    "Failed to create a new AVI stream",
    "Failed to create compressed AVI stream",
    "Failed to set compressed AVI stream format",
    "Unsupported bits/pixel setting: only 8 and 24 bpp AVIs are currently supported.",
    "Must have a valid open stream created using StreamCreate first.",
    "Failed to add image to the AVI Stream.",
};

QString ErrorText(int code) {
    if (code >= 1 && code <= int(std::size(kErrorTexts))) return QString::fromLatin1(kErrorTexts[code - 1]);
    return QStringLiteral("Unexpected error %1").arg(code);
}

[[noreturn]] void RaiseRuntime(int number, const char* description) {
    throw VbError(number, AppExeName(), QString::fromLatin1(description));
}

}  // namespace

// Returns the error instead of throwing it, so that a caller can either throw it or pass it to
// ShowError.
VbError cAVICreator::Error(int code, const QString& why) {
    return VbError(kErrorBase + code, AppExeName() + QStringLiteral(".cAVIFrameExtract"),
                   why.isEmpty() ? ErrorText(code) : ErrorText(code) + QStringLiteral(": ") + why);
}

void cAVICreator::ShowError(const VbError& error) {
    MsgBox(QString::number(error.Number()) + QStringLiteral("\r\n") + error.Description(), vbOKOnly, AppTitle());
}

// Returns quietly when the writer holds no write error; callers go on to their own, more general
// error after it.
void cAVICreator::RaiseRefusedWrite() const {
    if (writer_.WriteError().isEmpty()) return;
    throw VbError(vbErrPathFileAccess, AppExeName() + QStringLiteral(".cAVIFrameExtract"),
                  QStringLiteral("Can not write file ") + Filename + QStringLiteral(": ") + writer_.WriteError());
}

// ---- The frame list

size_t cAVICreator::Position(const FrameIndex& index) const {
    // A number is a position from 1 to the frame count; text is a key. The sign is tested before
    // the cast, which would turn a negative position into a huge one.
    if (const int32_t* position = std::get_if<int32_t>(&index)) {
        if (*position < 1 || size_t(*position) > frames_.size()) RaiseRuntime(vbErrSubscript, "Subscript out of range");
        return size_t(*position - 1);
    }
    const QString& key = std::get<QString>(index);
    for (size_t i = 0; i < frames_.size(); ++i)
        if (!key.isEmpty() && TextEquals(frames_[i].key, key)) return i;
    RaiseRuntime(vbErrInvalidCall, "Invalid procedure call or argument");
}

std::shared_ptr<cBmp> cAVICreator::Frame(const FrameIndex& index) const { return frames_[Position(index)].frame; }

void cAVICreator::RemoveFrame(const FrameIndex& index) {
    frames_.erase(frames_.begin() + std::ptrdiff_t(Position(index)));
}

void cAVICreator::Insert(size_t at, std::shared_ptr<cBmp> frame, const QString& key) {
    // The whole list is checked before it changes, so a refused key leaves it as it was. Any
    // number of frames may have no key.
    for (const Entry& entry : frames_)
        if (!key.isEmpty() && TextEquals(entry.key, key))
            RaiseRuntime(vbErrKeyInUse, "This key is already associated with an element of this collection");
    frames_.insert(frames_.begin() + std::ptrdiff_t(at), Entry{std::move(frame), key});
}

void cAVICreator::AddFrame(std::shared_ptr<cBmp> frame, const QString& key) {
    Insert(frames_.size(), std::move(frame), key);
}

void cAVICreator::InsertFrameBefore(std::shared_ptr<cBmp> frame, const FrameIndex& before, const QString& key) {
    Insert(Position(before), std::move(frame), key);
}

void cAVICreator::InsertFrameAfter(std::shared_ptr<cBmp> frame, const FrameIndex& after, const QString& key) {
    // Position counts from 0, so inserting after frame 2 goes in at offset 2 and makes the new
    // frame number 3.
    Insert(Position(after) + 1, std::move(frame), key);
}

// ---- FourCCs

int32_t cAVICreator::FourCCFromString(const QString& text) {
    if (text.size() < 4) RaiseRuntime(vbErrInvalidCall, "Invalid procedure call or argument");
    const QByteArray bytes = text.left(4).toLatin1();
    uint32_t packed = 0;
    // Packs from the last character down, which leaves the first in the lowest byte: "DIVX"
    // becomes 0x58564944. FourCCToString takes the bytes out again from the lowest up.
    for (int i = 3; i >= 0; --i) packed = packed << 8 | uint8_t(bytes[i]);
    return int32_t(packed);
}

QString cAVICreator::FourCCToString(int32_t fourCC) {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) bytes.append(char(uint32_t(fourCC) >> (8 * i)));
    return QString::fromLatin1(bytes);
}

// ---- Writing

void cAVICreator::OpenStreams(bool debugMessages) {
    const auto step = [&](const char* text) {
        if (debugMessages) StepBox(text);
    };
    step("Before AVI open");
    if (!writer_.OpenFile(Filename)) {
        QString missing;
        // Without FFmpeg the writer cannot give a useful reason, so the library that failed to
        // load is named instead.
        throw Error(2, FfmpegLoaded(&missing) ? writer_.WriteError()
                                              : QStringLiteral("FFmpeg could not be loaded: ") + missing);
    }
    const QByteArray nameBytes = name.toUtf8();
    // The limit is in UTF-8 bytes, not characters: 40 letters "é" take 80 bytes and are refused.
    if (nameBytes.size() > kNameFieldBytes) RaiseRuntime(vbErrSubscript, "Subscript out of range");
    step("Before AVI stream");
    if (!writer_.CreateStream(uint32_t(dwScale), uint32_t(dwRate), Width, Height, nameBytes)) Raise(7);
    step("Before AVI compressed stream");
    if (!writer_.CreateCompressor(uint32_t(VideoHandlerFourCC))) Raise(8);
    if (bitsPerPixel != 24) Raise(10);
    if (!writer_.SetFormat()) {
        // Setting the format can fail on the disk as well; that reason is thrown first, and code 9
        // is left for the rest.
        RaiseRefusedWrite();
        Raise(9);
    }
}

bool cAVICreator::WriteFrame(const cBmp* frame, int64_t index) {
    // A missing frame and a frame without a bitmap both end as error 12 below.
    const QImage* bitmap = frame ? frame->Bitmap() : nullptr;
    if (bitmap && writer_.WriteFrame(index, *bitmap)) return true;
    RaiseRefusedWrite();
    ShowError(Error(12));
    return false;
}

bool cAVICreator::StreamCreate(const cBmp& frame) {
    frameIndex_ = 0;
    // The first frame sets the size of the video, so this must precede OpenStreams, which hands
    // the size to the writer.
    Width = frame.Width();
    Height = frame.Height();
    OpenStreams(true);
    StepBox("Before AVI add frame");
    if (!WriteFrame(&frame, 0)) return false;
    StepBox("After AVI add frame");
    return true;
}

bool cAVICreator::StreamAdd(const cBmp& frame) {
    if (!writer_.HasCompressor()) {
        ShowError(Error(11));
        return false;
    }
    // Frame 0 was written by StreamCreate, so the first frame added here gets index 1.
    return WriteFrame(&frame, ++frameIndex_);
}

bool cAVICreator::StreamClose() {
    const bool closed = writer_.Close();
    if (!closed) RaiseRefusedWrite();
    return closed;
}

bool cAVICreator::CreateFromCollection() {
    // Width and Height are used as they stand here; unlike StreamCreate, nothing takes them from a
    // frame, so the caller sets them first.
    OpenStreams(false);
    bool written = true;
    int64_t index = 0;
    // WriteFrame stands left of "&&" so that it runs for every frame, even after one has failed;
    // the failed frame's index is still used up.
    for (const Entry& entry : frames_) written = WriteFrame(entry.frame.get(), index++) && written;
    // Closing comes first so that the file is closed even when a frame failed.
    return StreamClose() && written;
}
