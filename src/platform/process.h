#pragma once
// Starting outside programs. A file or an address is opened with the desktop's
// default handler, which receives it as one argument: no shell ever reads it,
// and what the desktop starts for it is the desktop's, not bound to the
// program; so is a program the user starts from the menus (a tool of the
// user's own). Every other outside program is the program's: it runs in a
// folder of the program's own and ends with the program.

#include <functional>
#include <QString>
#include <QStringList>
#include <QUrl>

class QProcess;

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

// Readies process to start in folder as an outside program of a run: it ends
// when the program ends in any way, a kill included, and, where folder is a
// living run folder (runfolder.h), it holds the run's lock, and so does whatever
// it starts, for as long as it runs. The end it is bound to is that of the
// thread that starts it: start it from the user-interface thread, which lives
// as long as the program.
void BindToTheProgram(QProcess& process, const QString& folder);

// Starts a program the user asked for (a tool of the user's own) with an
// argument list and does not wait for it. The program receives each argument
// as it stands: no shell reads them, and a blank in the program's path is part
// of the path; a relative path counts from the current folder. It is the
// user's: it starts in the folder it lies in, as a shortcut to it would start
// it, never in the folder the program was started from; in a session of its
// own, bound to nothing of the program's, so that it lives on when the program
// ends in any way; and the program deletes nothing of its folder. False when it
// could not be started.
bool StartProgram(const QString& program, const QStringList& arguments = {});

// Tests install a recorder that receives each start in place of the system and
// answers whether it started; an empty one restores the system.
void SetStartProgramRecorder(std::function<bool(const QString& program, const QStringList& arguments)> recorder);
