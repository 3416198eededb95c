/*
 * Builds the words for a stream's impossible rate, walking a file's streams in index order and
 * stopping at the first one at fault.
 */
#include "platform/impossiblerates.h"

#include <map>

QString StreamKindWord(AviStreamKind kind) {
    switch (kind) {
    case AviStreamKind::Video: return QStringLiteral("video");
    case AviStreamKind::Audio: return QStringLiteral("audio");
    case AviStreamKind::Subtitle: return QStringLiteral("subtitle");
    case AviStreamKind::Other: break;
    }
    return QStringLiteral("other");
}

std::optional<QString> ImpossibleRateOfStream(const AviStreamInfo& stream, int n) {
    const std::optional<QString> rate = ImpossibleRate(stream);
    if (!rate) return std::nullopt;
    return QStringLiteral("its %1 stream #%2 %3").arg(StreamKindWord(StreamKindOf(stream))).arg(n).arg(*rate);
}

std::optional<QString> ImpossibleRateInFile(const AviFile& avi) {
    std::map<AviStreamKind, int> counted;
    // The count rises for every stream, even one with a possible rate, and a new kind starts from
    // 0: of video, audio, audio with only the last at fault, the words name audio stream #2.
    for (int i = 0; const AviStreamInfo* stream = avi.StreamOfFfmpegIndex(i); ++i)
        if (const std::optional<QString> rate = ImpossibleRateOfStream(*stream, ++counted[StreamKindOf(*stream)]))
            return rate;
    return std::nullopt;
}
