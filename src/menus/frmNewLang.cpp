/*
 * Lays out the dialog in code and offers the main window's language codes. The outcome goes
 * through the shared DialogOK flag, and the owner reads the chosen entry from Combo1 while the
 * dialog object still exists.
 */
#include "menus/frmNewLang.h"

#include "mainwindow/Form1.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmNewLang::frmNewLang(Form1& mainWindow)
    : QDialog(&mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Language Code"), this)),
      Combo1(new QComboBox(this)),
      Command1(new QPushButton(QStringLiteral("Ok"), this)),
      Command2(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName("frmNewLang");
    setWindowTitle(QStringLiteral("Add Language Menu"));
    Label1->setObjectName("Label1");
    Combo1->setObjectName("Combo1");
    Command1->setObjectName("Command1");
    Command2->setObjectName("Command2");
    Command1->setDefault(true);

    // The label and the list above, Ok left of Cancel below.
    Label1->setGeometry(10, 14, 100, 20);
    Combo1->setGeometry(110, 11, 200, 24);
    Command1->setGeometry(110, 50, 95, 28);
    Command2->setGeometry(215, 50, 95, 28);
    // Leaves 10 pixels beyond the list (110 + 200) and below the buttons (50 + 28).
    setFixedSize(320, 88);

    connect(Command1, &QPushButton::clicked, this, &frmNewLang::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmNewLang::Command2_Click);
    // Comes last, as it fills controls that must exist by then.
    Form_Load(*mainWindow.MenuLanguageCodes());
}

void frmNewLang::Form_Load(const QComboBox& languages) {
    LoadTextForDesign(*this);
    int chosen = -1;  // no entry chosen when none has the default code
    for (int i = 0; i < languages.count(); ++i) {
        const QString entry = languages.itemText(i);
        Combo1->addItem(entry);
        // Only the first two characters count: "en English" matches the default "en". If several
        // entries match, the last one is chosen.
        if (entry.left(2) == Settings().defLang) chosen = i;
    }
    Combo1->setCurrentIndex(chosen);
}

void frmNewLang::Command1_Click() {
    Shared().DialogOK = true;
    accept();  // hidden, for the owner to read
}

void frmNewLang::Command2_Click() {
    Shared().DialogOK = false;
    reject();
}

// Esc is the Cancel button's key.
void frmNewLang::keyPressEvent(QKeyEvent* event) {
    // Goes through the button so that DialogOK is cleared; QDialog's own handling of Esc would
    // close the dialog and leave the flag unchanged.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) Command2->click();
    else
        QDialog::keyPressEvent(event);
}
