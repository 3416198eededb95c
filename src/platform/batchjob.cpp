/*
 * Runs the lines of a batch file, or one command line, in order, without a command shell and
 * without waiting for a program to end. RunLines takes lines until one starts a program; control
 * then goes back to the event loop, and ProgramEnded queues RunLines again for the line after it.
 * Output passes from the process through ReadProgramOutput and TakeProgramLine to Show, which
 * feeds the transcript and the Output signal. Any failure goes through Fail to Finish, which
 * reports the result once. Connect to the signals before calling Start, since a job that cannot
 * begin tells Finished from inside that call.
 */
#include "platform/batchjob.h"

#include "platform/commandline.h"
#include "platform/dialogs.h"
#include "platform/endsignals.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"

#include <cstring>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString kPauseText = QStringLiteral("Press any key to continue . . .");

// One hook shared by every job in the process. While it is empty, BeginSignalGrace uses its real
// timer.
std::function<void()>& SignalGraceBegun() {
    static std::function<void()> begun;
    return begun;
}

// Matches the bare drive only: "C:" is passed over, while "C:\tool.exe" remains a program line.
bool IsDriveLine(const QString& line) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:$"));
    return drive.match(line).hasMatch();
}

QString FileNameOf(const QString& path) { return path.mid(LastSeparatorIndex(path) + 1); }

}  // namespace

BatchCommand ParseBatchLine(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || IsDriveLine(trimmed)) return {};
    const qsizetype blank = trimmed.indexOf(QRegularExpression(QStringLiteral("[ \t]")));
    const QString word = blank < 0 ? trimmed : trimmed.left(blank);
    // Drops just the one blank after the word, so further blanks stay part of an ECHO text: "ECHO
    // hi" shows "hi" with two blanks before it.
    const QString rest = blank < 0 ? QString() : trimmed.mid(blank + 1);
    if (TextEquals(word, QStringLiteral("ECHO"))) {
        if (TextEquals(rest.trimmed(), QStringLiteral("ON"))) return {BatchCommand::EchoOn, {}, {}};
        if (TextEquals(rest.trimmed(), QStringLiteral("OFF"))) return {BatchCommand::EchoOff, {}, {}};
        return {BatchCommand::EchoText, rest, {}};
    }
    if (TextEquals(word, QStringLiteral("cd"))) {
        // Joining the parts again lets a folder with a blank work without quotes: "cd My Files"
        // gives "My Files".
        const QString folder = SplitCommandLine(rest).join(' ');
        if (folder.isEmpty()) return {};
        return {BatchCommand::ChangeFolder, folder, {}};
    }
    // Compared with the whole line, so "pause" followed by anything else is taken as a program
    // line.
    if (TextEquals(trimmed, QStringLiteral("pause"))) return {BatchCommand::Pause, {}, {}};
    return {BatchCommand::Program, {}, SplitCommandLine(trimmed)};
}

// Narrows the range from both ends and leaves asterisks inside the text alone. For "** Copy **",
// begin stops at 3 and end at 7, which leaves "Copy".
QString StageOfEcho(const QString& text) {
    const auto decoration = [](QChar c) { return c == '*' || c.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && decoration(text[begin])) ++begin;
    while (end > begin && decoration(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// A read failure is only noted here, because nobody can be connected to the new job yet; Start
// reports it.
std::unique_ptr<BatchJob> BatchJob::ForBatch(const QString& batchPath) {
    const std::optional<QStringList> lines = ReadTextLines(batchPath);
    auto job =
        std::unique_ptr<BatchJob>(new BatchJob(FileNameOf(batchPath), lines.value_or(QStringList()),
                                               ReachedPath(QFileInfo(batchPath).path()), true, LogPathFor(batchPath)));
    if (!lines) job->startError_ = QStringLiteral("the batch file cannot be read: ") + batchPath;
    return job;
}

std::unique_ptr<BatchJob> BatchJob::ForCommand(const QString& commandLine, const QString& folder) {
    auto job = std::unique_ptr<BatchJob>(
        new BatchJob(FileNameOf(SplitCommandLine(commandLine).value(0)), {commandLine}, folder, false, QString()));
    if (folder.isEmpty()) job->startError_ = QStringLiteral("no folder was given to run the program in");
    return job;
}

BatchJob::BatchJob(QString title, QStringList lines, QString folder, bool echo, QString transcriptPath)
    : title_(std::move(title)),
      lines_(std::move(lines)),
      folder_(std::move(folder)),
      echo_(echo),
      transcriptPath_(std::move(transcriptPath)) {}

BatchJob::~BatchJob() {
    if (!process_) return;
    // Cut off first, so that ending the program cannot call back into a job that is being
    // destroyed.
    process_->disconnect(this);
    EndRunProgram(*process_, start_);
}

void BatchJob::Start() {
    // Opened before the start error is looked at, so that this error reaches the transcript too.
    // If the file cannot be opened, the run goes on without it and logPath stays unset.
    if (!transcriptPath_.isEmpty()) {
        transcript_.setFileName(transcriptPath_);
        if (transcript_.open(QIODevice::WriteOnly | QIODevice::Truncate)) result_.logPath = transcriptPath_;
    }
    if (!startError_.isEmpty()) {
        Fail(startError_);
        return;
    }
    RunLines();
}

void BatchJob::RunLines() {
    // Releases the program that has just ended, which is why this must not be called directly from
    // one of its signals.
    process_.reset();
    while (next_ < lines_.size()) {
        lineNumber_ = static_cast<int>(++next_);
        if (!RunLine(lines_[next_ - 1])) return;
    }
    Finish();
}

bool BatchJob::RunLine(const QString& line) {
    const BatchCommand command = ParseBatchLine(line);
    // Tested before the switch, so the line "ECHO OFF" is itself still shown.
    if (echo_ && command.kind != BatchCommand::Nothing) Show(folder_ + '>' + line.trimmed());
    switch (command.kind) {
    case BatchCommand::Nothing: return true;
    case BatchCommand::EchoText:
        Show(command.text);
        if (const QString stage = StageOfEcho(command.text); !stage.isEmpty()) emit StageChanged(stage);
        return true;
    case BatchCommand::EchoOn: echo_ = true; return true;
    case BatchCommand::EchoOff: echo_ = false; return true;
    case BatchCommand::ChangeFolder: return ChangeFolder(command.text);
    case BatchCommand::Pause: Pause(); return true;
    case BatchCommand::Program: StartProgram(command.arguments); return false;
    }
    return true;
}

bool BatchJob::ChangeFolder(const QString& folder) {
    const QString path = ResolvePath(folder_, folder);
    if (!QFileInfo(path).isDir()) {
        // Going on would run the next programs in a folder the batch did not mean.
        Fail(QStringLiteral("folder not found: ") + folder);
        return false;
    }
    // Where the system's chdir goes: ".." after a linked folder leads into the
    // parent of the link's target, not back to the folder the link stands in.
    folder_ = ReachedPath(path);
    return true;
}

void BatchJob::Pause() {
    Show(kPauseText);
    if (CanShowDialogs()) MsgBox(kPauseText, vbOKOnly, QString(), dialogParent_);
    else
        Show(QStringLiteral("(no screen to ask on: the pause is passed over)"));
}

void BatchJob::StartProgram(const QStringList& arguments) {
    program_ = arguments.value(0);
    // Cleared before the checks below, so that a program that never starts is not reported with
    // the output of the one before it.
    result_.lastOutput.clear();
    result_.firstOutput.clear();
    if (EndSignals::EndHasBegun()) {
        result_.interrupted = true;
        Fail(QStringLiteral("not started: the program is ending"));
        return;
    }
    const std::optional<QString> file = FindProgramFile(program_, folder_);
    if (!file) {
        Fail(QStringLiteral("program not found: ") + program_);
        return;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProgram(*file);
    process_->setArguments(arguments.mid(1));
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());  // nothing may wait for a console
    connect(process_.get(), &QProcess::readyReadStandardOutput, this, [this] { ReadProgramOutput(false); });
    connect(process_.get(), &QProcess::finished, this, &BatchJob::ProgramEnded);
    // QProcess sends no finished signal when the start fails, so this case needs its own way to an
    // end. A crash does send finished and is left to ProgramEnded.
    connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ProgramFailedToStart();
    });
    emit ProgressChanged(0, 0);
    start_ = StartRunProgram(*process_, folder_);
    if (!start_.Refusal().isEmpty()) Fail(program_ + QStringLiteral(" could not be started: ") + start_.Refusal());
}

// Output arrives in arbitrary pieces: after "ab\ncd", "ab" is passed on and "cd" waits for its
// line end. Decoding whole lines also keeps a multibyte character from being split between two
// reads. With flush, the unfinished rest counts as a line.
void BatchJob::ReadProgramOutput(bool flush) {
    pendingOutput_ += process_->readAllStandardOutput();
    qsizetype end;
    while ((end = pendingOutput_.indexOf('\n')) >= 0) {
        TakeProgramLine(QString::fromLocal8Bit(pendingOutput_.left(end)));
        pendingOutput_.remove(0, end + 1);
    }
    if (flush && !pendingOutput_.isEmpty()) TakeProgramLine(QString::fromLocal8Bit(pendingOutput_));
    if (flush) pendingOutput_.clear();
}

void BatchJob::TakeProgramLine(const QString& text) {
    QString line = text;
    if (line.endsWith('\r')) line.chop(1);
    // "10%\r20%\r" has lost its last "\r" above and becomes "20%". Without a "\r" the index is -1,
    // and the whole line is kept.
    line = line.mid(line.lastIndexOf('\r') + 1);  // a console line rewritten in place shows its last state
    std::optional<ProgressBlock> closed;
    if (!progress_.Take(line, closed)) {
        if (!line.trimmed().isEmpty()) {
            if (result_.firstOutput.isEmpty()) result_.firstOutput = line;
            result_.lastOutput = line;
        }
        Show(line);
        return;
    }
    if (closed) {
        const ProgressPosition position = PositionOf(*closed);
        emit ProgressChanged(position.done, position.total);
    }
}

void BatchJob::ProgramEnded() {
    // Takes what is still unread before the outcome is judged, so the last output comes ahead of
    // any "Stopped" line.
    ReadProgramOutput(true);
    start_.EndWhatItsGuardLeft();
    // Asked before the exit status, so a failure the start report knows of takes precedence over
    // whatever code the process left.
    if (const QString failure = start_.Failure(); !failure.isEmpty()) {
        Fail(program_ +
             (start_.ProgramStarted() ? QStringLiteral(" was ended: ") : QStringLiteral(" could not be started: ")) +
             failure);
    } else if (process_->exitStatus() == QProcess::CrashExit && EndSignals::IsEndSignal(process_->exitCode())) {
        BeginSignalGrace();
    } else if (process_->exitStatus() == QProcess::CrashExit) {
        Fail(program_ + QStringLiteral(" crashed"));
    } else if (process_->exitCode() != 0) {
        Fail(program_ + QStringLiteral(" ended with exit code ") + QString::number(process_->exitCode()),
             process_->exitCode());
    } else {
        // Emptied so that a later line that fails, such as a "cd", does not name this program in
        // the result.
        program_.clear();
        emit ProgressChanged(1, 1);
        // Go on from the event loop: the process may not be released inside its own signal.
        QMetaObject::invokeMethod(this, &BatchJob::RunLines, Qt::QueuedConnection);
    }
}

void BatchJob::BeginSignalGrace() {
    if (EndSignals::EndHasBegun()) return EndSignalGrace();
    if (SignalGraceBegun()) {
        SignalGraceBegun()();
        // Still goes through the event loop, so the hook returns before the grace is judged.
        QTimer::singleShot(0, this, &BatchJob::EndSignalGrace);
    } else {
        QTimer::singleShot(kSignalGrace, this, &BatchJob::EndSignalGrace);
    }
}

void BatchJob::EndSignalGrace() {
    // After a crash exit this holds the signal's number, not a code the program chose. The process
    // is still there to ask, because RunLines is not queued on this path.
    const int signal = process_->exitCode();
    if (EndSignals::EndHasBegun()) {
        result_.interrupted = true;
        return Fail(program_ + QStringLiteral(" was ended by a signal to end: ") + strsignal(signal));
    }
    Fail(program_ + QStringLiteral(" was ended from outside the program by SIG") + sigabbrev_np(signal) +
         QStringLiteral(" (") + strsignal(signal) + ')');
}

void BatchJob::ProgramFailedToStart() {
    Fail(program_ + QStringLiteral(" could not be started: the guard ") + process_->program() +
         QStringLiteral(" cannot be started: ") + process_->errorString());
}

void BatchJob::SetSignalGraceForTests(std::function<void()> begun) { SignalGraceBegun() = std::move(begun); }

void BatchJob::Show(const QString& line) {
    if (transcript_.isOpen()) {
        transcript_.write(line.toUtf8() + '\n');
        // Flushed line by line, so the transcript can be followed while the job runs.
        transcript_.flush();
    }
    emit Output(line);
}

// The exit code stays -1 unless a program ended by itself with a code other than 0. Show must come
// before Finish, which closes the transcript. A failure before the first line has number 0 and
// reads just "Stopped: ...".
void BatchJob::Fail(const QString& error, int exitCode) {
    result_.line = lineNumber_;
    result_.exitCode = exitCode;
    result_.program = program_;
    result_.error = error;
    Show((lineNumber_ > 0 ? QStringLiteral("Stopped at line ") + QString::number(lineNumber_)
                          : QStringLiteral("Stopped")) +
         QStringLiteral(": ") + error);
    Finish();
}

void BatchJob::Finish() {
    // Keeps Finished to a single emission, even if two paths report an end for the same program.
    if (finished_) return;
    finished_ = true;
    result_.ok = result_.error.isEmpty();
    transcript_.close();
    emit Finished(result_);
}
