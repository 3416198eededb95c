#pragma once
// The small window that shows a visible run of RunAndWait as the console showed it
// on the original platform: the text the run shows as it comes, the stage it is
// at and how far the running tool is. It only watches the job; it closes when
// the job succeeds and stays open with its text when it failed.

#include "platform/batchrunner.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>

class BatchJob;

class BatchOutputWindow : public QWidget {
    Q_OBJECT
public:
    explicit BatchOutputWindow(QWidget* parent = nullptr);

    // Follows the job from now to its end; the caption is the job's title.
    void Watch(BatchJob& job);
    bool IsWatching() const { return watching_; }

    QLabel* lblStage;
    QProgressBar* barProgress;
    QPlainTextEdit* txtOutput;

protected:
    // The window cannot be closed while the job runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowProgress(int done, int total);
    void JobFinished(const RunResult& result);

    bool watching_ = false;
};
