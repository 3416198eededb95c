#include "divxbuild/MenuVideoBuilders.h"

#include "divxbuild/BuildFiles.h"
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "divxbuild/cMemDC.h"
#include "divxbuild/MenuVideoFiles.h"
#include "divxbuild/StepBox.h"
#include "divxbuild/VirtualDubSteps.h"
#include "options/frmCliPath.h"
#include "options/frmVirtualDubPath.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/runfolder.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int kLargestWidth = 720;
constexpr int kLargestHeight = 576;
const QString kVirtualDub = QStringLiteral("VirtualDubMod.exe");
const QString kCli = QStringLiteral("cli.exe");

QString Msg(int number, const QString& english) { return GetMsg(QStringLiteral("Module1"), number, english); }

void WarnWhenTooLarge(const cBmp& picture) {
    if (picture.Width() > kLargestWidth || picture.Height() > kLargestHeight)
        MsgBox(Msg(8, "Be sure that image size is not more than 720x576 pixels"), vbOKOnly, AppTitle());
}

bool UsesVirtualDub() { return Settings().MethodForPicToMenu == 0; }
bool RenamesOnly() { return !UsesVirtualDub() && Settings().DonNotInvolveCliExe; }

// The encoder's path must name a file; when it does not, its dialog asks for
// one. False when the dialog was not confirmed.
bool ToolReady() {
    if (RenamesOnly()) return true;
    const bool virtualDub = UsesVirtualDub();
    const QString& stored = virtualDub ? Settings().virtualDubPath : Settings().cliPath;
    if (ToolPathFound(EncoderPath(stored, virtualDub ? kVirtualDub : kCli))) return true;
    std::unique_ptr<ToolPathDialog> dialog;
    if (virtualDub) dialog = std::make_unique<frmVirtualDubPath>();
    else
        dialog = std::make_unique<frmCliPath>();
    ShowModal(*dialog);
    return Shared().DialogOK;
}

QString ToolPath() {
    if (RenamesOnly()) return QString();
    return FromCurrentFolder(UsesVirtualDub() ? EncoderPath(Settings().virtualDubPath, kVirtualDub)
                                              : EncoderPath(Settings().cliPath, kCli));
}

// The AVI writer set up as the builders use it.
void ConfigureWriter(cAVICreator& writer, const QString& temporaryAvi, double frameRate) {
    writer.Filename = temporaryAvi;
    StepBox("After create");
    writer.VideoTypeFourCC = cAVICreator::FourCCFromString("vids");
    writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
    writer.bitsPerPixel = 24;
    writer.FrameDuration = 1;
    writer.dwRate = CLng(frameRate * 1000);
    writer.name = "video from " + AppTitle();
}

// cli.exe encodes the temporary AVI, in a visible batch that ends with a pause
// when ShowDOScli is set; the batch, as the encoder, in the run's folder.
void EncodeWithCli(const QString& folder, const QString& temporaryAvi, const QString& output) {
    StepBox("Before involving cli.exe");
    const QString commandLine = CliCommandLine(ToolPath(), temporaryAvi, output);
    if (Settings().ShowDOScli) {
        const QString batch = JoinPath(folder, "__runcli__.bat");
        WriteNewFile(batch, (commandLine + "\r\npause\r\n").toUtf8());
        RunEncoder(Quoted(batch), WindowStyle::NormalFocus, folder);
    } else {
        RunEncoder(commandLine, WindowStyle::Hidden, folder);
    }
    StepBox("After involving cli.exe");
}

void TellError(const VbError& error, bool withNumber, QString* failure) {
    if (error.Number() == kMenuVideoInterrupted) return;  // stopped, not failed
    QString text = Msg(2, "An error occurred whilst creating the AVI: ") + error.Description();
    // Our own failures name in their description what failed; their number would tell nothing more.
    if (withNumber && error.Number() != kMenuVideoError) text += "\r\n" + QString::number(error.Number());
    TellMenuVideoFailure(text, vbOKOnly | vbExclamation, failure);
}

// What the builders do differently: one picture made a still, or a series of
// pictures, read from files or handed over in memory one at a time.
struct Pictures {
    QStringList paths;
    bool still = false;
    const MenuFrames* frames = nullptr;

    int Count() const { return frames ? frames->count : int(paths.size()); }
    void Load(int index, cBmp& picture) const {
        if (!frames) return picture.Load(paths[index]);
        const QImage frame = frames->frame(index);
        if (frame.isNull()) RaiseMenuVideoError("No picture for frame " + QString::number(index));
        picture.Init(RegisterBitmapHandle(frame.convertToFormat(QImage::Format_RGB32)));
    }
    int64_t TemporaryFrames(double frameRate) const { return still ? 1 + 5 * int64_t(CLng(frameRate)) : Count() + 1; }
};

// Writes the temporary AVI; false when its stream could not be created. On an
// error the writer, as it goes, closes the file.
bool WriteTemporaryAvi(const Pictures& pictures, const QString& temporaryAvi, double frameRate) {
    StepBox("Before create avi");
    cMemDC dc;
    dc.Create();
    cAVICreator writer;
    ConfigureWriter(writer, temporaryAvi, frameRate);
    cBmp picture;
    if (pictures.still) {
        pictures.Load(0, picture);
        WarnWhenTooLarge(picture);
    }
    StepBox("After load");
    dc.SelectObject(picture);
    dc.UnselectObject();
    if (!pictures.still) pictures.Load(0, picture);
    StepBox("Before stream create");
    const bool created = writer.StreamCreate(picture);
    if (!created) {
        StepBox("Stream create error");
    } else if (pictures.still) {
        StepBox("FPS " + QLocale().toString(frameRate));
        for (int32_t i = 0; i < 5 * CLng(frameRate); ++i) {
            dc.SelectObject(picture);
            writer.StreamAdd(picture);
            dc.UnselectObject();
        }
    } else {
        for (int i = 0; i < pictures.Count(); ++i) {
            pictures.Load(i, picture);
            WarnWhenTooLarge(picture);
            dc.SelectObject(picture);
            writer.StreamAdd(picture);
            dc.UnselectObject();
        }
    }
    writer.StreamClose();
    StepBox("After stream close");
    return created;
}

// The temporary AVI could not be begun: the writer has told it in its box; a
// caller that words it itself is told too, for an empty failure is the user's cancel.
bool FirstFrameNotWritten(QString* failure) {
    if (failure) *failure = Msg(2, "An error occurred whilst creating the AVI: ") + "its first frame was not written";
    return false;
}

// The temporary AVI renamed to the output. It is a part of the output's
// (PartEnding::Avi), locked before it bears its name and until the builder
// ends, so that another copy's builder tells it from one a killed builder
// left; a builder's own goes with it, also where an error ends it.
bool RenameTemporaryVideo(const Pictures& pictures, const QString& output, double frameRate, QString* failure) {
    OutputFile temporary(output, PartEnding::Avi);
    if (QString why; !temporary.Open(why)) RaiseMenuVideoError("Can not write file " + temporary.Path() + ": " + why);
    const QString& temporaryAvi = temporary.TemporaryPath();
    if (!WriteTemporaryAvi(pictures, temporaryAvi, frameRate)) return FirstFrameNotWritten(failure);
    // Checked before it takes the output's name: a video that is not whole replaces nothing.
    RequireMenuVideo(temporaryAvi, pictures.TemporaryFrames(frameRate), output);
    if (QString why; !temporary.Commit(why))
        RaiseMenuVideoError("Can not move " + temporaryAvi + " to " + output + ": " + why);
    return true;
}

// An encoder runs in a folder of the run's own in the work folder, where its
// input (the temporary AVI or the picture copies), its script or batch and the
// video it makes are written: the files it leaves where it runs or beside any
// of them go with that folder, and none can meet a file of the user's. The
// video, once checked there, takes the output's place whole.
bool EncodeInRunFolder(const Pictures& pictures, const QString& output, double frameRate, const QString& soundPath,
                       QString* failure) {
    RunFolder run(WorkFolder(), QFileInfo(ToolPath()).fileName());
    if (QString why; !run.Make(why))
        RaiseMenuVideoError("Can not make a folder for the encoder in " + WorkFolder() + ": " + why);
    const QString video = run.File(QFileInfo(output).fileName());
    int64_t frames = 0;
    // Frames in memory always go through the temporary AVI: no picture files.
    if (UsesVirtualDub() && Settings().UseOnlyVD && !pictures.frames) {
        const QString first = FromCurrentFolder(pictures.paths.first());
        if (pictures.still) {
            cBmp picture;
            picture.Load(first);
            WarnWhenTooLarge(picture);
            BuildStillVideoWithVDub(run.Path(), first, video, frameRate, soundPath);
            frames = StillCopyCount(frameRate);
        } else {
            EncodeImageSequenceWithVDub(run.Path(), first, video, frameRate, soundPath);
            frames = pictures.paths.size();
        }
    } else {
        const QString temporaryAvi = run.File(NameWithEnding(QFileInfo(output).fileName(), ".avi.avi"));
        if (!WriteTemporaryAvi(pictures, temporaryAvi, frameRate)) return FirstFrameNotWritten(failure);
        if (UsesVirtualDub()) ReencodeAviWithVDub(run.Path(), temporaryAvi, video, soundPath);
        else
            EncodeWithCli(run.Path(), temporaryAvi, video);
        frames = pictures.TemporaryFrames(frameRate);
    }
    RequireMenuVideo(video, frames, output);
    if (const FileWriteResult moved = MoveFile(video, output); !moved)
        RaiseMenuVideoError("Can not move " + video + " to " + output + ": " + moved.failure);
    return true;
}

bool Build(const Pictures& pictures, const QString& givenOutput, double frameRate, const QString& givenSound,
           QString* failure) {
    // Encoders run while the builder holds the work folder, where their run folders lie.
    std::shared_ptr<FileLock> hold;
    try {
        if (!RenamesOnly()) hold = HoldWorkFolder();
    } catch (const VbError& refused) {
        TellMenuVideoFailure(refused.Description(), vbOKOnly | vbExclamation, failure);
        return false;
    }
    // The encoder runs elsewhere: a path given from the current folder is handed to it whole.
    const QString output = FromCurrentFolder(givenOutput);
    const QString soundPath = FromCurrentFolder(givenSound);
    try {
        if (pictures.Count() == 0) RaiseMenuVideoError("No picture to make the video from");
        RequireQuotable(QStringList{output, soundPath, AppPath()} + pictures.paths);
        if (!ToolReady()) return false;
        RequireQuotable({ToolPath()});
        DeleteStalePartsBesideOutput(output);
        if (RenamesOnly()) return RenameTemporaryVideo(pictures, output, frameRate, failure);
        return EncodeInRunFolder(pictures, output, frameRate, soundPath, failure);
    } catch (const VbError& error) {
        TellError(error, pictures.still, failure);
        return false;
    }
}

}  // namespace

QString CliCommandLine(const QString& cliPath, const QString& temporaryAvi, const QString& output) {
    return Quoted(cliPath) + " -i " + Quoted(temporaryAvi) + " -o " + Quoted(output) + " -q";
}

bool BuildAviFromPic(const QString& output, const QString& picture, double frameRate, const QString& soundPath,
                     QString* failure) {
    if (!FileExists(picture)) {
        TellMenuVideoFailure(Msg(1, "Image not found"), vbOKOnly, failure);
        return false;
    }
    return Build({{picture}, true}, output, frameRate, soundPath, failure);
}

bool BuildAviFromPics(const QString& output, const QStringList& pictures, double frameRate, const QString& soundPath,
                      QString* failure) {
    return Build({pictures, false}, output, frameRate, soundPath, failure);
}

bool BuildAviFromFrames(const QString& output, const MenuFrames& frames, double frameRate, const QString& soundPath,
                        QString* failure) {
    return Build({{}, false, &frames}, output, frameRate, soundPath, failure);
}

void TellMenuVideoFailure(const QString& text, int style, QString* failure, QWidget* owner) {
    if (failure) *failure = text;
    else
        MsgBox(text, style, AppTitle(), owner);
}
