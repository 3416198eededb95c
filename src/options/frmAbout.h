#pragma once
// The About box: the program's title, version and description, the main
// window's icon, two links to our help pages, a notice, OK, and a button that
// starts the system information program when the registry names one. Its
// texts are fixed English texts. Enter and Esc close it.

#include <cstdint>
#include <QDialog>
#include <QString>

class Form1;
class LinkLabel;
class QFrame;
class QLabel;
class QPushButton;

// Shows frmAbout modally.
void ShowAbout(Form1& form);

// A value of the registry as text, into Result: a text value without its
// terminating NUL, a 32-bit number as "&h" and its bytes in hexadecimal, last
// byte first; any other type leaves Result as it was. False, with Result
// emptied, when the value cannot be read (no such key or value, or more than
// 1024 bytes).
bool GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& Result);

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(Form1& mainWindow);

    // The caption, version, title, description and icon.
    void ApplyCaptions();
    // Starts the system information program the registry names, or says it is unavailable.
    void StartSysInfo();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    LinkLabel* Label3;
    QLabel* lblDescription;
    QLabel* Label1;
    LinkLabel* Info2;
    QFrame* Line1_0;
    QFrame* Line1_1;
    QLabel* lblDisclaimer;
    QLabel* Label2;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

private:
    const Form1& form_;
};
