#include "divxbuild/VirtualDubSteps.h"

#include "divxbuild/MenuVideoFiles.h"
#include "divxbuild/VirtualDubScripts.h"
#include "options/ToolPathDialog.h"
#include "platform/app.h"
#include "platform/vbcompat.h"
#include "services/ProgramSettings.h"

namespace {

QString ScriptPath(const QString& name) { return AppPath() + '/' + name; }

void RunScript(const QString& scriptPath) {
    const QString virtualDub = EncoderPath(Settings().virtualDubPath, "VirtualDubMod.exe");
    RunEncoder(VirtualDubCommandLine(virtualDub, scriptPath), WindowStyle::MinimizedNoFocus);
}

}  // namespace

void ReencodeAviWithVDub(const QString& temporaryAvi, const QString& output, const QString& soundPath) {
    const QString script = ScriptPath("vDub.vcf");
    WriteNewFile(script, ReencodeScript(temporaryAvi, output, soundPath));
    RunScript(script);
    DeleteIfPresent(temporaryAvi);
    DeleteIfPresent(script);
}

bool EncodeImageSequenceWithVDub(const QString& firstPicture, const QString& output, double frameRate,
                                 const QString& soundPath) {
    const QString script = ScriptPath("vDubTEST.vcf");
    WriteNewFile(script, PictureSeriesScript(firstPicture, output, frameRate, soundPath));
    RunScript(script);
    DeleteIfPresent(script);
    return true;
}

bool BuildStillVideoWithVDub(const QString& picture, const QString& output, double frameRate,
                             const QString& soundPath) {
    const int copies = StillCopyCount(frameRate);
    for (int i = 1; i <= copies; ++i) {
        DeleteIfPresent(StillCopyPath(picture, i));
        CopyNewFile(picture, StillCopyPath(picture, i));
    }
    DeleteIfPresent(StillCopyPath(picture, copies + 1));
    EncodeImageSequenceWithVDub(StillCopyPath(picture, 1), output, frameRate, soundPath);
    for (int i = 1; i <= copies; ++i) DeleteIfPresent(StillCopyPath(picture, i));
    return true;
}

int StillCopyCount(double frameRate) { return 5 * int(RoundHalfEven(frameRate)); }

QString StillCopyPath(const QString& picture, int number) {
    const qsizetype dot = picture.lastIndexOf('.');
    const QString extension = dot < 0 ? QStringLiteral(".bmp") : picture.mid(dot);
    return AppPath() + "/tmp/VD" + QString::number(number) + extension;
}
