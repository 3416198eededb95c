/*
 * Shows a job's text, stage and progress in a window that refuses to close until the job ends.
 * Once the window is given a job, the job's signals fill the label, bar and text box, and its end
 * signal unlocks closing. A single flag, set when watching starts and cleared at the end, decides
 * what a close request does. Placement is worked out by a free function on plain rectangles.
 */
#include "platform/batchoutputwindow.h"

#include "platform/batchjob.h"

#include <algorithm>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

BatchOutputWindow::BatchOutputWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      lblStage(new QLabel(this)),
      barProgress(new QProgressBar(this)),
      txtOutput(new QPlainTextEdit(this)),
      cmdClose(new QPushButton(QStringLiteral("Close"), this)) {
    setObjectName(QStringLiteral("BatchOutputWindow"));
    lblStage->setObjectName(QStringLiteral("lblStage"));
    barProgress->setObjectName(QStringLiteral("barProgress"));
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    QFont bold = lblStage->font();
    bold.setBold(true);
    lblStage->setFont(bold);
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
    barProgress->setTextVisible(false);
    txtOutput->setReadOnly(true);
    txtOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdClose->setEnabled(false);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStage);
    layout->addWidget(barProgress);
    layout->addWidget(txtOutput, 1);
    layout->addLayout(buttons);
    resize(640, 360);
}

// Call this before the job starts, or early output is lost. Nothing is disconnected here: an
// earlier job's connections end when that job is destroyed, and watching one job twice would show
// each line twice.
void BatchOutputWindow::Watch(BatchJob& job) {
    watching_ = true;
    cmdClose->setEnabled(false);
    setWindowTitle(job.Title());
    lblStage->setText(job.Title());
    txtOutput->clear();
    ShowProgress(0, 1);
    connect(&job, &BatchJob::Output, txtOutput, &QPlainTextEdit::appendPlainText);
    connect(&job, &BatchJob::StageChanged, lblStage, &QLabel::setText);
    connect(&job, &BatchJob::ProgressChanged, this, &BatchOutputWindow::ShowProgress);
    connect(&job, &BatchJob::Finished, this, &BatchOutputWindow::JobFinished);
}

void BatchOutputWindow::PlaceBeside(const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    if (!owner) {
        move(available.center() - QPoint(width() / 2, height() / 2));
        return;
    }
    // Not yet shown, the window has no frame of its own: the owner's tells its size.
    const QRect ownerFrame = owner->frameGeometry();
    // An owner of 800 x 600 in a frame of 816 x 639 adds 16 x 39, so 640 x 360 is placed as 656 x
    // 399.
    const QSize frame = size() + (ownerFrame.size() - owner->size());
    move(PositionBeside(ownerFrame, frame, available));
}

void BatchOutputWindow::ShowProgress(int done, int total) {
    barProgress->setRange(0, total);  // a range of 0 to 0 shows a busy bar
    barProgress->setValue(done);
}

void BatchOutputWindow::JobFinished(const RunResult& result) {
    // Must come before close(), since closeEvent ignores the request while the flag is set.
    watching_ = false;
    cmdClose->setEnabled(true);
    if (result.ok) {
        close();
        return;
    }
    lblStage->setText(QStringLiteral("Stopped: ") + result.error);
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
    cmdClose->setDefault(true);
    cmdClose->setFocus();
}

void BatchOutputWindow::closeEvent(QCloseEvent* event) {
    if (watching_) event->ignore();
    else
        QWidget::closeEvent(event);
}

QPoint PositionBeside(const QRect& owner, const QSize& size, const QRect& available) {
    // When the window is larger than the area, high falls below low and low wins, which keeps the
    // top left corner visible.
    const auto within = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. With an area of 1920
    // x 1040 at 0,0 and a size of 656 x 399, lastX is 1264 and lastY 641; an owner 800 wide at
    // 100,100 puts the window at 900,100.
    const int lastX = available.right() + 1 - size.width(), lastY = available.bottom() + 1 - size.height();
    const int besideY = within(owner.top(), available.top(), lastY);
    if (owner.right() + 1 <= lastX) return {owner.right() + 1, besideY};
    if (owner.left() - size.width() >= available.left()) return {owner.left() - size.width(), besideY};
    if (owner.bottom() + 1 <= lastY) return {within(owner.left(), available.left(), lastX), owner.bottom() + 1};
    return {std::max(available.left(), lastX), std::max(available.top(), lastY)};
}
