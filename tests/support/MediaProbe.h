#pragma once
// Looking into media files that the program and its tools wrote: the streams
// as ffprobe reports them, and the colours of the decoded video frames.

#include <QJsonArray>
#include <QList>
#include <QRgb>
#include <QString>

// ffprobe's streams of a file with the given stream entries ("codec_type,nb_frames"),
// with packet counts (nb_read_packets) when countPackets is set; an empty array
// when ffprobe is not installed or cannot read the file.
QJsonArray FfprobeStreams(const QString& path, const QString& entries, bool countPackets = false);

// The colour at the centre of every decoded frame of the first video stream, in order.
QList<QRgb> FrameColours(const QString& path);

// Whether two colours differ by at most tolerance in each channel (lossy video).
bool NearColour(QRgb a, QRgb b, int tolerance = 16);
