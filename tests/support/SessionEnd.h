#pragma once
// The end of the desktop session as Qt's session manager of the X desktop
// delivers it to the program: SaveYourself emits the application's
// commitDataRequest with the application's session manager (which allows the
// program to ask nothing on the offscreen screen), and Die sends the
// application a Quit event, both from wherever the event loop runs at the time.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>

inline void SessionSavesYourself() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    emit application->commitDataRequest(*application->findChild<QSessionManager*>());
}

inline void SessionDies() {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}
