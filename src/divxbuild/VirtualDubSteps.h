#pragma once
// The steps in which "VirtualDubMod.exe" makes a menu video from a script it
// runs minimized, without the focus: re-encoding a temporary AVI, encoding a
// numbered series of pictures, and encoding copies of one picture. Each step
// raises its failures (MenuVideoFiles) to the builder that called it. Neither
// script nor picture copy is left after a step, however it ended, nor the
// temporary AVI after the re-encoding. The scripts and copies have the same
// names for every copy of the program started from one program folder: the
// caller holds the work folder meanwhile, as the builders do.

#include <QString>

// The temporary AVI, then "vDub.vcf" in the program folder, are deleted after the run.
void ReencodeAviWithVDub(const QString& temporaryAvi, const QString& output, const QString& soundPath);
// "vDubTEST.vcf" on the series beginning with firstPicture. Returns true.
bool EncodeImageSequenceWithVDub(const QString& firstPicture, const QString& output, double frameRate,
                                 const QString& soundPath);
// Copies the picture as "VD1" to "VDn" in the work folder (n = 5 × the rounded
// rate, the picture's extension kept, ".bmp" without one), deletes a copy n + 1
// left from an earlier run, and encodes the series. Returns true.
bool BuildStillVideoWithVDub(const QString& picture, const QString& output, double frameRate, const QString& soundPath);

// The n of BuildStillVideoWithVDub, and the path of copy number.
int StillCopyCount(double frameRate);
QString StillCopyPath(const QString& picture, int number);
