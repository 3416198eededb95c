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
    // Not failed but stopped, as the session or the program ends: nothing to tell.
    bool interrupted = false;
    int line = 0;   // the batch line that failed
    QString error;  // what went wrong, one line of English text
    QString log;    // what to show: the failing output's muxer log when it has text, else the batch's transcript
};

// A run that ends while the program's end has begun, its signal not yet taken
// by the loop among it, is interrupted, however it ended: the session may end a
// program of the batch before the program's own signal is taken.
BatchVerdict JudgeBatchRun(const RunResult& run, const QList<BatchOutput>& outputs);

// Tells the user which stage failed, at which line of the batch and why, and
// opens the log with its default handler; nothing for an interrupted run.
void ReportFailedStage(const QString& stage, const QString& batch, const BatchVerdict& verdict, QWidget* parent);
