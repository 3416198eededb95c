#pragma once
// The thumbnails of a moving chapter page, made frame by frame as the page's
// video is written: at frame k a chapter shows frame start + k of the title's
// movie at its button's size, and past the movie's end the last one it showed.
//
// Little of the motion is held, whatever its length. Chapters read the movie
// with one decoder going forward, which keeps the thumbnails it passed until
// the chapters behind show them, as long as those fit in a budget: chapters
// close together then share every frame decoded, and chapters far apart in a
// short motion share a decoder as one decoder took them all before. Beyond the
// budget a chapter reads with a decoder of its own. Each decoder reads on a
// thread of its own, a few frames in front of the one shown, so that chapters
// far apart are read side by side; each frame read is scaled straight to the
// buttons' sizes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <QImage>
#include <QList>
#include <QSize>
#include <vector>

class ChapterFrames;

class MotionThumbnails {
public:
    struct Chapter {
        int index = 0;       // the chapter's number in the window
        int32_t start = 0;   // its first frame in the movie
        QSize size;          // its button's
        QImage beforeFirst;  // shown until a frame of the movie is had
    };

    // The thumbnails a page's chapters held ahead may take at most: enough for
    // eight 240 x 180 buttons 40 frames apart (46 MiB), so that a page of large
    // buttons close together still decodes each frame of the movie once.
    static constexpr size_t kHeldBudget = size_t(48) << 20;
    // The frames a decoder reads in front of the one shown.
    static constexpr size_t kReadAhead = 2;

    // A motion of frames 0 to last through the open movie of frames, which
    // gives each decoder here (frames is not used afterwards).
    MotionThumbnails(ChapterFrames& frames, const QList<Chapter>& chapters, int32_t last,
                     size_t heldBudget = kHeldBudget);
    ~MotionThumbnails();
    MotionThumbnails(const MotionThumbnails&) = delete;
    MotionThumbnails& operator=(const MotionThumbnails&) = delete;

    // What is told of a chapter's frame that could not be had: the chapter's
    // index and the movie's frame number.
    using CannotGet = std::function<void(int index, int32_t number)>;

    // Makes every chapter's thumbnail of frame k. Asked in order, a frame
    // costs one step; an earlier frame starts the motion over. cannotGet is told
    // each chapter's frame that could not be had, in the chapters' order.
    void ShowFrame(int32_t k, const CannotGet& cannotGet);
    // The thumbnail chapter index shows at the frame made last.
    QImage Of(int index) const;

    // The bytes of the thumbnails held ahead when the frame shown was read.
    size_t HeldBytes() const;
    // The thumbnails made anew since the motion started, up to the frame shown:
    // the others were spares written over.
    size_t ThumbnailsMade() const;
    // The decoders the chapters are read with, one for each group of chapters
    // that share one.
    int Readers() const { return static_cast<int>(groups_.size()); }

private:
    class Group;
    struct Member {
        Chapter chapter;
        QImage shown;
    };

    void FormGroups(ChapterFrames& frames, size_t heldBudget);
    size_t HeldAhead(const std::vector<size_t>& members, int64_t newestStart) const;
    void Start();
    void Show(int32_t k, const CannotGet& cannotGet);

    std::vector<Member> members_;
    std::vector<std::unique_ptr<Group>> groups_;
    int32_t last_;
    int64_t length_;
    int32_t k_ = -1;  // the frame made last
    size_t held_ = 0;
    size_t made_ = 0;
};
