#pragma once
// Editors of the scans of a JPEG an encoder made, for pictures of more scans
// than any picture needs: scans repeated, as a file made to keep its decoder
// busy repeats one of a few bytes thousands of times, and a byte between its
// segments that its decoder passes over.

#include <QByteArray>
#include <vector>

// The JPEG with the scans numbered in scans (from 1, in the file's order), each
// with the segments between the scan before it and it (its tables), repeated
// times over in that order after its last scan.
QByteArray JpegWithScansRepeated(const QByteArray& jpeg, const std::vector<int>& scans, int times);

// The JPEG with a zero byte after its frame header: its decoder passes over it
// with a warning, as over any bytes between its segments.
QByteArray JpegWithAByteAfterItsFrameHeader(const QByteArray& jpeg);
