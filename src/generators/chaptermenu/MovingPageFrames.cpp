#include "generators/chaptermenu/MovingPageFrames.h"

#include <QPainter>

MovingPageFrames::MovingPageFrames(const QImage& page, const QList<ChapterButtonPlace>& buttons, ChapterFrames& frames,
                                   const QList<MotionThumbnails::Chapter>& chapters, int32_t last)
    : page_(page), buttons_(buttons), last_(last), motion_(frames, chapters, last), made_(kMadeAhead + 3) {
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
    made_.Keep(frame);
    made.frame = std::move(frame);
    return made;
}

// The page's picture, in a frame made before where one is free: that is the
// page already but where the buttons lie, which alone are laid anew.
QImage MovingPageFrames::FreeFrame() {
    QImage frame = made_.Free(page_.size());
    if (frame.isNull()) return page_.copy();
    QPainter painter(&frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const ChapterButtonPlace& button : buttons_) painter.drawImage(button.place, page_, button.place);
    return frame;
}
