/*
 * Hands out pictures of single movie frames from a cache in front of a decoder that is opened on
 * first need. UseTitle has to come first, as it sets the path OpenMovie reads. opened_ remembers
 * how the opening went, failure included, so it is neither repeated nor reported again until
 * UseTitle or Reopen clears it.
 */
#include "generators/chaptermenu/ChapterFrames.h"

#include "platform/aviframes.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "services/LangDoc.h"

ChapterFrames::ChapterFrames() = default;
// The decoder closed, what it kept in the allocator's arenas goes back to the system.
ChapterFrames::~ChapterFrames() {
    decoder_.reset();
    GiveBackFreedMemory();
}

void ChapterFrames::UseTitle(const QString& entry, const QString& movie) {
    if (entry == entry_ && movie == movie_) {
        // Clearing only a failed outcome lets the next request try the file again, while a working
        // decoder and the kept frames stay.
        if (!decoder_) opened_.reset();
        return;
    }
    entry_ = entry;
    movie_ = movie;
    opened_.reset();
    decoder_.reset();
    frames_.clear();
}

ChapterFrames::Movie ChapterFrames::OpenMovie() {
    if (opened_) return *opened_;
    std::unique_ptr<AviFile> file = AviFile::Open(movie_);
    const int stream = file ? FirstVideoStream(*file) : -1;
    if (stream < 0) return *(opened_ = Movie::Unreadable);
    const AviStreamInfo& info = file->StreamInfo(stream);
    // Length and size are copied out while the file is still held here; the decoder takes it over
    // below.
    length_ = int64_t(info.length);
    size_ = QSize(info.frame.right - info.frame.left, info.frame.bottom - info.frame.top);
    decoder_ = AviFrameDecoder::Open(std::move(file), movie_, stream, size_.width(), size_.height());
    return *(opened_ = decoder_ ? Movie::Open : Movie::NoDecoder);
}

void ChapterFrames::Reopen() {
    decoder_.reset();
    opened_.reset();
}

bool ChapterFrames::Open() {
    // Taken before OpenMovie, which fills opened_: read afterwards, a first failure would pass for
    // a repeated one and give no message.
    const bool tried = opened_.has_value();
    const Movie movie = OpenMovie();
    if (tried || movie == Movie::Open) return movie == Movie::Open;
    if (movie == Movie::Unreadable)
        MsgBox(GetMsg("Module1", 6, "There was an error working with the file:") + QStringLiteral("\r\n") + movie_,
               vbOKOnly | vbInformation);
    else
        MsgBox(GetMsg("Module1", 3, "No suitable decompressor found for this video stream!"), vbOKOnly | vbInformation);
    return false;
}

std::unique_ptr<AviFrameDecoder> ChapterFrames::RunDecoder() const { return decoder_ ? decoder_->Twin() : nullptr; }

QImage ChapterFrames::Frame(int32_t number) {
    // Looked up before opening, so a kept frame is still given after Reopen has dropped the
    // decoder.
    if (const auto kept = frames_.constFind(number); kept != frames_.constEnd()) return *kept;
    if (!Open()) return {};
    if (number < 0 || number > length_) {
        MsgBox(GetMsg("Module1", 4, "Frame not found"));
        return {};
    }
    QImage frame(size_, QImage::Format_RGB32);
    // Past the end of the data the file holds, the picture given is the last one before it.
    if (frame.isNull() || !decoder_->FramePixels(number, frame.bits(), frame.bytesPerLine()) ||
        decoder_->EndsBefore(number)) {
        MsgBox(GetMsg("Module1", 5, "Can not get frame of file '") + movie_ + QStringLiteral("' (") +
               QString::number(number) + QStringLiteral(")"));
        return {};
    }
    // Told apart as a picture of the movie's 24-bit frame, as pictures of bitmaps are.
    frame.setText(kBitCountKey, QStringLiteral("24"));
    // Failures return above without being stored, so a later request for the same number tries
    // again.
    frames_.insert(number, frame);
    return frame;
}
