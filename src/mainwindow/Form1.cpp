#include "mainwindow/Form1.h"

#include "platform/app.h"

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(ProgramCaption());
    resize(1024, 720);
}

QString Form1::ProgramCaption() { return AppTitle() + " ver. " + AppVersionText(); }
