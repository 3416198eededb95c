#include "DivXMux.h"

#include "DivXFile.h"
#include "MenuInfo.h"
#include "MenuStructure.h"
#include "MuxCommand.h"
#include "platform/ffmpeg.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/progresswriter.h"
#include "StreamCopy.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The plan of the final file from the project copy; nothing, with the reasons,
// when the copy cannot be read or used.
std::optional<MenuPlan> ReadPlan(const QString& copyPath, QStringList& reasons) {
    QString unread;
    const std::optional<QByteArray> copy = ReadInputFile(copyPath, unread);
    if (!copy) {
        reasons << unread;
        return std::nullopt;
    }
    return PlanFromProjectCopy(*copy, copyPath, reasons);
}

// Every file a run reads, as the command and the plan name them.
QStringList InputsOf(const MuxCommand& command, const QString& currentFolder, const std::optional<MenuPlan>& plan) {
    QStringList inputs;
    for (const QString& file : {command.video, command.audioFile, command.linker, command.projectCopy})
        if (!file.isEmpty()) inputs << ResolvePath(currentFolder, file);
    for (const std::vector<NumberedStream>* streams : {&command.audio, &command.subtitles})
        for (const NumberedStream& stream : *streams) inputs << ResolvePath(currentFolder, stream.file);
    if (plan)
        for (const EmbeddedSource& source : plan->sources) inputs << SourcePath(currentFolder, source.location);
    return inputs;
}

// The output takes its name only when the run is complete, so an output that is
// one of the inputs would replace it: refused before anything is written.
bool IsOneOfItsInputs(const QString& outputPath, const QStringList& inputs, QStringList& reasons) {
    for (const QString& input : inputs) {
        if (!IsSameFile(outputPath, input)) continue;
        reasons << QStringLiteral("the output %1 is the input %2: give it another name").arg(outputPath, input);
        return true;
    }
    return false;
}

// The forms that copy streams need FFmpeg; without it they fail before anything is written.
bool FfmpegMissing(const MuxCommand& command, QStringList& reasons) {
    QString missing;
    if (command.form == MuxForm::Final || FfmpegLoaded(&missing)) return false;
    reasons << QStringLiteral("cannot load FFmpeg: %1").arg(missing);
    return true;
}

bool Mux(const MuxCommand& command, const QString& currentFolder, const QString& outputPath, Progress& progress,
         QStringList& reasons) {
    std::optional<MenuPlan> plan;
    if (command.form == MuxForm::Final && !(plan = ReadPlan(ResolvePath(currentFolder, command.projectCopy), reasons)))
        return false;
    if (IsOneOfItsInputs(outputPath, InputsOf(command, currentFolder, plan), reasons) ||
        FfmpegMissing(command, reasons))
        return false;
    OutputFile output(outputPath);
    if (!output.Open(reasons)) return false;
    progress.Report({{"step", "start"}, {"output", outputPath}});
    bool made = false;
    if (command.form == MuxForm::Streams) made = CopyStreams(command, currentFolder, output, progress, reasons);
    else if (command.form == MuxForm::Highlights)
        made = CopyStreamsWithHighlights(command, currentFolder, output, progress, reasons);
    else
        made = WriteDivXFile(output.Handle(), outputPath, *plan, currentFolder, progress, reasons);
    return made && output.Commit(reasons);
}

int Inspect(const QString& path, std::ostream& out, std::ostream& errors) {
    QString error;
    const std::optional<QByteArray> structure = ReadDivXStructure(path, error);
    const std::optional<QString> text = structure ? MenuInfoText(*structure, error) : std::nullopt;
    if (!text) {
        errors << path.toStdString() << ": " << error.toStdString() << '\n';
        return 1;
    }
    out << text->toStdString();
    return 0;
}

// An output whose log path is the output itself ("x.log"): the log would overwrite it.
bool IsItsOwnLog(const QString& outputPath) { return LogPathFor(outputPath) == outputPath; }

// Writes a text into a log, appending or replacing; said on errors, with the
// system's reason, when it cannot. A log smaller than the write buffer first
// meets a full disk as it is closed, so the close is looked at too.
bool WriteLog(const QString& path, const QString& text, QIODevice::OpenMode mode, std::ostream& errors) {
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (file.open(mode) && file.write(bytes) == bytes.size()) {
        file.close();
        if (file.error() == QFileDevice::NoError) return true;
    }
    errors << "cannot write the log " << path.toStdString() << ": " << file.errorString().toStdString() << '\n';
    return false;
}

void WriteLogs(const QString& outputPath, const QString& workFolder, const QStringList& reasons, std::ostream& errors) {
    const QString lines = reasons.isEmpty() ? QString() : reasons.join('\n') + '\n';
    errors << lines.toStdString();
    if (!outputPath.isEmpty() && !IsItsOwnLog(outputPath)) {
        const QString log = LogPathFor(outputPath);
        // An empty log reads as success: a failed run whose reasons the disk
        // refused leaves none rather than the empty one it opened.
        if (!WriteLog(log, lines, QIODevice::WriteOnly | QIODevice::Truncate, errors) && !reasons.isEmpty() &&
            QFileInfo(log).size() == 0)
            QFile::remove(log);
    }
    if (reasons.isEmpty()) return;
    WriteLog(JoinPath(workFolder, QStringLiteral("divxmux.log")), lines, QIODevice::WriteOnly | QIODevice::Append,
             errors);
}

}  // namespace

int RunDivXMux(const QStringList& arguments, const QString& currentFolder, std::ostream& out, std::ostream& errors) {
    QStringList reasons;
    QString outputArgument;
    const std::optional<MuxCommand> command = ParseMuxCommand(arguments, reasons, &outputArgument);
    if (command && command->form == MuxForm::Info)
        return Inspect(ResolvePath(currentFolder, command->output), out, errors);
    const QString outputPath = outputArgument.isEmpty() ? QString() : ResolvePath(currentFolder, outputArgument);
    const QString workFolder =
        command && !command->workFolder.isEmpty() ? ResolvePath(currentFolder, command->workFolder) : currentFolder;
    Progress progress(out);
    if (command && IsItsOwnLog(outputPath))
        reasons << QStringLiteral("the output %1 would be its own log: give it another extension").arg(outputPath);
    else if (command)
        Mux(*command, currentFolder, outputPath, progress, reasons);
    progress.Report({{"status", reasons.isEmpty() ? "ok" : "failed"}}, true);
    WriteLogs(outputPath, workFolder, reasons, errors);
    return reasons.isEmpty() ? 0 : 1;
}
