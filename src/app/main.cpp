#include "mainwindow/Form1.h"
#include "platform/ffmpegnotice.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/ownfiles.h"
#include "platform/painthelpers.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Before Qt and its libraries read anything of the environment, which is
    // kept as it came for the programs the user starts.
    GiveTheProcessTheAccountsFolders();
    FailWritesPastFileSizeLimit();
    GiveLargeBlocksBackWhenFreed();
    QApplication app(argc, argv);
    KeepPaintHelpersStarted();
    InstallFfmpegMissingNotice();
    Form1 form;
    form.ConnectEndRequests();
    form.show();
    return app.exec();
}
