#pragma once
// The chapter thumbnails of one title's movie: each frame is decoded once and
// kept while the title stays chosen; the movie is opened once for all of them.
// Failures give the frame grabber's messages: the movie that cannot be opened
// once per title, a frame past its end, past the end of the data the file
// holds, or one that cannot be decoded once per chapter concerned; such a
// thumbnail stays empty.

#include <cstdint>
#include <memory>
#include <optional>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

class AviFrameDecoder;

class ChapterFrames {
public:
    ChapterFrames();
    ~ChapterFrames();

    // The title chosen (its title-list entry) and its movie: everything kept is
    // forgotten when either changes; a movie that could not be opened is tried again.
    void UseTitle(const QString& entry, const QString& movie);
    // Whether the frame at number is kept already.
    bool IsKept(int32_t number) const { return frames_.contains(number); }
    // The frame at number of the movie in use; null when it cannot be had.
    QImage Frame(int32_t number);

    // For a creation run, which tells its own messages: the movie opened once
    // per title, told nothing.
    enum class Movie { Open, Unreadable, NoDecoder };
    Movie OpenMovie();
    // The movie opened afresh at the next frame: a run reads the file as it is now.
    void Reopen();
    // A decoder of the open movie of its own, delivering frames at the movie's
    // size, for one thread at a time: decoders going forward through different
    // stretches of the movie decode on without seeking. Null when the movie is
    // not open or cannot be decoded. What was read of the movie once serves them all.
    std::unique_ptr<AviFrameDecoder> RunDecoder() const;
    // The frames of the open movie's video stream.
    int64_t Length() const { return length_; }

private:
    bool Open();

    QString entry_;
    QString movie_;
    std::optional<Movie> opened_;  // how opening the movie went, once tried
    std::unique_ptr<AviFrameDecoder> decoder_;
    int64_t length_ = 0;
    QSize size_;
    QHash<int32_t, QImage> frames_;
};
