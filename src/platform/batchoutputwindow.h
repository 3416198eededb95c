#pragma once
// The small window that shows a visible run of RunAndWait as the console showed it
// on the original platform: the text the run shows as it comes, the stage it is
// at and how far the running tool is. It only watches the job; it closes when
// the job succeeds and stays open with its text when it failed, until the user
// closes it. One window serves every run: the next run clears it and uses it again.

#include "platform/batchrunner.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QWidget>

class BatchJob;

class BatchOutputWindow : public QWidget {
    Q_OBJECT
public:
    explicit BatchOutputWindow(QWidget* parent = nullptr);

    // Follows the job from now to its end; the caption is the job's title.
    void Watch(BatchJob& job);
    bool IsWatching() const { return watching_; }
    // Moves the window beside owner on owner's screen (see PositionBeside); with
    // no owner, to the middle of the primary screen.
    void PlaceBeside(const QWidget* owner);

    QLabel* lblStage;
    QProgressBar* barProgress;
    QPlainTextEdit* txtOutput;
    QPushButton* cmdClose;  // enabled once the job has ended

protected:
    // The window cannot be closed while the job runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowProgress(int done, int total);
    void JobFinished(const RunResult& result);

    bool watching_ = false;
};

// Where a window of frame size goes so that it covers nothing of the owner's
// frame, within the available area: right of the owner, else left of it, else
// below it; when none has room, in the available area's lower right corner,
// clear of the owner's menu and toolbar as far as the area allows.
QPoint PositionBeside(const QRect& owner, const QSize& size, const QRect& available);
