#include "generators/pageeditor/GeneratorWindow.h"

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>

GeneratorWindow::GeneratorWindow(Form1& mainWindow, const QString& name, const QString& title, PageEditorParams params)
    : QDialog(&mainWindow), mainWindow_(mainWindow) {
    setObjectName(name);
    setWindowTitle(title);
    Editor = new PageEditor(*this, std::move(params), [this] { Form_Resize(); });
}

GeneratorWindow::~GeneratorWindow() = default;

void GeneratorWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Toolbar1->resize(width(), Toolbar1->height());
    Form_Resize();
}

void GeneratorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void GeneratorWindow::closeEvent(QCloseEvent* event) {
    // The window system's close (the close box) is spontaneous; the program's
    // own quit and a session's end close windows from code and go ahead.
    if (event->spontaneous() && KeptLoaded()) {
        event->ignore();
        hide();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

void GeneratorWindow::Form_Activate() { Command4->setVisible(KeptLoaded()); }

void GeneratorWindow::Command4_Click() {
    if (KeptLoaded()) hide();
    else
        close();
}

void GeneratorWindow::lblMsg_Change() { mainWindow_.lblWizard->SetCaption(lblMsg->Caption()); }
