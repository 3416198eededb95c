#include "generators/chaptermenu/MovingPageFrames.h"

MovingPageFrames::MovingPageFrames(const QImage& page, const QList<ChapterButtonPlace>& buttons, ChapterFrames& frames,
                                   const QList<MotionThumbnails::Chapter>& chapters, int32_t last)
    : page_(page), buttons_(buttons), last_(last), motion_(frames, chapters, last), made_(kMadeAhead + 3) {
    for (const MotionThumbnails::Chapter& chapter : chapters) chapters_ << chapter.index;
    Start();
}

void MovingPageFrames::Start() {
    making_.reset();
    k_ = -1;
    given_ = QImage();
    missed_.clear();
    making_ = std::make_unique<MadeAhead<Made>>(last_ + 1, kMadeAhead, [this](int k) { return Make(k); });
}

QImage MovingPageFrames::Frame(int32_t k) {
    if (k < k_) Start();
    while (k_ < k) {
        Made made = making_->Take();
        ++k_;
        for (const auto& [chapter, number] : made.cannotGet) Note(chapter, number);
        given_ = std::move(made.frame);
    }
    return given_;
}

void MovingPageFrames::Note(int chapter, int32_t number) {
    const auto missed = missed_.find(chapter);
    if (missed == missed_.end()) missed_.insert(chapter, {chapter, number, 0});
    else
        ++missed->more;
}

QList<MovingPageFrames::Missed> MovingPageFrames::FramesMissed() const {
    QList<Missed> missed;
    for (const int chapter : chapters_)
        if (missed_.contains(chapter)) missed << missed_.value(chapter);
    return missed;
}

// On the making thread. The frame is painted while nothing else holds it, so
// that painting does not copy it first: a frame made before where one is free,
// else a copy of the page. A frame made before needs nothing taken back: it is
// the page but where the buttons lie, and every frame lays each pixel of a
// button that is not see-through anew, while the see-through ones, the same
// in every frame, show the page in all of them.
MovingPageFrames::Made MovingPageFrames::Make(int32_t k) {
    Made made;
    motion_.ShowFrame(k, [&](int chapter, int32_t number) { made.cannotGet.append({chapter, number}); });
    QImage frame = made_.Free(page_.size());
    if (frame.isNull()) frame = page_.copy();
    LayChapterButtons(frame, buttons_, [this](int chapter) { return motion_.Of(chapter); });
    made_.Keep(frame);
    made.frame = std::move(frame);
    return made;
}
