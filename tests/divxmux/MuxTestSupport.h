#pragma once
// Helpers of the muxer's tests: highlight bitmaps written by hand, runs of the
// muxer in the test process or as the program, and the sample project copy.
// Reading packets back and decoding highlights: support/MediaProbe.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

// A 4-bit BMP of width x height whose pixel (x, y) holds index(x, y); bottom-up
// rows unless topDown. The colour table is the overlays' base one.
QByteArray FourBitBmp(int width, int height, const std::function<int(int, int)>& index, bool topDown = false);

// A linker file as the build writes it: the palette of a menu whose colours are
// red, yellow and white, an empty line, the sub-palette, and bitmap n of
// bitmaps at n seconds over the whole frame (0 0 right bottom).
QByteArray LinkerText(const QStringList& bitmaps, int right, int bottom);

struct MuxRun {
    int exitCode = -1;
    QString out;
    QString errors;
};
// The muxer's core in the test process, from folder.
MuxRun RunMuxer(const QStringList& arguments, const QString& folder);
// The muxer program itself, started in folder as from a user's shell, with a
// file-size limit when one is given (StartAsFromAShell); a run the system ends
// has the exit code -1.
MuxRun RunMuxerProgram(const QStringList& arguments, const QString& folder,
                       std::optional<qint64> fileSizeLimit = std::nullopt);

// A project copy as the build hands it to the muxer: two titles with chapters,
// a menu with three buttons (play title 1; play chapter 2 of title 2; show the
// menu again) whose highlights come from the menu file menuFile, and a second
// menu without buttons from menu2File, whose frame range ends at 10, the frame
// count of the menu files the tests make, as the new-menu dialog proposes it.
QByteArray SampleProjectCopy(const QString& title1, const QString& title2, const QString& menuFile,
                             const QString& menu2File);

// The inspector's text of that copy, without its "avi" lines.
extern const char* const kSampleInfo;
