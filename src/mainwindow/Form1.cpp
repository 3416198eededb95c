#include "mainwindow/Form1.h"

#include "canvas/ButtonEvents.h"
#include "canvas/RulerGuides.h"
#include "divxbuild/frmNewMenu.h"
#include "mainwindow/ResourceIcons.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "services/Module1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

Form1::Form1(QWidget* parent) : QMainWindow(parent), client_(new QWidget(this)) {
    setObjectName("Form1");
    setWindowIcon(ProgramIcon());
    setCentralWidget(client_);
    client_->installEventFilter(this);
    Form_Initialize();
    BuildMenus();
    BuildToolbar1();
    BuildStatus1();
    BuildPanes();
    BuildPropertyWindows();
    BuildFileCommands();
    BuildCommands();
    ConnectTreeEvents();
    ConnectProjectView();
    // The design size: 13125 x 8000 twips.
    resize(875, 533);
    LayOutNow();
    Form_Load();
}

// A hidden window lays itself out only when shown; start-up reads the client
// area's size before that.
void Form1::LayOutNow() { layout()->setGeometry(rect()); }

Form1::~Form1() = default;

QString Form1::ProgramCaption() { return AppTitle() + " ver. " + AppVersionText(); }

// A name not found may be one of the pop-up menus', which are made then: they
// are part of the window as it stands, only made late.
QAction* Form1::Item(const QString& name) const {
    if (QAction* item = items_.value(name, nullptr)) return item;
    if (!popupsMade_) {
        const_cast<Form1*>(this)->MakePopupMenus();
        return Item(name);
    }
    if (InIDE()) qFatal("Form1 has no menu item named %s", qPrintable(name));
    qWarning("Form1 has no menu item named %s", qPrintable(name));
    if (!strayItem_) strayItem_ = new QAction(const_cast<Form1*>(this));  // owned by the window
    return strayItem_;
}

QAction* Form1::Item(const QString& name, int index) const {
    for (QAction* item : ItemArray(name))
        if (item->property("Index").toInt() == index) return item;
    return nullptr;
}

QList<QAction*> Form1::ItemArray(const QString& name) const {
    QList<QAction*> items;
    // Array items are made only in the menus, which all hang below the menu bar:
    // searching there passes over the many objects inside the window's controls.
    for (QAction* item : menuBar()->findChildren<QAction*>(name))
        if (item->property("Index").isValid()) items << item;
    if (items.isEmpty() && !popupsMade_) {
        const_cast<Form1*>(this)->MakePopupMenus();
        return ItemArray(name);
    }
    std::sort(items.begin(), items.end(),
              [](QAction* a, QAction* b) { return a->property("Index").toInt() < b->property("Index").toInt(); });
    return items;
}

QAction* Form1::Toolbar1Button(const QString& key) const { return Toolbar1->findChild<QAction*>(key); }

QAction* Form1::ToolbarPicButton(const QString& key) const { return ToolbarPic->findChild<QAction*>(key); }

void Form1::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    sessionEnd_.reset();  // the run has ended: a session that quits it later finds nothing to end
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) Form_Resize();
    if (!canvasTools_.isEmpty() && watched == ToolbarPic && event->type() == QEvent::Show) LayOnCanvasTools();
    return QMainWindow::eventFilter(watched, event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(*this, static_cast<int16_t>(VirtualKeyCode(*event)),
                 static_cast<int16_t>(ShiftState(event->modifiers())));
    QMainWindow::keyPressEvent(event);
}

void TellOnMainWindow(Form1& form, const QString& text) { MsgBox(text, vbOKOnly, AppTitle(), &form); }
