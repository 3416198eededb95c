#include "generators/chaptermenu/MovingPageFrames.h"

#include <algorithm>
#include <atomic>
#include <cstring>

MovingPageFrames::MovingPageFrames(const QImage& page, const QList<ChapterButtonPlace>& buttons, ChapterFrames& frames,
                                   const QList<MotionThumbnails::Chapter>& chapters, int32_t last)
    : page_(page), buttons_(buttons), last_(last), motion_(frames, chapters, last) {
    Start();
}

void MovingPageFrames::Start() {
    making_.reset();
    k_ = -1;
    given_ = QImage();
    making_ = std::make_unique<MadeAhead<Made>>(last_ + 1, kMadeAhead, [this](int k) { return Make(k); });
}

QImage MovingPageFrames::Frame(int32_t k, const std::function<void(int32_t number)>& cannotGet) {
    if (k < k_) Start();
    while (k_ < k) {
        Made made = making_->Take();
        ++k_;
        for (const int32_t number : made.cannotGet) cannotGet(number);
        given_ = std::move(made.frame);
    }
    return given_;
}

// On the making thread. The frame is painted while nothing else holds it, so
// that painting does not copy it first.
MovingPageFrames::Made MovingPageFrames::Make(int32_t k) {
    Made made;
    motion_.ShowFrame(k, [&](int32_t number) { made.cannotGet << number; });
    QImage frame = FreeFrame();
    LayChapterButtons(frame, buttons_, [this](int chapter) { return motion_.Of(chapter); });
    // The frames on their way, the one being made, the one given and the one the encoder lets go.
    if (made_.size() < kMadeAhead + 3) made_.push_back(frame);
    made.frame = std::move(frame);
    return made;
}

// The page's picture, in a frame made before where one is free.
QImage MovingPageFrames::FreeFrame() {
    const auto free = std::find_if(made_.begin(), made_.end(), [](const QImage& frame) { return frame.isDetached(); });
    if (free == made_.end()) return page_.copy();
    // Whoever held it last is done with its pixels before they are written over.
    std::atomic_thread_fence(std::memory_order_acquire);
    QImage frame = std::move(*free);
    made_.erase(free);
    std::memcpy(frame.bits(), page_.constBits(), size_t(page_.sizeInBytes()));
    return frame;
}
