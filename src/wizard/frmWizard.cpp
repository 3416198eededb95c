#include "wizard/frmWizard.h"

#include "mainwindow/Form1.h"
#include "platform/controls.h"

#include <QLabel>

namespace {

QPointer<frmWizard>& Loaded() {
    static QPointer<frmWizard> wizard;
    return wizard;
}

}  // namespace

frmWizard::frmWizard(Form1& mainWindow)
    : QDialog(&mainWindow), lblMsg2(new QLabel(this)), lblWizard_(mainWindow.lblWizard) {
    setObjectName("frmWizard");
    lblMsg2->setObjectName("lblMsg2");
    Loaded() = this;
    SetControlTag(*lblWizard_, QStringLiteral("1"));
}

frmWizard::~frmWizard() {
    if (lblWizard_) SetControlTag(*lblWizard_, QString());
}

frmWizard* LoadedWizard() { return Loaded(); }

void ShowWizard(Form1&) {}
