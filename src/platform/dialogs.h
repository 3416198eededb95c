#pragma once
// Every modal dialog the program shows goes through ShowDialog: message boxes,
// input boxes, the file, colour, font and folder dialogs, and the program's own
// modal windows (ShowModal). Tests install a DialogResponder that answers each
// expected dialog in place of the user.

#include <cstdint>
#include <functional>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

// Message-box styles: one button set, plus an icon, plus a default button.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button that closed a message box.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Window: one of the program's own modal windows, shown through ShowModal.
enum class DialogKind { Message, Input, OpenFile, SaveFile, Color, Font, Folder, Window };

struct FontChoice {
    QString name;
    int size = 0;  // whole points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    int charset = 0;
};

// What the program asks. Fields beyond kind, title and text belong to the kinds
// that use them.
struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString title;
    QString text;          // message or input prompt
    int style = vbOKOnly;  // message boxes
    QString defaultText;   // input box; the file name a file dialog starts with
    QString filter;        // file dialogs: "Text|*.txt|All|*.*"
    int filterIndex = 1;   // 1-based
    QString initDir;       // file and folder dialogs
    QString defaultExt;
    bool multiSelect = false;
    bool overwritePrompt = false;
    bool mustExist = false;
    uint32_t color = 0;         // colour dialog: blue*65536 + green*256 + red
    FontChoice font;            // font dialog
    QDialog* window = nullptr;  // our own modal window: the responder works in it and closes it
    QWidget* owner = nullptr;   // the window it belongs to and opens over; none: the screen
};

// What the user answered. accepted is false for Cancel or a closed dialog.
struct DialogAnswer {
    bool accepted = false;
    int button = vbCancel;  // message boxes
    QString text;           // input box
    QStringList files;      // file dialogs: chosen paths; folder dialog: the folder
    int filterIndex = 1;
    uint32_t color = 0;
    FontChoice font;
};

class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual DialogAnswer Answer(const DialogRequest& request) = 0;
};

// Installs the responder that answers every dialog; nullptr restores the real dialogs.
void SetDialogResponder(DialogResponder* responder);

// True when a dialog can be answered: a responder is installed, or the program
// has a screen to show it on (not the offscreen or minimal platform).
bool CanShowDialogs();

// Shows a dialog (or hands it to the installed responder) and returns the answer.
DialogAnswer ShowDialog(const DialogRequest& request, QWidget* parent = nullptr);

// From an end of the run that no one attends (a signal, the session's end) no
// dialog is shown: each gets the answer of closing it unseen (a message box its
// close button's, any other dialog cancelled, one of the program's own windows
// not shown). false shows them again (tests).
void AnswerDialogsUnseen(bool unseen = true);

// Calls then once no dialog is open: at once when none is, else when the last
// open one has closed, before the code that showed it goes on. For news that
// would otherwise open over a question the user is answering.
void AfterOpenDialogs(std::function<void()> then);

// A message box; an empty title shows the program's title. Without a parent it
// shows over the active window, else over the main window. Returns the button pressed.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString(), QWidget* parent = nullptr);

// An input box; returns the text entered, or an empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 QWidget* parent = nullptr);

// Shows one of the program's own modal windows until it hides or closes. With a
// responder installed the window is handed to it instead (kind Window, text = the
// window's objectName, title = its caption): it sets the controls and presses a
// button as the user would, and no modal loop runs.
void ShowModal(QDialog& window, QWidget* parent = nullptr);
