#pragma once
// A stream whose rate FFmpeg's reader cannot hold (ImpossibleRate, avifile.h),
// worded alike wherever a file is refused for one: by the muxer's forms that
// copy streams, by its final file, which holds each title's AVI whole, and by
// the project checks, which tell of a title before the build meets it.

#include "platform/avifile.h"

#include <optional>
#include <QString>

// A stream's kind (StreamKindOf) in a message: "video", "audio", "subtitle" or "other".
QString StreamKindWord(AviStreamKind kind);

// For the n-th (from 1) stream of its kind that declares a rate FFmpeg's
// reader cannot hold, the words "its video stream #1 declares the impossible
// rate 4294967295/1"; nothing for any other rate.
std::optional<QString> ImpossibleRateOfStream(const AviStreamInfo& stream, int n);
// The same for the first stream of the file that declares one, the streams
// counted as FFmpeg's reader lists them; nothing when none does.
std::optional<QString> ImpossibleRateInFile(const AviFile& avi);
