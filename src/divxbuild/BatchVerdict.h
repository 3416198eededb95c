#pragma once
// Whether a batch file of the build did its work. The runner's result is not
// enough: a muxer run that ends well must also leave its output, with bytes in
// it, and no messages in the log the muxer writes beside it.

#include "platform/batchrunner.h"

#include <QList>
#include <QString>

class QWidget;

// A file a batch must leave, and the line of the batch that makes it.
struct BatchOutput {
    QString path;
    int line = 0;
};

struct BatchVerdict {
    bool ok = true;
    int line = 0;   // the batch line that failed
    QString error;  // what went wrong, one line of English text
    QString log;    // what to show: the failing output's muxer log when it has text, else the batch's transcript
};

BatchVerdict JudgeBatchRun(const RunResult& run, const QList<BatchOutput>& outputs);

// Tells the user which stage failed, at which line of the batch and why, and
// opens the log with its default handler; nothing while the run ends unattended.
void ReportFailedStage(const QString& stage, const QString& batch, const BatchVerdict& verdict, QWidget* parent);
