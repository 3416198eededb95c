#pragma once
// A bare Qt main window (menu, toolbar, tree) that ends its process when first
// painted: the start-up bench's baseline, built into the bench itself (linked
// with the program's libraries) and alone (linked with Qt only).

#include <cstdlib>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>

// Ends the process at the first paint of any widget of the given window.
class EndAtFirstPaint : public QObject {
public:
    explicit EndAtFirstPaint(QWidget& window) : window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_)
            std::_Exit(0);
        return false;
    }

private:
    QWidget& window_;
};

inline int ShowUntilPainted(QApplication& application, QWidget& window) {
    EndAtFirstPaint end(window);
    application.installEventFilter(&end);
    window.show();
    application.exec();
    return 1;  // reached only when the window was never painted
}

inline int RunBareWindow(QApplication& application) {
    QMainWindow window;
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(title);
        for (int i = 0; i < 8; ++i) menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    QToolBar* toolbar = window.addToolBar("Toolbar1");
    for (int i = 0; i < 12; ++i) toolbar->addAction(QStringLiteral("Button %1").arg(i));
    window.setCentralWidget(new QTreeView(&window));
    window.resize(875, 533);
    return ShowUntilPainted(application, window);
}
