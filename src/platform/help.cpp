#include "platform/help.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"

QString HelpFolder() { return AppPath() + QStringLiteral("/help"); }

bool ShowHelpPage(int context, const QString& folder) {
    QString page = folder + '/' + QString::number(context) + QStringLiteral(".html");
    if (context == 0 || !FileExists(page)) page = folder + QStringLiteral("/index.html");
    if (!FileExists(page)) return false;
    OpenWithDefaultHandler(page);
    return true;
}

void HtmlHelp(QWidget*, const QString&, int command, int context) {
    ShowHelpPage(command == HH_HELP_CONTEXT ? context : 0);
}
