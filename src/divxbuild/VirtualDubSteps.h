#pragma once
// The steps in which "VirtualDubMod.exe" makes a menu video from a script it
// runs minimized, without the focus: re-encoding a temporary AVI, encoding a
// numbered series of pictures, and encoding copies of one picture. Each step
// raises its failures (MenuVideoFiles) to the builder that called it.
//
// Each runs VirtualDubMod in folder, the run's own (platform/runfolder.h), and
// writes its script and picture copies there: files of fixed names, which go
// with the folder, however the step ended, and with them whatever VirtualDubMod
// left there.

#include <QString>

// "vDub.vcf" re-encodes the temporary AVI into output, with the sound.
void ReencodeAviWithVDub(const QString& folder, const QString& temporaryAvi, const QString& output,
                         const QString& soundPath);
// "vDubTEST.vcf" on the series beginning with firstPicture. Returns true.
bool EncodeImageSequenceWithVDub(const QString& folder, const QString& firstPicture, const QString& output,
                                 double frameRate, const QString& soundPath);
// Copies the picture as "VD1" to "VDn" (n = 5 × the rounded rate, the
// picture's extension kept, ".bmp" without one) and encodes the series.
// Returns true.
bool BuildStillVideoWithVDub(const QString& folder, const QString& picture, const QString& output, double frameRate,
                             const QString& soundPath);

// The n of BuildStillVideoWithVDub, and the path of copy number in folder.
int StillCopyCount(double frameRate);
QString StillCopyPath(const QString& folder, const QString& picture, int number);
