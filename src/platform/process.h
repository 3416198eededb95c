#pragma once
// Starting outside programs. A file or an address is opened with the desktop's
// default handler, which receives it as one argument: no shell ever reads it.

#include <functional>
#include <QString>
#include <QUrl>

// What the default handler receives for a target: an address with a scheme of two
// or more letters as it stands, anything else as a path, a relative one below the
// current folder.
QUrl DefaultHandlerUrl(const QString& target);

// Opens a path or an address (one with a scheme, such as "https:" or "mailto:")
// with its default handler, without waiting and without reporting failures.
void OpenWithDefaultHandler(const QString& target);

// Tests install a recorder that receives each request in place of the desktop;
// an empty one restores the desktop.
void SetOpenRequestRecorder(std::function<void(const QString&)> recorder);
