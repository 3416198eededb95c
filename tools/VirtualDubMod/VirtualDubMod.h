#pragma once
// "VirtualDubMod.exe": runs a script of calls that makes menu videos, then ends.
//
//   VirtualDubMod.exe -s<script> /x
//
// The calls and what they mean here:
//   VirtualDub.Open("file",0,0)            the source: an AVI, or a picture that
//                                          starts a numbered series
//   VirtualDub.RemoveInputStreams()        the source's own sound is dropped
//   VirtualDub.stream[0].SetSource("file",code)
//                                          the sound: the file's first audio stream,
//                                          copied whole (its content decides, not code)
//   VirtualDub.video.SetFrameRate(us,1)    0 keeps the source's rate; otherwise
//                                          exactly 1000000/us frames per second
//   VirtualDub.video.SetMode(m)            0: direct stream copy, the source's
//                                          compressed frames (an AVI's MPEG-4 Part 2)
//                                          copied as they are, tagged "DIVX", the
//                                          compression left aside; any other mode
//                                          (the default) decodes and compresses again
//   VirtualDub.video.SetCompression()      the source's own compressor (MPEG-4 Part 2)
//   VirtualDub.video.SetCompression(0x78766964,a,b,c)
//                                          DivX: MPEG-4 Part 2 tagged "DIVX"
//   VirtualDub.video.SetDepth(a,b), .SetIVTC(a,b,c,d),
//   VirtualDub.video.filters.Clear(), VirtualDub.subset.Delete()
//                                          accepted; nothing to do here
//   VirtualDub.SaveAVI("file")             encodes the video into the file
//
// Calls run in order; the first that fails ends the run with its reason on err.
// Progress of each SaveAVI goes to out as key=value lines. Exit code 0 on
// success, 1 when the script or a call failed, 2 for a command line it does
// not take.

#include "Script.h"

#include <ostream>
#include <QStringList>

class Progress;

// Runs the calls; false with the reason of the first that failed.
bool RunScript(const QList<ScriptCall>& calls, Progress& progress, QString& reason);

int RunVirtualDubMod(const QStringList& arguments, std::ostream& out, std::ostream& err);
