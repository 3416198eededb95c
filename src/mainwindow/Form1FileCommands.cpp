// The File menu's project commands and Normalize, Undo, the recent-files menu and the auto-save timer.

#include "mainwindow/Form1.h"

#include "canvas/Undo.h"
#include "mainwindow/AutoSave.h"
#include "mainwindow/NewProject.h"
#include "mainwindow/NormalizeIDs.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "project/RecentFiles.h"
#include "services/LangDoc.h"
#include "wizard/frmWizard.h"

#include <QFileInfo>
#include <QMenu>
#include <QTimer>

// Wires the File menu's project commands, Normalize and Undo to handlers that mostly pass the
// window on to a free function. The names are looked up with Item, so the menus have to be built
// before BuildFileCommands runs. The recent files have no list of their own in this code: each
// name is the tag of an mnuRecent element, RecentFiles reads the tags back, and AddFileToRecent
// feeds them through RecentFilesWith into ShowRecentFiles.
void Form1::BuildFileCommands() {
    connect(Item("mnuNew"), &QAction::triggered, this, &Form1::mnuNew_Click);
    connect(Item("mnuNewWizard"), &QAction::triggered, this, &Form1::mnuNewWizard_Click);
    connect(Item("mnuOpen"), &QAction::triggered, this, &Form1::mnuOpen_Click);
    connect(Item("mnuSave"), &QAction::triggered, this, &Form1::mnuSave_Click);
    connect(Item("mnuSaveAs"), &QAction::triggered, this, &Form1::mnuSaveAs_Click);
    connect(Item("mnuClose"), &QAction::triggered, this, &Form1::mnuClose_Click);
    connect(Item("mnuNormalize"), &QAction::triggered, this, &Form1::mnuNormalize_Click);
    connect(Item("mnuUndo"), &QAction::triggered, this, &Form1::mnuUndo_Click);
    connect(Item("mnuRecentFiles")->menu(), &QMenu::triggered, this, [this](QAction* item) {
        // One connection on the menu also serves elements that ShowRecentFiles adds later. A
        // missing property reads as 0, so an item without an index is passed over just like the
        // placeholder.
        const int index = item->property("Index").toInt();
        if (index > 0) mnuRecent_Click(index);
    });

    tmrAutoSave = new QTimer(this);
    tmrAutoSave->setObjectName("tmrAutoSave");
    // Sets the interval only; the timer stays idle until start is called on it.
    tmrAutoSave->setInterval(AutoSaveTickMs);
    connect(tmrAutoSave, &QTimer::timeout, this, [this] { tmrAutoSave_Timer(*this, QDateTime::currentDateTime()); });
}

void Form1::mnuNew_Click() {
    QString titleID;
    CreateNewFile(*this, QString(), QString(), titleID, true);
}

void Form1::mnuNewWizard_Click() {
    // A false result from CloseOpenFile leaves the wizard unopened.
    if (CloseOpenFile(*this)) ShowWizard(*this);
}

void Form1::mnuOpen_Click() {
    if (const std::optional<QString> file = ChooseProjectFile(*this, false)) OpenFile(*this, *file);
}

void Form1::mnuSave_Click() { SaveFile(*this, false, false, QString()); }

void Form1::mnuSaveAs_Click() { SaveFile(*this, true, false, QString()); }

void Form1::mnuClose_Click() { CloseOpenFile(*this); }

void Form1::mnuNormalize_Click() { NormalizeFile(*this); }

void Form1::mnuUndo_Click() { UndoDo(*this); }

void Form1::mnuRecent_Click(int Index) {
    const QString file = ControlTag(*Item("mnuRecent", Index));
    // Whatever the name leads to is the loader's to refuse, saying what it is.
    if (QFileInfo::exists(file)) OpenFile(*this, file);
    else
        MsgBox(GetMsg(QStringLiteral("Form1"), 34, QStringLiteral("File not found")), vbOKOnly, AppTitle(), this);
}

void Form1::AddFileToRecent(const QString& WhatFile) { ShowRecentFiles(RecentFilesWith(RecentFiles(), WhatFile)); }

QStringList Form1::RecentFiles() const {
    QStringList files;
    for (QAction* item : ItemArray("mnuRecent"))
        if (item->property("Index").toInt() > 0) files << ControlTag(*item);
    return files;
}

// Elements 1 to n of mnuRecent show files, newest first; the placeholder,
// element 0, is hidden once there is one.
void Form1::ShowRecentFiles(const QStringList& files) {
    QMenu* menu = Item("mnuRecentFiles")->menu();
    QList<QAction*> items = ItemArray("mnuRecent");
    // The placeholder counts in items, hence <=: with two files and only element 0, indexes 1 and
    // 2 are added and the loop ends at size 3.
    while (items.size() <= files.size())
        items << AddArrayItem(menu, "mnuRecent", static_cast<int>(items.size()), QString());
    for (qsizetype i = 0; i < files.size(); ++i) {
        items[i + 1]->setText(files[i]);
        // The tag, not the text, is what a click and RecentFiles read, so both have to be set
        // together.
        SetControlTag(*items[i + 1], files[i]);
    }
    if (!files.isEmpty()) items.first()->setVisible(false);
}
