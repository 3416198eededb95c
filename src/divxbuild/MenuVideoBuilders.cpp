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
#include "platform/replacedfiles.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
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
    return UsesVirtualDub() ? EncoderPath(Settings().virtualDubPath, kVirtualDub)
                            : EncoderPath(Settings().cliPath, kCli);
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

// Whether anything bears the name: a file, a folder or a link, also one that leads nowhere.
bool NameTaken(const QString& path) {
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// The side files cli.exe may leave beside its input, of fixed names, that this
// run alone can make: those of names no file bears before it runs. A file of
// the user's that bears such a name is not the encoder's, and stays.
QStringList SideFilesThisRunMayMake(const QString& folder) {
    QStringList files;
    for (const char* name : {"vid-0.avi", "statistics.xml", "info-1.mdat"})
        if (const QString file = JoinPath(folder, name); !NameTaken(file)) files << file;
    return files;
}

// cli.exe encodes the temporary AVI, in a visible batch that ends with a pause
// when ShowDOScli is set; the temporary AVI and the side files the encoder made go afterwards.
void EncodeWithCli(const QString& temporaryAvi, const QString& output) {
    StepBox("Before involving cli.exe");
    const QString commandLine = CliCommandLine(ToolPath(), temporaryAvi, output);
    const QString batch = AppPath() + "/__runcli__.bat";
    TemporaryFiles encoderFiles(SideFilesThisRunMayMake(GetPathOfFile(temporaryAvi)) << temporaryAvi);
    TemporaryFiles batchFiles({LogPathFor(batch), batch});
    if (Settings().ShowDOScli) {
        WriteNewFile(batch, (commandLine + "\r\npause\r\n").toUtf8());
        RunEncoder(Quoted(batch), WindowStyle::NormalFocus);
    } else {
        RunEncoder(commandLine, WindowStyle::Hidden);
    }
    batchFiles.Delete();
    StepBox("After involving cli.exe");
    encoderFiles.Delete();
}

// The output from the temporary AVI, by the method of the options, holding the frames it should.
void Encode(OutputFile& temporary, const QString& output, const QString& soundPath, int64_t frames) {
    const QString& temporaryAvi = temporary.TemporaryPath();
    if (RenamesOnly()) {
        // Checked before it takes the output's name: a video that is not whole replaces nothing.
        RequireMenuVideo(temporaryAvi, frames);
        QString why;
        if (!temporary.Commit(why)) RaiseMenuVideoError("Can not move " + temporaryAvi + " to " + output + ": " + why);
        return;
    }
    if (UsesVirtualDub()) ReencodeAviWithVDub(temporaryAvi, output, soundPath);
    else
        EncodeWithCli(temporaryAvi, output);
    RequireMenuVideo(output, frames);
}

void TellError(const VbError& error, bool withNumber, QString* failure) {
    QString text = Msg(2, "An error occurred whilst creating the AVI: ") + error.Description();
    // Our own failures name in their description what failed; their number would tell nothing more.
    if (withNumber && error.Number() != kMenuVideoError) text += "\r\n" + QString::number(error.Number());
    TellMenuVideoFailure(text, vbOKOnly | vbExclamation, failure);
}

// The temporary AVI: a part of the output's (PartEnding::Avi, a name the
// encoders read as an AVI's), locked before it bears its name and until the
// builder ends, so that another copy's builder tells it from one a killed
// builder left. A builder's own goes with it, also where an error ends it.
void OpenTemporaryVideo(OutputFile& temporary) {
    if (QString why; !temporary.Open(why)) RaiseMenuVideoError("Can not write file " + temporary.Path() + ": " + why);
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

bool Build(const Pictures& pictures, const QString& output, double frameRate, const QString& soundPath,
           QString* failure) {
    // Every encoder works with files of fixed names in the program and work
    // folders, which other copies of the program share: VirtualDubMod's scripts
    // and picture copies, cli.exe's batch (deleted also when it runs without one).
    std::shared_ptr<FileLock> hold;
    try {
        if (!RenamesOnly()) hold = HoldWorkFolder();
    } catch (const VbError& refused) {
        TellMenuVideoFailure(refused.Description(), vbOKOnly | vbExclamation, failure);
        return false;
    }
    try {
        if (pictures.Count() == 0) RaiseMenuVideoError("No picture to make the video from");
        RequireQuotable(QStringList{output, soundPath, AppPath()} + pictures.paths);
        if (!ToolReady()) return false;
        RequireQuotable({ToolPath()});
        DeleteStalePartsBesideOutput(output);
        // Frames in memory always go through the temporary AVI: no picture files.
        if (UsesVirtualDub() && Settings().UseOnlyVD && !pictures.frames) {
            if (pictures.still) {
                cBmp picture;
                picture.Load(pictures.paths.first());
                WarnWhenTooLarge(picture);
                BuildStillVideoWithVDub(pictures.paths.first(), output, frameRate, soundPath);
                RequireMenuVideo(output, StillCopyCount(frameRate));
            } else {
                EncodeImageSequenceWithVDub(pictures.paths.first(), output, frameRate, soundPath);
                RequireMenuVideo(output, pictures.paths.size());
            }
            return true;
        }
        OutputFile temporary(output, PartEnding::Avi);
        OpenTemporaryVideo(temporary);
        if (!WriteTemporaryAvi(pictures, temporary.TemporaryPath(), frameRate)) {
            // The writer has told it in its box; a caller that words it itself
            // is told too, for an empty failure is the user's cancel.
            if (failure)
                *failure = Msg(2, "An error occurred whilst creating the AVI: ") + "its first frame was not written";
            return false;
        }
        Encode(temporary, output, soundPath, pictures.TemporaryFrames(frameRate));
        return true;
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
