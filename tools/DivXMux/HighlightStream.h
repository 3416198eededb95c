#pragma once
// The subtitle stream of a menu's highlights: packet n is bitmap n of the
// linker file, encoded as a DivX (XSUB) subtitle at its time and rectangle,
// with pixel index k drawn in the linker's colour k and index 0 transparent.

#include "LinkerFile.h"
#include "platform/ffmpeg.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct HighlightPacket {
    QByteArray data;
    int64_t startMs = 0;
    int64_t durationMs = 0;
};

struct HighlightStream {
    CodecParameters parameters;
    std::vector<HighlightPacket> packets;
};

// Reads the linker file at linkerPath and its bitmaps (relative to its folder)
// and encodes them for a video of width x height; nothing, with one reason per
// fault, when any cannot be read.
std::optional<HighlightStream> MakeHighlightStream(const QString& linkerPath, int width, int height,
                                                   QStringList& reasons);
