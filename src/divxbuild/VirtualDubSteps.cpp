/*
 * Runs VirtualDubMod on scripts made by VirtualDubScripts. Each step writes its script into the
 * run's folder under a fixed name and then starts the encoder there, so two steps must not share a
 * folder at the same time. The still video is the picture series over again, with numbered copies
 * of one picture as the series.
 */
#include "divxbuild/VirtualDubSteps.h"

#include "divxbuild/MenuVideoFiles.h"
#include "divxbuild/VirtualDubScripts.h"
#include "options/ToolPathDialog.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"

namespace {

void RunScript(const QString& folder, const QString& scriptPath) {
    const QString virtualDub = FromCurrentFolder(EncoderPath(Settings().virtualDubPath, "VirtualDubMod.exe"));
    RunEncoder(VirtualDubCommandLine(virtualDub, scriptPath), WindowStyle::MinimizedNoFocus, folder);
}

}  // namespace

void ReencodeAviWithVDub(const QString& folder, const QString& temporaryAvi, const QString& output,
                         const QString& soundPath) {
    const QString script = JoinPath(folder, "vDub.vcf");
    WriteNewFile(script, ReencodeScript(temporaryAvi, output, soundPath));
    RunScript(folder, script);
}

bool EncodeImageSequenceWithVDub(const QString& folder, const QString& firstPicture, const QString& output,
                                 double frameRate, const QString& soundPath) {
    const QString script = JoinPath(folder, "vDubTEST.vcf");
    WriteNewFile(script, PictureSeriesScript(firstPicture, output, frameRate, soundPath));
    RunScript(folder, script);
    return true;
}

bool BuildStillVideoWithVDub(const QString& folder, const QString& picture, const QString& output, double frameRate,
                             const QString& soundPath) {
    // The copies must all exist before the encoder opens number 1, as it finds the rest by their
    // numbers.
    for (int i = 1; i <= StillCopyCount(frameRate); ++i) CopyNewFile(picture, StillCopyPath(folder, picture, i));
    return EncodeImageSequenceWithVDub(folder, StillCopyPath(folder, picture, 1), output, frameRate, soundPath);
}

// Five seconds' worth of frames: 25 gives 125 copies, and 29.97 rounds to 30 and gives 150. A rate
// that rounds to 0 gives none.
int StillCopyCount(double frameRate) { return 5 * int(RoundHalfEven(frameRate)); }

QString StillCopyPath(const QString& folder, const QString& picture, int number) {
    const qsizetype dot = picture.lastIndexOf('.');
    // The extension keeps its dot, so copy 3 of "menu.jpg" becomes "VD3.jpg".
    const QString extension = dot < 0 ? QStringLiteral(".bmp") : picture.mid(dot);
    return JoinPath(folder, "VD" + QString::number(number) + extension);
}
