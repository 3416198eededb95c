#pragma once
// Running outside programs and waiting for them: RunAndWait takes a command line
// or a batch file (".bat") and returns when it has ended. Batch files are read by
// our own runner, never by a shell: "ECHO" lines are shown, a drive line ("C:" or
// an empty line) is passed over, "cd" changes the current folder, "pause" asks
// through the dialogs layer, and every other line starts a program with the
// arguments SplitCommandLine gives. The runner stops at the first program that is
// missing, cannot start, crashes or ends with an exit code other than 0, and keeps
// a transcript of what it showed beside the batch (LogPathFor of the batch).
//
// A visible run shows an output window beside the window it runs for, with that
// text as it comes, the stage (the last ECHO text) and a bar fed by the tools'
// progress lines; it closes when the run succeeds and stays open when it failed,
// until the user closes it or the next run takes it over. While a run goes on the
// program's windows take no input but keep painting.

#include <functional>
#include <QString>

class BatchOutputWindow;
class QWidget;

enum class WindowStyle {
    Hidden,            // no window
    NormalFocus,       // a normal window that takes the focus
    MinimizedNoFocus,  // a minimized window that leaves the focus where it is
};

// How a run ended.
struct RunResult {
    bool ok = false;
    int line = 0;         // 1-based line of the batch where it stopped (1 for a command line); 0 when it did not stop
    int exitCode = -1;    // exit code of the program that failed; -1 when it did not end by itself
    QString program;      // the program that failed, as the line names it
    QString error;        // what went wrong, one line of English text (it also ends the transcript)
    QString logPath;      // the transcript of a batch; empty for a command line or when it cannot be written
    QString lastOutput;   // the last line of text (not progress) the last program wrote, often why it failed
    QString firstOutput;  // the first such line: a tool that states its reasons gives the first cause here
    // It stopped as the session ends (a program ended by SIGTERM, SIGHUP or
    // SIGINT while the program's own end had begun, or began within a short
    // grace), or as the program's end began: no failure to tell of.
    bool interrupted = false;

    // Whether, by now, it is a run the end stopped: interrupted, or ended while
    // a signal to end was pending or taken, however it ended. Judged when the
    // caller looks, so that a signal that came as the run returned counts too.
    bool StoppedByTheEnd() const;
};

// Runs a command line, or the batch file that it names, and waits for its end.
// A batch's path may stand in quotes or, alone on the line, without them, and
// a relative one counts from the current folder of the process. A batch
// file's lines start in the batch's own folder; a command line's program
// starts in folder (the run's own, runfolder.h), from which a relative path on
// it counts, and with an empty one it is not started: a program may write
// files of fixed names where it runs, which in the folder the program was
// started from would meet the user's. Every caller names the folder, as a
// batch's caller names the folder the batch lies in. owner is the window the
// run is for (the active window when none is given).
RunResult RunAndWait(const QString& commandLine, WindowStyle style, const QString& folder, QWidget* owner = nullptr);

// Tests install a recorder that receives each run in place of the runner and
// gives its result; an empty one restores the runner.
void SetRunAndWaitRecorder(std::function<RunResult(const QString& commandLine, WindowStyle style)> recorder);

// The output window of the last visible run while it is open: during the run, or
// after it when the run failed, until it is closed; nullptr otherwise.
BatchOutputWindow* OpenBatchOutputWindow();

// Back to a fresh start: no recorder, no output window, the signals' grace on its timer.
void ResetBatchRunner();
