#include "generators/chaptermenu/MotionThumbnails.h"

#include "generators/chaptermenu/ChapterFrames.h"
#include "generators/chaptermenu/SparePictures.h"
#include "platform/aviframes.h"
#include "platform/madeahead.h"
#include "platform/memory.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <numeric>
#include <QSet>
#include <utility>

namespace {

size_t ThumbnailBytes(const QSize& size) {
    return size_t(4) * size_t(std::max(size.width(), 0)) * size_t(std::max(size.height(), 0));
}

// What a group's decoder gives for one frame: for each of its chapters, in the
// group's order, whether it shows a frame of the movie then and that frame's
// thumbnail (null when it could not be had); what the group held ahead; and
// the thumbnails it has made anew, not written over a spare, since it started.
struct GroupFrame {
    std::vector<std::pair<bool, QImage>> chapters;
    size_t held = 0;
    size_t made = 0;
};

}  // namespace

// Chapters read by one decoder, on a thread of its own: everything below but
// the constructor, Start and Take runs on that thread.
class MotionThumbnails::Group {
public:
    Group(std::vector<size_t> members, std::vector<Chapter> chapters, std::unique_ptr<AviFrameDecoder> decoder,
          int32_t last, int64_t length)
        : members_(std::move(members)),
          chapters_(std::move(chapters)),
          decoder_(std::move(decoder)),
          last_(last),
          length_(length),
          // A few for each chapter and each frame on its way.
          spares_((kReadAhead + 2) * chapters_.size()) {}

    // The motion's chapters the group's are, in the group's order.
    const std::vector<size_t>& Members() const { return members_; }
    // Reads from frame 0 on, afresh.
    void Start() {
        reading_.reset();
        ahead_.assign(chapters_.size(), {});
        shown_.assign(chapters_.size(), {});
        started_ = false;
        made_ = 0;
        reading_ = std::make_unique<MadeAhead<GroupFrame>>(last_ + 1, kReadAhead, [this](int k) { return Step(k); });
    }
    // The next frame, in order from 0.
    GroupFrame Take() { return reading_->Take(); }

private:
    GroupFrame Step(int32_t k);
    void Read(int32_t k);
    QImage Thumbnail(int64_t number, const QSize& size);
    size_t Held() const;
    bool Needs(size_t i, int32_t k, int64_t number) const {
        const int64_t start = chapters_[i].start;
        return number >= start + k && number <= start + last_ && number < length_;
    }
    // Whether chapter i's frame k lies before the movie's end.
    bool Shows(size_t i, int32_t k) const { return chapters_[i].start + int64_t(k) < length_; }

    const std::vector<size_t> members_;
    const std::vector<Chapter> chapters_;
    const std::unique_ptr<AviFrameDecoder> decoder_;
    const int32_t last_;
    const int64_t length_;
    std::vector<std::deque<QImage>> ahead_;  // frames start + k on, read and waiting to show
    std::vector<QImage> shown_;
    int64_t decoded_ = 0;  // the last frame number read
    bool started_ = false;
    size_t made_ = 0;
    // Thumbnails no chapter shows any longer.
    SparePictures spares_;
    // Last: it stops before anything above goes.
    std::unique_ptr<MadeAhead<GroupFrame>> reading_;
};

// Frame k: the decoder reads on as far as its chapters need, then each chapter
// takes its frame.
GroupFrame MotionThumbnails::Group::Step(int32_t k) {
    Read(k);
    GroupFrame frame;
    for (size_t i = 0; i < chapters_.size(); ++i) {
        if (!Shows(i, k)) {  // past the movie's end the last frame stays
            frame.chapters.emplace_back(false, QImage());
            continue;
        }
        QImage thumbnail = std::move(ahead_[i].front());
        ahead_[i].pop_front();
        if (!thumbnail.isNull()) spares_.Keep(std::exchange(shown_[i], thumbnail));
        frame.chapters.emplace_back(true, std::move(thumbnail));
    }
    frame.held = Held();
    frame.made = made_;
    return frame;
}

// Reads on, frame by frame, to the furthest frame k of the group's chapters;
// frames none of them shows are passed over, and each frame read is scaled once
// for each button size that shows it.
void MotionThumbnails::Group::Read(int32_t k) {
    for (;;) {
        int64_t next = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < chapters_.size(); ++i) {
            const int64_t from = std::max<int64_t>(int64_t(chapters_[i].start) + k,
                                                   started_ ? decoded_ + 1 : std::numeric_limits<int64_t>::min());
            if (Shows(i, k) && Needs(i, k, from)) next = std::min(next, from);
        }
        bool due = false;  // some chapter shows the frame now: read no further than that
        for (size_t i = 0; i < chapters_.size(); ++i)
            due = due || (Shows(i, k) && int64_t(chapters_[i].start) + k >= next);
        if (!due) return;
        std::vector<std::pair<QSize, QImage>> scaled;
        for (size_t i = 0; i < chapters_.size(); ++i) {
            if (!Needs(i, k, next)) continue;
            const QSize size = chapters_[i].size;
            auto made =
                std::find_if(scaled.begin(), scaled.end(), [&](const auto& pair) { return pair.first == size; });
            if (made == scaled.end()) made = scaled.insert(scaled.end(), {size, Thumbnail(next, size)});
            ahead_[i].push_back(made->second);
        }
        decoded_ = next;
        started_ = true;
    }
}

// The frame at number scaled to size, in a spare thumbnail where one is free;
// null when it cannot be had.
QImage MotionThumbnails::Group::Thumbnail(int64_t number, const QSize& size) {
    if (!decoder_ || size.isEmpty()) return QImage();
    QImage thumbnail = spares_.Free(size);
    if (thumbnail.isNull()) {
        thumbnail = QImage(size, QImage::Format_RGB32);
        ++made_;
    }
    if (thumbnail.isNull() ||
        !decoder_->ThumbnailPixels(number, size.width(), size.height(), thumbnail.bits(), thumbnail.bytesPerLine()))
        return QImage();
    return thumbnail;
}

size_t MotionThumbnails::Group::Held() const {
    QSet<qint64> counted;
    size_t bytes = 0;
    for (const std::deque<QImage>& ahead : ahead_)
        for (const QImage& thumbnail : ahead)
            if (!thumbnail.isNull() && !counted.contains(thumbnail.cacheKey())) {
                counted.insert(thumbnail.cacheKey());
                bytes += size_t(thumbnail.sizeInBytes());
            }
    return bytes;
}

// ---- The motion ------------------------------------------------------------

MotionThumbnails::MotionThumbnails(ChapterFrames& frames, const QList<Chapter>& chapters, int32_t last,
                                   size_t heldBudget)
    : last_(last), length_(frames.Length()) {
    for (const Chapter& chapter : chapters) members_.push_back({chapter, {}});
    FormGroups(frames, heldBudget);
    Start();
}

// The page is done: its decoders closed, their threads ended, the memory
// they kept in the allocator's arenas goes back to the system.
MotionThumbnails::~MotionThumbnails() {
    groups_.clear();
    GiveBackFreedMemory();
}

// Chapters by their starts join the group before them while what all the
// groups would hold ahead fits the budget: the groups read side by side, so
// each holds its most at once. A group whose chapters all start past the
// movie's end reads nothing and has no decoder.
void MotionThumbnails::FormGroups(ChapterFrames& frames, size_t heldBudget) {
    std::vector<size_t> order(members_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return members_[a].chapter.start < members_[b].chapter.start; });
    std::vector<std::vector<size_t>> groups;
    size_t closed = 0;  // what the groups before the last hold
    for (const size_t m : order) {
        if (!groups.empty()) {
            std::vector<size_t> joined = groups.back();
            joined.push_back(m);
            if (closed + HeldAhead(joined, members_[m].chapter.start) <= heldBudget) {
                groups.back() = std::move(joined);
                continue;
            }
            closed += HeldAhead(groups.back(), members_[groups.back().back()].chapter.start);
        }
        groups.push_back({m});
    }
    for (std::vector<size_t>& members : groups) {
        std::vector<Chapter> chapters;
        bool reads = false;
        for (const size_t m : members) {
            chapters.push_back(members_[m].chapter);
            reads = reads || members_[m].chapter.start < length_;
        }
        groups_.push_back(std::make_unique<Group>(std::move(members), std::move(chapters),
                                                  reads ? frames.RunDecoder() : nullptr, last_, length_));
    }
}

// The most a group holds ahead once its decoder has reached the newest start:
// each chapter the frames after its own up to there, within its run; chapters
// of one button size share the thumbnails of the frames they both show.
size_t MotionThumbnails::HeldAhead(const std::vector<size_t>& members, int64_t newestStart) const {
    size_t bytes = 0;
    QList<QSize> sizes;
    for (const size_t m : members) {
        const QSize size = members_[m].chapter.size;
        if (sizes.contains(size)) continue;
        sizes << size;
        int64_t covered = std::numeric_limits<int64_t>::min(), frames = 0;
        for (const size_t other : members) {
            const Chapter& chapter = members_[other].chapter;
            if (chapter.size != size) continue;
            const int64_t from = std::max<int64_t>(chapter.start, covered);
            const int64_t to = std::min<int64_t>(int64_t(chapter.start) + last_, newestStart);
            if (to <= from) continue;
            frames += to - from;
            covered = to;
        }
        bytes += size_t(frames) * ThumbnailBytes(size);
    }
    return bytes;
}

void MotionThumbnails::Start() {
    k_ = -1;
    held_ = 0;
    made_ = 0;
    for (Member& member : members_) member.shown = member.chapter.beforeFirst;
    for (const std::unique_ptr<Group>& group : groups_) group->Start();
}

void MotionThumbnails::ShowFrame(int32_t k, const CannotGet& cannotGet) {
    if (k < k_) Start();
    while (k_ < k) Show(++k_, cannotGet);
}

// Every group's frame k, shown in the chapters' order.
void MotionThumbnails::Show(int32_t k, const CannotGet& cannotGet) {
    std::vector<GroupFrame> frames;
    held_ = 0;
    made_ = 0;
    for (const std::unique_ptr<Group>& group : groups_) {
        frames.push_back(group->Take());
        held_ += frames.back().held;
        made_ += frames.back().made;
    }
    std::vector<std::pair<bool, QImage>*> chapters(members_.size());
    for (size_t g = 0; g < groups_.size(); ++g)
        for (size_t i = 0; i < groups_[g]->Members().size(); ++i)
            chapters[groups_[g]->Members()[i]] = &frames[g].chapters[i];
    for (size_t m = 0; m < members_.size(); ++m) {
        auto& [shows, thumbnail] = *chapters[m];
        if (!shows) continue;
        if (thumbnail.isNull()) cannotGet(members_[m].chapter.index, members_[m].chapter.start + k);
        else
            members_[m].shown = std::move(thumbnail);
    }
}

QImage MotionThumbnails::Of(int index) const {
    for (const Member& member : members_)
        if (member.chapter.index == index) return member.shown;
    return {};
}

size_t MotionThumbnails::HeldBytes() const { return held_; }

size_t MotionThumbnails::ThumbnailsMade() const { return made_; }
