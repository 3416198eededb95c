#pragma once
// Editors of the scans of a JPEG an encoder made, for pictures of more scans
// than any picture needs: scans repeated, as a file made to keep its decoder
// busy repeats one of a few bytes thousands of times, and a byte between its
// segments that its decoder passes over. And a JPEG of a restart marker after
// every block, each behind a run of zero bytes its decoder passes over, and
// one whose blocks' data end in a coded 0xFF before such a run.

#include <QByteArray>
#include <vector>

// The JPEG with the scans numbered in scans (from 1, in the file's order), each
// with the segments between the scan before it and it (its tables), repeated
// times over in that order after its last scan.
QByteArray JpegWithScansRepeated(const QByteArray& jpeg, const std::vector<int>& scans, int times);

// The JPEG with a zero byte after its frame header: its decoder passes over it
// with a warning, as over any bytes between its segments.
QByteArray JpegWithAByteAfterItsFrameHeader(const QByteArray& jpeg);

// The JPEG with bytes put after its frame header.
QByteArray JpegWithBytesAfterItsFrameHeader(const QByteArray& jpeg, const QByteArray& bytes);

// A grey baseline JPEG of width x height pixels with a restart marker after
// every block (each its own interval), each block's coded data 24 zero bytes
// (a DC of 0 and 63 AC values of -1 under the standard tables) and padding
// zero bytes more before its marker, which its decoder passes over with a
// warning each time.
QByteArray JpegOfZeroPaddedRestarts(int width, int height, int padding);

// A grey baseline JPEG of width x height pixels of one shade with a restart
// marker after every block, each block's coded data ending in a coded 0xFF
// (0xFF 0) and padding zero bytes more before its marker, which its decoder
// passes over with a warning, some of them taken into its bits ahead.
QByteArray JpegOfRestartsPaddedAfterACodedFF(int width, int height, int padding);
