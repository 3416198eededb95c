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
// budget a chapter reads with a decoder of its own.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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

    // A motion of frames 0 to last through the open movie of frames.
    MotionThumbnails(ChapterFrames& frames, const QList<Chapter>& chapters, int32_t last,
                     size_t heldBudget = kHeldBudget);

    // Makes every chapter's thumbnail of frame k. Asked in order, a frame
    // costs one step; an earlier frame starts the motion over. cannotGet is told
    // the movie's frame number of each chapter's frame that could not be had.
    void ShowFrame(int32_t k, const std::function<void(int32_t number)>& cannotGet);
    // The thumbnail chapter index shows at the frame made last.
    QImage Of(int index) const;

    // The bytes of the thumbnails held ahead now.
    size_t HeldBytes() const;
    // The decoders the chapters are read with, one for each group of chapters
    // that share one (a group with no frame to read opens none).
    int Readers() const { return static_cast<int>(groups_.size()); }

private:
    struct Member {
        Chapter chapter;
        QImage shown;
        std::deque<QImage> ahead;  // frames start + k on, decoded and waiting to show
    };
    // Chapters read by one decoder, by their starts.
    struct Group {
        std::vector<size_t> members;
        int64_t decoded = 0;  // the last frame number read
        bool started = false;
    };

    void FormGroups(size_t heldBudget);
    size_t HeldAhead(const std::vector<size_t>& members, int64_t newestStart) const;
    void Start();
    void Step(int32_t k, const std::function<void(int32_t number)>& cannotGet);
    void Read(size_t reader, int32_t k);
    QImage Scaled(const QImage& frame, const QSize& size);
    void LetGo(QImage&& thumbnail);
    bool Needs(const Member& member, int32_t k, int64_t number) const;
    // Whether the chapter's frame k lies before the movie's end.
    bool Shows(const Member& member, int32_t k) const { return member.chapter.start + int64_t(k) < length_; }

    ChapterFrames& frames_;
    std::vector<Member> members_;
    std::vector<Group> groups_;
    int32_t last_;
    int64_t length_;
    int32_t k_ = -1;  // the frame made last
    // Thumbnails no chapter shows any longer, painted over by later frames: a
    // new picture for every frame costs more than scaling the frame into it.
    std::vector<QImage> spares_;
};
