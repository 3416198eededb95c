#pragma once
// The frame ranges of a title's chapters in each way the chapter dialog gives
// them. Every range runs forwards and ends at or before the title's last frame;
// a chapter that would start past it is not made.

#include <cstdint>
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

struct ChapterRange {
    int64_t start = 0;
    int64_t end = 0;
    QString label;  // the chapter's name
};

// The key frame nearest to a frame; a result at or before a chapter's start leaves its end alone.
using NearestKeyFrame = std::function<int64_t(int32_t frame)>;

// count chapters of length frames from frame 0, labelled by number. Each end
// moves to one frame before the key frame nearest to it when that lies after
// the chapter's start, so that the next chapter starts on a key frame. The
// count-th chapter, or one that would end past lastFrame, ends at lastFrame.
QList<ChapterRange> SpacedChapters(int64_t count, int64_t length, int64_t lastFrame,
                                   const NearestKeyFrame& nearestKeyFrame);

// One chapter from frame 0 and one at each imported start frame (texts read as
// numbers, in frame order; starts at or before 0, repeated or past lastFrame are
// passed over), labelled by number; the last one ends at lastFrame.
QList<ChapterRange> ImportedChapters(const QStringList& starts, int64_t lastFrame);

// One row of the manual list: its start, end and name texts.
struct ManualChapter {
    QString start;
    QString end;
    QString name;
};

// The manual rows, each end lowered to lastFrame; a row that then ends before
// it starts is passed over. A name of blanks gives the row's number.
QList<ChapterRange> ManualChapters(const QList<ManualChapter>& rows, int64_t lastFrame);
