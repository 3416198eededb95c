#pragma once
// The frames of a moving chapter page: the page's picture with every chapter
// button laid over it, each showing its thumbnail of frame k. They are made on
// a thread of their own, a few in front of the one the video maker encodes, so
// that the movie is read and the buttons are laid while the encoder works; what
// waits between the two is the same at any length of the motion.

#include "generators/chaptermenu/ChapterPagePicture.h"
#include "generators/chaptermenu/MotionThumbnails.h"
#include "generators/chaptermenu/SparePictures.h"
#include "platform/madeahead.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <QImage>
#include <QList>
#include <QMap>
#include <utility>

class ChapterFrames;

class MovingPageFrames {
public:
    // The frames made in front of the one asked.
    static constexpr size_t kMadeAhead = 2;

    // Frames 0 to last of page with buttons, whose chapters move through the open movie of frames.
    MovingPageFrames(const QImage& page, const QList<ChapterButtonPlace>& buttons, ChapterFrames& frames,
                     const QList<MotionThumbnails::Chapter>& chapters, int32_t last);

    // The frames of the movie that a chapter could not show: the first, and
    // how many after it.
    struct Missed {
        int chapter = 0;
        int32_t first = 0;
        int32_t more = 0;
    };

    // Frame k. Asked in order, each is made once, and the same one again is
    // given again; an earlier one starts the motion over.
    QImage Frame(int32_t k);
    // Each chapter that could not show a frame of the movie in the frames given
    // since the motion started, in the chapters' order.
    QList<Missed> FramesMissed() const;

private:
    struct Made {
        QImage frame;
        QList<std::pair<int, int32_t>> cannotGet;  // chapter, frame number
    };

    void Start();
    Made Make(int32_t k);
    void Note(int chapter, int32_t number);

    const QImage page_;
    const QList<ChapterButtonPlace> buttons_;
    const int32_t last_;
    QList<int> chapters_;       // their indices, in their order
    QMap<int, Missed> missed_;  // by chapter
    MotionThumbnails motion_;   // shown only by the making thread
    // Frames made, written over once nothing else holds them: the frames on
    // their way, the one being made, the one given and the one the encoder lets go.
    SparePictures made_;
    int32_t k_ = -1;  // the frame given last
    QImage given_;
    // Last: it stops before anything above goes.
    std::unique_ptr<MadeAhead<Made>> making_;
};
