#pragma once
// The new-project wizard. Stand-in until the wizard is built: the window holds
// only its progress label, and the command shows nothing.

#include <QDialog>
#include <QPointer>

class Form1;
class QLabel;

// While one is loaded, the main window's lblWizard carries "1" in its tag and
// relays the generators' progress texts to lblMsg2.
class frmWizard : public QDialog {
    Q_OBJECT

public:
    explicit frmWizard(Form1& mainWindow);
    ~frmWizard() override;

    QLabel* lblMsg2;  // the progress of the generators the wizard drives

private:
    QPointer<QLabel> lblWizard_;  // the main window's, which may go first
};

// The wizard while one is loaded; nullptr otherwise.
frmWizard* LoadedWizard();

// Shows the wizard modally; it creates its project itself.
void ShowWizard(Form1& form);
