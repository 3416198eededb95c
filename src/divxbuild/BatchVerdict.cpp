/*
 * Turns the runner's result and the files found on disk into one verdict, and shows a failed one
 * to the user. JudgeBatchRun asks in a fixed order: interruption, the runner's own failure, then
 * each output's log and size; the first failure found is the answer. It reads the disk when
 * called, so the outputs and their logs must still lie where the batch left them.
 */
#include "divxbuild/BatchVerdict.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "services/DefaultHandler.h"

#include <optional>
#include <QFileInfo>

namespace {

// -1 for a missing file keeps it apart from an empty one, which gives 0.
qint64 FileSize(const QString& path) { return FileExists(path) ? QFileInfo(path).size() : -1; }

// The muxer's log beside an output when it holds messages; empty otherwise.
QString MuxerMessages(const QString& output) {
    const QString log = LogPathFor(output);
    return FileSize(log) > 0 ? log : QString();
}

QString FirstLine(const QString& path) { return ReadTextLines(path).value_or(QStringList()).value(0); }

BatchVerdict Failed(int line, const QString& error, const QString& log) {
    return {.ok = false, .line = line, .error = error, .log = log};
}

}  // namespace

BatchVerdict JudgeBatchRun(const RunResult& run, const QList<BatchOutput>& outputs) {
    if (run.StoppedByTheEnd())
        return {.ok = false, .interrupted = true, .line = run.line, .error = run.error, .log = run.logPath};
    if (!run.ok) {
        QString log = run.logPath;
        for (const BatchOutput& output : outputs)
            if (output.line == run.line && !MuxerMessages(output.path).isEmpty()) log = LogPathFor(output.path);
        // The muxer states its reasons in order; what follows the first is often only its consequence.
        const QString error =
            run.firstOutput.isEmpty() ? run.error : run.error + QStringLiteral(": ") + run.firstOutput;
        return Failed(run.line, error, log);
    }
    for (const BatchOutput& output : outputs) {
        const QString messages = MuxerMessages(output.path);
        // Asked before the size, so that the muxer's own reason is told rather than the missing
        // file it led to.
        if (!messages.isEmpty())
            return Failed(output.line, QStringLiteral("the muxer reported: ") + FirstLine(messages), messages);
        const qint64 size = FileSize(output.path);
        if (size < 0) return Failed(output.line, QStringLiteral("no file was made: ") + output.path, run.logPath);
        if (size == 0)
            return Failed(output.line, QStringLiteral("the file made is empty: ") + output.path, run.logPath);
    }
    return {};
}

void ReportFailedStage(const QString& stage, const QString& batch, const BatchVerdict& verdict, QWidget* parent) {
    if (verdict.interrupted) return;
    QString text =
        QStringLiteral("%1 failed at line %2 of %3:\r\n%4").arg(stage).arg(verdict.line).arg(batch, verdict.error);
    if (!verdict.log.isEmpty()) {
        text += QStringLiteral("\r\n\r\nThe log: ") + verdict.log;
        // Opened before the message is shown, so that a refusal can be told in the same box.
        if (const std::optional<QString> notOpened = OpenSayingWhyNot(verdict.log, parent))
            text += QStringLiteral("\r\n\r\n") + *notOpened;
    }
    MsgBox(text, vbOKOnly | vbExclamation, QString(), parent);
}
