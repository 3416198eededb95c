#pragma once
// Helpers for tests that create windows (offscreen) and for looking at them.

#include "support/QtPrinters.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QWidget>

void ProcessPendingEvents();

// The shape the program gives the pointer over all its windows; none where it gives none.
std::optional<Qt::CursorShape> PointerShape();

// Asks seen, from whatever event loop runs, again and again until it is true or
// the tries run out (a failure of the test); then calls done. For looking at
// the windows while the program waits in a loop of its own. seen and done run
// after the caller has returned: they take the caller's locals by value.
void LookUntil(const std::function<bool()>& seen, const std::function<void()>& done, int tries = 1000);

// Creates a window, shows it offscreen at the given size and lets it lay out.
template <typename Window, typename... Args>
std::unique_ptr<Window> MakeShownWindow(int width, int height, Args&&... args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    window->resize(width, height);
    window->show();
    ProcessPendingEvents();
    return window;
}

// Saves a picture of the widget as <shots folder>/<name>.png and returns its path.
// For looking at windows, not for comparing pixels.
QString SaveWindowPicture(QWidget& widget, const QString& name);

struct TestPointer;
// The mouse pointer of the running test, in place of the system's: it starts at
// (0, 0), holds no capture, and records where the program moves it.
TestPointer& Pointer();

// The fresh program folder of the running test.
QString TestProgramFolder();

// Copies a file or folder from the source tree's data/ into the test's program folder.
void CopyProgramData(const QString& relativePath);
