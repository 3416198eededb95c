#pragma once
// An encoder as a user may choose one: a script that runs our own cli.exe or
// VirtualDubMod.exe with its arguments and then writes the side files such an
// encoder leaves, of fixed names, where it runs, beside its input and beside
// its output, over any file of those names there.

#include "support/TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The side files' names, sorted, and what each holds.
inline const QStringList kSideFiles{"info-1.mdat", "out.log", "statistics.xml", "vid-0.avi"};
inline const QByteArray kLeftByTheEncoder = "left by the encoder\n";

enum class EncoderKind {
    Cli,         // -i input -o output -q
    VirtualDub,  // -sscript /x: the script is its input, and its last line names its output
};

// Writes the stand-in at path, executable, for our encoder at built; after, shell
// lines, run at its end.
inline void WriteSideFileEncoder(const QString& path, const QString& built, EncoderKind kind,
                                 const QByteArray& after = {}) {
    const QByteArray places = kind == EncoderKind::Cli
                                  ? "input=$2 output=$4\n"
                                  : "input=${1#-s}\n"
                                    "output=$(sed -n 's/^VirtualDub\\.SaveAVI(\"\\(.*\\)\");.*/\\1/p' \"$input\")\n";
    WriteTestFile(path, "#!/bin/sh\n" + places + '"' + QFile::encodeName(built) + "\" \"$@\" || exit\n" +
                            "beside_input=$(dirname \"$input\") beside_output=$(dirname \"$output\")\n"
                            "for side in " +
                            kSideFiles.join(' ').toUtf8() +
                            "; do\n"
                            "  for place in . \"$beside_input\" \"$beside_output\"; do\n"
                            "    printf 'left by the encoder\\n' >\"$place/$side\"\n"
                            "  done\n"
                            "done\n" +
                            after);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
