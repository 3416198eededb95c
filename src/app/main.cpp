#include "mainwindow/Form1.h"
#include "platform/ffmpegnotice.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/ownfiles.h"
#include "platform/painthelpers.h"
#include "services/ProgramSettings.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <QApplication>

namespace {

QtMessageHandler qtsMessageHandler = nullptr;

// Qt's own words, and, where they end the process, an end without an abort.
void EndWithoutAbort(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    qtsMessageHandler(type, context, message);
    if (type != QtFatalMsg) return;
    std::fflush(stderr);
    ::_exit(EXIT_FAILURE);
}

// Where the start kept Qt from the Wayland display the session names, says
// why on the terminal, before any window can; and where Qt then reaches no
// display while the application is made, which it ends with an abort, the
// program ends as one that cannot start, having said why.
void TellWhyNotTheSessionsDisplay() {
    const QString why = DisplayRefusalsText();
    if (why.isEmpty()) return;
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    qtsMessageHandler = qInstallMessageHandler(EndWithoutAbort);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before Qt and its libraries read anything of the environment, which is
    // kept as it came for the programs the user starts.
    GiveTheProcessTheAccountsFolders();
    FailWritesPastFileSizeLimit();
    GiveLargeBlocksBackWhenFreed();
    TellWhyNotTheSessionsDisplay();
    QApplication app(argc, argv);
    if (qtsMessageHandler) qInstallMessageHandler(qtsMessageHandler);
    KeepPaintHelpersStarted();
    InstallFfmpegMissingNotice();
    Form1 form;
    form.ConnectEndRequests();
    form.show();
    return app.exec();
}
