#include "generators/chaptermenu/MotionThumbnails.h"

#include "generators/chaptermenu/ChapterFrames.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <QPainter>
#include <QSet>
#include <QTransform>
#include <utility>

namespace {

size_t ThumbnailBytes(const QSize& size) {
    return size_t(4) * size_t(std::max(size.width(), 0)) * size_t(std::max(size.height(), 0));
}

}  // namespace

MotionThumbnails::MotionThumbnails(ChapterFrames& frames, const QList<Chapter>& chapters, int32_t last,
                                   size_t heldBudget)
    : frames_(frames), last_(last), length_(frames.Length()) {
    for (const Chapter& chapter : chapters) members_.push_back({chapter, {}, {}});
    FormGroups(heldBudget);
    Start();
}

// Chapters by their starts join the group before them while what the group
// would hold ahead fits the budget.
void MotionThumbnails::FormGroups(size_t heldBudget) {
    std::vector<size_t> order(members_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return members_[a].chapter.start < members_[b].chapter.start; });
    for (const size_t m : order) {
        const int32_t start = members_[m].chapter.start;
        if (!groups_.empty()) {
            std::vector<size_t> joined = groups_.back().members;
            joined.push_back(m);
            if (HeldAhead(joined, start) <= heldBudget) {
                groups_.back().members = std::move(joined);
                continue;
            }
        }
        groups_.push_back({{m}});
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
    for (Member& member : members_) {
        member.shown = member.chapter.beforeFirst;
        member.ahead.clear();
    }
    for (Group& group : groups_) group.started = false;
}

void MotionThumbnails::ShowFrame(int32_t k, const std::function<void(int32_t number)>& cannotGet) {
    if (k < k_) Start();
    while (k_ < k) Step(++k_, cannotGet);
}

QImage MotionThumbnails::Of(int index) const {
    for (const Member& member : members_)
        if (member.chapter.index == index) return member.shown;
    return {};
}

size_t MotionThumbnails::HeldBytes() const {
    QSet<qint64> counted;
    size_t bytes = 0;
    for (const Member& member : members_)
        for (const QImage& thumbnail : member.ahead)
            if (!thumbnail.isNull() && !counted.contains(thumbnail.cacheKey())) {
                counted.insert(thumbnail.cacheKey());
                bytes += size_t(thumbnail.sizeInBytes());
            }
    return bytes;
}

// Frame k: every decoder reads on as far as its chapters need, then each
// chapter shows its frame, in the chapters' order.
void MotionThumbnails::Step(int32_t k, const std::function<void(int32_t number)>& cannotGet) {
    for (size_t reader = 0; reader < groups_.size(); ++reader) Read(reader, k);
    for (Member& member : members_) {
        if (!Shows(member, k)) continue;  // past the movie's end the last frame stays
        QImage thumbnail = std::move(member.ahead.front());
        member.ahead.pop_front();
        if (thumbnail.isNull()) cannotGet(member.chapter.start + k);
        else
            LetGo(std::exchange(member.shown, std::move(thumbnail)));
    }
}

bool MotionThumbnails::Needs(const Member& member, int32_t k, int64_t number) const {
    const int64_t start = member.chapter.start;
    return number >= start + k && number <= start + last_ && number < length_;
}

// Reads on, frame by frame, to the furthest frame k of the group's chapters;
// frames none of them shows are passed over, and each frame read is scaled once
// for each button size that shows it.
void MotionThumbnails::Read(size_t reader, int32_t k) {
    Group& group = groups_[reader];
    for (;;) {
        int64_t next = std::numeric_limits<int64_t>::max();
        for (const size_t m : group.members) {
            const Member& member = members_[m];
            const int64_t from =
                std::max<int64_t>(int64_t(member.chapter.start) + k,
                                  group.started ? group.decoded + 1 : std::numeric_limits<int64_t>::min());
            if (Shows(member, k) && Needs(member, k, from)) next = std::min(next, from);
        }
        bool due = false;  // some chapter shows the frame now: read no further than that
        for (const size_t m : group.members)
            due = due || (Shows(members_[m], k) && int64_t(members_[m].chapter.start) + k >= next);
        if (!due) return;
        const QImage frame = frames_.RunFrame(int(reader), static_cast<int32_t>(next));
        std::vector<std::pair<QSize, QImage>> scaled;
        for (const size_t m : group.members) {
            Member& member = members_[m];
            if (!Needs(member, k, next)) continue;
            const QSize size = member.chapter.size;
            auto made =
                std::find_if(scaled.begin(), scaled.end(), [&](const auto& pair) { return pair.first == size; });
            if (made == scaled.end()) made = scaled.insert(scaled.end(), {size, Scaled(frame, size)});
            member.ahead.push_back(made->second);
        }
        group.decoded = next;
        group.started = true;
    }
}

// The frame at size as QImage::scaled makes it without smoothing, painted the
// same way into a spare thumbnail where one fits.
QImage MotionThumbnails::Scaled(const QImage& frame, const QSize& size) {
    if (frame.isNull() || size.isEmpty()) return QImage();
    const auto fits = std::find_if(spares_.begin(), spares_.end(), [&](const QImage& spare) {
        return spare.size() == size && spare.format() == frame.format();
    });
    QImage thumbnail;
    if (fits == spares_.end()) {
        thumbnail = QImage(size, frame.format());
    } else {
        thumbnail = std::move(*fits);
        spares_.erase(fits);
    }
    QPainter painter(&thumbnail);
    painter.setTransform(
        QTransform::fromScale(qreal(size.width()) / frame.width(), qreal(size.height()) / frame.height()));
    painter.drawImage(QPoint(0, 0), frame);
    return thumbnail;
}

// Kept as a spare when nothing else holds it, a few for each chapter at most.
void MotionThumbnails::LetGo(QImage&& thumbnail) {
    if (!thumbnail.isNull() && thumbnail.isDetached() && spares_.size() < members_.size())
        spares_.push_back(std::move(thumbnail));
}
