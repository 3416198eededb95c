#pragma once
// The main window.

#include <QMainWindow>

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    // The program's title, " ver. " and its version.
    static QString ProgramCaption();
};
