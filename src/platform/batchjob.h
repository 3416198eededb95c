#pragma once
// One run of a batch file or of a single command line as a job: Start() sets it
// going, its signals tell what it shows, how far it is and how it ended, and
// nothing in it waits. RunAndWait (batchrunner.h) waits for it and an output
// window watches it.

#include "platform/batchrunner.h"
#include "platform/process.h"
#include "platform/progressreader.h"

#include <chrono>
#include <functional>
#include <memory>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QWidget>

// What one line of a batch file does.
struct BatchCommand {
    enum Kind { Nothing, EchoText, EchoOn, EchoOff, ChangeFolder, Pause, Program };
    Kind kind = Nothing;
    QString text;           // EchoText: the text; ChangeFolder: the folder
    QStringList arguments;  // Program: the program and its arguments
};

// Reads one line: "ECHO ON", "ECHO OFF", "ECHO <text>", "cd <folder>" (quotes
// removed), "pause" (all without regard to case), a drive line ("C:") or an empty
// line (Nothing); anything else is a program line.
BatchCommand ParseBatchLine(const QString& line);

// The stage an ECHO text names: the text without the asterisks and blanks
// around it; empty for a line of asterisks.
QString StageOfEcho(const QString& text);

class BatchJob : public QObject {
    Q_OBJECT
public:
    // A batch file; its lines start in its folder and its transcript is kept
    // beside it.
    static std::unique_ptr<BatchJob> ForBatch(const QString& batchPath);
    // One program line, started in folder, without transcript. Without a folder
    // it fails before anything starts: never in the folder the program was
    // started from, which is the user's.
    static std::unique_ptr<BatchJob> ForCommand(const QString& commandLine, const QString& folder);
    ~BatchJob() override;

    // The batch's file name or the program's name.
    const QString& Title() const { return title_; }
    // The window that owns the pause box.
    void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }

    void Start();
    bool IsFinished() const { return finished_; }
    const RunResult& Result() const { return result_; }

    // How long a run whose program a signal to end ended waits for the
    // program's own, before it tells a failure: a session's end sends its
    // signal to every process of the session within milliseconds, and a run
    // that the end stops is no failure to tell.
    static constexpr std::chrono::milliseconds kSignalGrace{1000};
    // Tests take the grace in place of its timer: begun is called as a grace
    // begins, and the grace ends as the loop next runs; an empty one restores
    // the timer.
    static void SetSignalGraceForTests(std::function<void()> begun);

signals:
    // A line the console would have shown: echoed commands, ECHO texts and the
    // programs' output, without their progress lines.
    void Output(const QString& line);
    void StageChanged(const QString& stage);
    // done of total; total 0 while a program runs without telling how far it is,
    // 1 of 1 when it ended well.
    void ProgressChanged(int done, int total);
    void Finished(const RunResult& result);

private:
    BatchJob(QString title, QStringList lines, QString folder, bool echo, QString transcriptPath);

    void RunLines();
    // False when the job stops or waits for a program.
    bool RunLine(const QString& line);
    // False when the folder does not exist.
    bool ChangeFolder(const QString& folder);
    void Pause();
    void StartProgram(const QStringList& arguments);
    void ReadProgramOutput(bool flush);
    void TakeProgramLine(const QString& line);
    void ProgramEnded();
    void ProgramFailedToStart();
    // The program was ended by a signal to end: a stop where the program's own
    // end has begun, or begins within the grace; else a failure.
    void BeginSignalGrace();
    void EndSignalGrace();
    void Show(const QString& line);
    void Fail(const QString& error, int exitCode = -1);
    void Finish();

    QString title_;
    QStringList lines_;
    QString folder_;
    bool echo_;
    QString transcriptPath_;
    QString startError_;  // a batch file that could not be read
    QFile transcript_;
    qsizetype next_ = 0;  // index of the next line to run
    int lineNumber_ = 0;  // of the line that runs
    QString program_;     // as the running line names it; empty between programs
    std::unique_ptr<QProcess> process_;
    StartReport start_;  // of the running program
    QByteArray pendingOutput_;
    ProgressReader progress_;
    QPointer<QWidget> dialogParent_;
    bool finished_ = false;
    RunResult result_;
};
