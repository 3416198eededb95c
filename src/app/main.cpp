#include "mainwindow/Form1.h"
#include "platform/ffmpegnotice.h"
#include "platform/files.h"
#include "platform/painthelpers.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    FailWritesPastFileSizeLimit();
    QApplication app(argc, argv);
    KeepPaintHelpersStarted();
    InstallFfmpegMissingNotice();
    Form1 form;
    form.ConnectEndRequests();
    form.show();
    return app.exec();
}
