#include "platform/help.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser>& Window() {
    static QPointer<QTextBrowser> window;
    return window;
}

// The help file's name with ".help" in place of its extension.
QString HelpFolder(const QString& helpFile) { return ReplaceExtension(helpFile, QStringLiteral(".help")); }

QString ContextPage(const QString& folder, int context) {
    return JoinPath(folder, QString::number(context) + QStringLiteral(".html"));
}

// One window for every call, made on first use. A window without an owner must
// not keep the program running once the main window has closed.
QTextBrowser& OpenWindow(QWidget* owner) {
    QPointer<QTextBrowser>& window = Window();
    if (!window) {
        window = new QTextBrowser(owner);  // owned by owner, or deleted at quit
        window->setWindowFlags(Qt::Window);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->resize(640, 480);
        window->document()->setDocumentMargin(12);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [] { delete Window(); });
        QObject::connect(window, &QTextBrowser::sourceChanged, window,
                         [] { Window()->setWindowTitle(Window()->documentTitle()); });
    } else if (window->parentWidget() != owner) {
        window->setParent(owner, Qt::Window);
    }
    return *window;
}

}  // namespace

QString HelpFile() { return JoinPath(AppPath(), AppTitle() + QStringLiteral(".chm")); }

QString HelpPagePath(const QString& name) { return JoinPath(HelpFolder(HelpFile()), name); }

void HtmlHelp(QWidget* owner, const QString& helpFile, int command, int context) {
    if (command != HH_HELP_CONTEXT) return;
    const QString folder = HelpFolder(helpFile);
    QString page = ContextPage(folder, context);
    if (!FileExists(page)) page = ContextPage(folder, 0);
    if (!FileExists(page)) {
        MsgBox(QStringLiteral("The help pages were not found in ") + folder, vbExclamation, QString(), owner);
        return;
    }
    QTextBrowser& window = OpenWindow(owner);
    window.setSource(QUrl::fromLocalFile(page));
    window.show();
    window.raise();
    window.activateWindow();
}

QTextBrowser* HelpWindow() { return Window(); }

void CloseHelpWindow() { delete Window(); }
