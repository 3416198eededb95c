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
    TemporaryFiles temporary({temporaryAvi, script});
    WriteNewFile(script, ReencodeScript(temporaryAvi, output, soundPath));
    RunScript(script);
    temporary.Delete();
}

bool EncodeImageSequenceWithVDub(const QString& firstPicture, const QString& output, double frameRate,
                                 const QString& soundPath) {
    const QString script = ScriptPath("vDubTEST.vcf");
    TemporaryFiles temporary({script});
    WriteNewFile(script, PictureSeriesScript(firstPicture, output, frameRate, soundPath));
    RunScript(script);
    temporary.Delete();
    return true;
}

bool BuildStillVideoWithVDub(const QString& picture, const QString& output, double frameRate,
                             const QString& soundPath) {
    QStringList copies;
    for (int i = 1; i <= StillCopyCount(frameRate); ++i) copies << StillCopyPath(picture, i);
    TemporaryFiles temporary(copies);
    for (const QString& copy : copies) {
        DeleteIfPresent(copy);
        CopyNewFile(picture, copy);
    }
    DeleteIfPresent(StillCopyPath(picture, int(copies.size()) + 1));
    EncodeImageSequenceWithVDub(StillCopyPath(picture, 1), output, frameRate, soundPath);
    temporary.Delete();
    return true;
}

int StillCopyCount(double frameRate) { return 5 * int(RoundHalfEven(frameRate)); }

QString StillCopyPath(const QString& picture, int number) {
    const qsizetype dot = picture.lastIndexOf('.');
    const QString extension = dot < 0 ? QStringLiteral(".bmp") : picture.mid(dot);
    return AppPath() + "/tmp/VD" + QString::number(number) + extension;
}
