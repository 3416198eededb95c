// The ends of a run that do not come from the window's own Exit: a signal to
// end, the end of the desktop session, and what a run that did not end normally
// left for the next start; and the settings an end could not keep.

#include "mainwindow/Form1.h"

#include "mainwindow/AutoSave.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/endsignals.h"
#include "platform/paths.h"
#include "project/CreateUnderWay.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

namespace {

// The session quits the program through the application's Quit event (its
// Die), sent from wherever the loop is, a Create's wait among them. After the
// session's question the run ends here as a signal ends it; Qt would close
// every window and end no loop when one of them stays open. Any other Quit
// goes on as Qt takes it.
class SessionQuitWatch : public QObject {
public:
    explicit SessionQuitWatch(Form1& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit || !form_.ApplySessionEnd())
            return false;
        form_.CloseAndEndEveryLoop();
        return true;
    }

private:
    Form1& form_;
};

// Unsaved work: a Create under way is not, as a copy or a save leaves it out.
bool HasUnsavedProject() {
    if (Project().Tree().Count() == 0) return false;
    const CreateUnderWay* create = UsersCreate();
    return create ? create->FileChanged() : Shared().FileChanged;
}

// A copy named to the user, and on a line below it, the project it is a copy of;
// each path on its line alone, whatever it holds.
QString CopyLines(const EndedRunCopy& copy) {
    const QString path = PathOnOneLine(copy.path);
    if (!copy.project) return path;
    const QString of = copy.project->isEmpty() ? GetMsg(QStringLiteral("Form1"), 68,
                                                        QStringLiteral("a copy of a new project that was never saved"))
                                               : GetMsg(QStringLiteral("Form1"), 67, QStringLiteral("a copy of")) +
                                                     QLatin1Char(' ') + PathOnOneLine(*copy.project);
    return path + QStringLiteral("\n    ") + of;
}

QString CopiesLines(const QList<EndedRunCopy>& copies) {
    QStringList lines;
    for (const EndedRunCopy& copy : copies) lines << CopyLines(copy);
    return lines.join(QLatin1Char('\n'));
}

// What the start tells of the copies of ended runs that it took.
QString EndedRunsText(const EndedRunCopies& ended) {
    const QString when =
        ended.held ? GetMsg(QStringLiteral("Form1"), 69,
                            QStringLiteral("Open one to take its work back as a new project, and save that under a "
                                           "name of your own: the copies are deleted when you exit the program."))
                   : GetMsg(QStringLiteral("Form1"), 71,
                            QStringLiteral("Open one to take its work back as a new project, and save that under a "
                                           "name of your own. The program folder takes no file now: the copies "
                                           "stay when you exit the program, and the next start names them again."));
    return GetMsg(QStringLiteral("Form1"), 63,
                  QStringLiteral("The program did not end normally the last time. These auto-save copies of its "
                                 "work were kept:")) +
           QStringLiteral("\n\n") + CopiesLines(ended.copies) + QStringLiteral("\n\n") + when;
}

// What the start tells of the copies of runs that may still live, which it leaves.
QString MayLiveText(const QList<EndedRunCopy>& copies) {
    return GetMsg(QStringLiteral("Form1"), 92,
                  QStringLiteral("These auto-save copies belong to a copy of the program that this one cannot look "
                                 "at, in another container or on another computer, and that may still run:")) +
           QStringLiteral("\n\n") + CopiesLines(copies) + QStringLiteral("\n\n") +
           GetMsg(QStringLiteral("Form1"), 93,
                  QStringLiteral("Open one to take its work back as a new project. They stay as they are, and each "
                                 "start names them again: once that copy of the program has ended, delete those you "
                                 "no longer need."));
}

}  // namespace

void Form1::ConnectEndRequests() {
    new EndSignals([this](int) { EndWithUnsavedWorkInACopy(); }, this);  // owned by the window
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Interaction is asked of the session manager only when there is something to ask.
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!CommitData(HasUnsavedProject() && manager.allowsInteraction())) manager.cancel();
        manager.release();
    });
    application->installEventFilter(new SessionQuitWatch(*this));
}

void Form1::EndWithUnsavedWorkInACopy() {
    if (!end_.attended) return;  // already ending
    const bool unsaved = HasUnsavedProject();
    end_ = RunEnd{.asks = false, .keepsCopies = unsaved, .attended = false};
    Shared().EndsUnattended = true;
    if (unsaved) SaveCopyUnattended();
    CloseAndEndEveryLoop();
}

void Form1::CloseAndEndEveryLoop() {
    AnswerDialogsUnseen();
    EndSignals::EndAtOnceFromNow();
    close();
    // Also ends every loop under way: a modal one waiting for an answer, and a
    // Create's wait for its encoder, which then stops and takes the Create back.
    QCoreApplication::exit(0);
}

bool Form1::CommitData(bool mayAsk) {
    sessionEnd_.reset();
    if (HasUnsavedProject()) {
        if (mayAsk) {
            if (!AskToSave(*this)) return false;
        } else if (!SaveCopyUnattended()) {
            return false;  // the work would be lost with the session
        }
    }
    sessionEnd_ =
        SessionEnd{.end = RunEnd{.asks = false, .keepsCopies = HasUnsavedProject() && !mayAsk, .attended = false},
                   .settled = NodeTexts::OfUsersProject()};
    return true;
}

bool Form1::ApplySessionEnd() {
    if (!sessionEnd_) return false;
    RunEnd end = sessionEnd_->end;
    // What the project became after the question (a Create under way then that
    // has ended since) is not lost with the session.
    if (NodeTexts::OfUsersProject() != sessionEnd_->settled && HasUnsavedProject() && SaveCopyUnattended())
        end.keepsCopies = true;
    end_ = end;
    Shared().EndsUnattended = true;
    sessionEnd_.reset();
    return true;
}

void Form1::ReportCopiesOfEndedRuns() {
    const EndedRunCopies ended = TakeCopiesOfEndedRuns();
    QStringList parts;
    if (!ended.copies.isEmpty()) parts << EndedRunsText(ended);
    if (!ended.mayLive.isEmpty()) parts << MayLiveText(ended.mayLive);
    if (!parts.isEmpty()) MsgBox(parts.join(QStringLiteral("\n\n")), vbInformation, AppTitle(), this);
}

void Form1::ReportUnwrittenSettings(const QString& reason) {
    ReportSettingsNotWritten(
        reason,
        GetMsg(QStringLiteral("Form1"), 66,
               QStringLiteral("The window layout, the language and the recent files of this session are not kept.")),
        this);
}
