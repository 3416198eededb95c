#pragma once
// The design that the two dialogs asking for an encoder's path share
// (frmCliPath, frmVirtualDubPath): an explanation, a text box with a browse
// button, OK and Cancel. Loading sets DialogOK false. OK takes only the path
// of an existing file: it stores the path without surrounding blanks in its
// setting and under its key in section "General" of the settings file (a file
// that cannot take it is told, with the system's reason), sets DialogOK and
// closes; anything else gives a beep and the dialog stays. Cancel
// and the close box close it and change nothing. Neither button is the
// default or the cancel button, so Enter and Esc press neither.

#include <initializer_list>
#include <QDialog>
#include <QSize>
#include <QString>

struct ProgramSettings;
class QLabel;
class QLineEdit;
class QPushButton;

// The path of an encoder as stored in its setting; an empty setting stands for
// the copy of programName in the program folder, so that a fresh install asks nothing.
QString EncoderPath(const QString& stored, const QString& programName);

// Whether a stored or typed encoder path names one: it is not blank and,
// without its surrounding blanks, is a regular file (no folder, no pattern).
bool ToolPathFound(const QString& path);

// What sets one dialog apart.
struct ToolPathDesign {
    QString name;  // the window's object name and language section
    QString caption;
    QSize clientTwips;
    QString browseTitle;
    QString browseFilter;            // "cli.exe|cli.exe"
    QString settingsKey;             // "cliPath"
    QString ProgramSettings::*path;  // the setting the key loads into
    QString notStored;               // told when the settings file cannot take the path
};

class ToolPathDialog : public QDialog {
    Q_OBJECT

public:
    void Command1_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    ToolPathDialog(ToolPathDesign design, QWidget* parent);

    // A label of one line is widened to its whole text when the font needs more room.
    static void KeepOnOneLine(QLabel& label);
    // Places the text box at top with the browse button just right of it, and OK
    // and Cancel on the row below, Cancel ending just past the browse button; in twips.
    void PlacePathAndButtons(int top, int textWidth);
    // Sets the tab order of the controls as listed; the first gets the focus, as on a form's loading.
    void SetTabOrder(std::initializer_list<QWidget*> controls);
    // Sets DialogOK false and applies the window's texts; the last step of a dialog's construction.
    void Form_Load();

    void keyPressEvent(QKeyEvent* event) override;

private:
    ToolPathDesign design_;
};
