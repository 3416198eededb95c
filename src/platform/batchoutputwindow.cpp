#include "platform/batchoutputwindow.h"

#include "platform/batchjob.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QVBoxLayout>

BatchOutputWindow::BatchOutputWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      lblStage(new QLabel(this)),
      barProgress(new QProgressBar(this)),
      txtOutput(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("BatchOutputWindow"));
    lblStage->setObjectName(QStringLiteral("lblStage"));
    barProgress->setObjectName(QStringLiteral("barProgress"));
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    QFont bold = lblStage->font();
    bold.setBold(true);
    lblStage->setFont(bold);
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
    barProgress->setTextVisible(false);
    txtOutput->setReadOnly(true);
    txtOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStage);
    layout->addWidget(barProgress);
    layout->addWidget(txtOutput, 1);
    resize(640, 360);
}

void BatchOutputWindow::Watch(BatchJob& job) {
    watching_ = true;
    setWindowTitle(job.Title());
    lblStage->setText(job.Title());
    txtOutput->clear();
    connect(&job, &BatchJob::Output, txtOutput, &QPlainTextEdit::appendPlainText);
    connect(&job, &BatchJob::StageChanged, lblStage, &QLabel::setText);
    connect(&job, &BatchJob::ProgressChanged, this, &BatchOutputWindow::ShowProgress);
    connect(&job, &BatchJob::Finished, this, &BatchOutputWindow::JobFinished);
}

void BatchOutputWindow::ShowProgress(int done, int total) {
    barProgress->setRange(0, total);  // a range of 0 to 0 shows a busy bar
    barProgress->setValue(done);
}

void BatchOutputWindow::JobFinished(const RunResult& result) {
    watching_ = false;
    if (result.ok) {
        close();
        return;
    }
    lblStage->setText(QStringLiteral("Stopped: ") + result.error);
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
}

void BatchOutputWindow::closeEvent(QCloseEvent* event) {
    if (watching_) event->ignore();
    else
        QWidget::closeEvent(event);
}
