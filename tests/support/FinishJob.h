#pragma once
// A batch job run to its end by the event loop, as the program's wait runs it.

#include "platform/batchjob.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

// Starts the job and runs the event loop until it has finished; false, with a
// failure, when it has not within two minutes.
inline bool FinishJob(BatchJob& job) {
    QEventLoop loop;
    QObject::connect(&job, &BatchJob::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // the bound of a job that hangs
    job.Start();
    if (!job.IsFinished()) loop.exec();
    EXPECT_TRUE(job.IsFinished()) << "the job did not finish in time";
    return job.IsFinished();
}
