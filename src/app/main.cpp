#include "mainwindow/Form1.h"
#include "platform/ffmpegnotice.h"
#include "platform/files.h"
#include "platform/ownfiles.h"
#include "platform/painthelpers.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Before Qt reads its own settings, logging rules and dialog history there.
    DropRelativeConfigurationHome();
    FailWritesPastFileSizeLimit();
    QApplication app(argc, argv);
    KeepPaintHelpersStarted();
    InstallFfmpegMissingNotice();
    Form1 form;
    form.ConnectEndRequests();
    form.show();
    return app.exec();
}
