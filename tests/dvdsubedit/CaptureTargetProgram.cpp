// Another program for the capture test under X: it shows the menu picture in a
// window of its own and, over the picture's right half, a second window. It
// prints the picture window's X id once both are shown and runs until killed.

#include "CaptureTargetPicture.h"

#include <cstdio>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel picture;
    picture.setWindowTitle(TargetTitle);
    picture.setPixmap(QPixmap::fromImage(TargetPicture()));
    picture.setGeometry(100, 100, TargetWidth, TargetHeight);
    picture.show();
    QLabel cover("cover");
    cover.setWindowTitle("Cover");
    cover.setAutoFillBackground(true);
    cover.setStyleSheet("background: rgb(0, 255, 0)");
    cover.setGeometry(100 + TargetWidth / 2, 80, TargetWidth / 2 + 40, TargetHeight + 40);
    cover.show();
    QTimer::singleShot(0, [&picture] {
        std::printf("ready %llu\n", static_cast<unsigned long long>(picture.winId()));
        std::fflush(stdout);
    });
    return app.exec();
}
