#pragma once
// The scripts that have "VirtualDubMod.exe" make a menu video: "vDub.vcf"
// re-encodes a temporary AVI, "vDubTEST.vcf" encodes a numbered series of
// pictures as DivX. Each line is one call ended by CR LF, and every "\" of a
// path is doubled, as the script language reads it.

#include <cstdint>
#include <QByteArray>
#include <QString>

// Every "\" doubled.
QString DoubleBackslashes(const QString& path);

// The sound's type code by the last four characters of its path, in upper
// case: ".WAV" 0x00000201, ".AC3" 0x00000203, ".MP" followed by anything
// 0x00000202, any other 0x00000201.
QString AudioTypeCode(const QString& soundPath);

// The call that adds the sound, without its line end; empty when the path is
// empty or no file is there.
QString AudioLine(const QString& soundPath);

// 1 000 000 divided by the frame rate, a half rounded to the even number.
int64_t FrameDurationMicroseconds(double frameRate);

// "vDub.vcf": the temporary AVI re-encoded with its own compressor into output.
QByteArray ReencodeScript(const QString& temporaryAvi, const QString& output, const QString& soundPath);
// "vDubTEST.vcf": the series beginning with firstPicture encoded as DivX at the frame rate.
QByteArray PictureSeriesScript(const QString& firstPicture, const QString& output, double frameRate,
                               const QString& soundPath);

// The command line that runs a script: the program and "-s" with the script,
// each in double quotes, then "/x".
QString VirtualDubCommandLine(const QString& virtualDubPath, const QString& scriptPath);
