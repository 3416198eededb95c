/*
 * Holds the numbers that a menu structure gives for an embedded AVI against the stream headers of
 * that file. CheckEmbeddedSource looks at the rates first and then calls one helper for each frame
 * range, button and highlight. The helpers append to one shared list and go on, so one fault does
 * not hide the next.
 */
#include "SourceChecks.h"

#include "platform/avifile.h"
#include "platform/impossiblerates.h"

namespace {

// Null for a number past the last stream, which the callers report in the same way as a stream of
// the wrong kind.
const AviStreamInfo* Stream(const AviFile& avi, int number) {
    return number < int(avi.Info().streams) ? &avi.StreamInfo(number) : nullptr;
}

// The menu's picture.
const AviStreamInfo* Picture(const AviFile& avi) {
    const int video = FirstVideoStream(avi);
    return video < 0 ? nullptr : &avi.StreamInfo(video);
}

// A range may touch the length itself only with mayEndAtLength: in a stream of 100 frames, last 99
// passes, 100 passes only with that flag, and 101 is refused.
void CheckFrames(const FrameRange& range, const AviFile& avi, const QString& path, QStringList& reasons) {
    const AviStreamInfo* stream = Stream(avi, range.stream);
    const QString where =
        QStringLiteral("frames out of range: %1 frames %2-%3, but ").arg(range.owner).arg(range.first).arg(range.last);
    if (!stream || stream->type != "vids" || IsSubtitleStream(*stream))
        reasons << where + QStringLiteral("%1 has no video stream %2").arg(path).arg(range.stream);
    else if (range.last > stream->length || (range.last == stream->length && !range.mayEndAtLength))
        reasons
            << where +
                   QStringLiteral("stream %1 of %2 holds %3 frames").arg(range.stream).arg(path).arg(stream->length);
}

void CheckButton(const ButtonRectangle& place, const AviStreamInfo* picture, const QString& path,
                 QStringList& reasons) {
    // Without a picture both sizes are 0, so a button that reaches past 0 is reported.
    const long long width = picture ? picture->frame.right - picture->frame.left : 0;
    const long long height = picture ? picture->frame.bottom - picture->frame.top : 0;
    // The edges may lie on the border: left 580 with width 60 gives 640 and fits a picture 640
    // wide, left 581 does not.
    if (place.left + place.width <= width && place.top + place.height <= height) return;
    reasons << QStringLiteral("rectangle out of the picture: %1 %2 %3 %4 %5, but the menu video of %6 is %7 x %8")
                   .arg(place.owner)
                   .arg(place.left)
                   .arg(place.top)
                   .arg(place.width)
                   .arg(place.height)
                   .arg(path)
                   .arg(width)
                   .arg(height);
}

// Highlight numbers count from 0: a stream of length 5 takes 0 to 4, and 5 is refused.
void CheckHighlight(const ButtonHighlight& highlight, const AviFile& avi, const QString& path, QStringList& reasons) {
    const AviStreamInfo* stream = Stream(avi, highlight.stream);
    const QString where =
        QStringLiteral("missing highlight: %1 highlight %2, but ").arg(highlight.owner).arg(highlight.number);
    if (!stream || !IsSubtitleStream(*stream))
        reasons << where + QStringLiteral("%1 has no highlight stream %2").arg(path).arg(highlight.stream);
    else if (highlight.number >= stream->length)
        reasons << where + QStringLiteral("stream %1 of %2 holds %3 highlights")
                               .arg(highlight.stream)
                               .arg(path)
                               .arg(stream->length);
}

}  // namespace

bool CheckEmbeddedSource(const EmbeddedSource& source, const AviFile& avi, const QString& path, QStringList& reasons) {
    // The list may already hold reasons from earlier checks, so the result rests on whether it
    // grew, not on whether it is empty.
    const qsizetype before = reasons.size();
    // The AVI goes in whole, its rates as declared: a player would time it by a
    // rate the forms that copy streams refuse.
    if (const std::optional<QString> rate = ImpossibleRateInFile(avi))
        reasons << QStringLiteral("unreadable stream: %1: %2").arg(path, *rate);
    for (const FrameRange& range : source.frames) CheckFrames(range, avi, path, reasons);
    for (const ButtonRectangle& place : source.buttons) CheckButton(place, Picture(avi), path, reasons);
    for (const ButtonHighlight& highlight : source.highlights) CheckHighlight(highlight, avi, path, reasons);
    return reasons.size() == before;
}
