#include "mainwindow/Form1.h"
#include "platform/ffmpegnotice.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstallFfmpegMissingNotice();
    Form1 form;
    form.ConnectEndRequests();
    form.show();
    return app.exec();
}
