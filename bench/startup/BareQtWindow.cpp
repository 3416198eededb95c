// The bare window of the start-up bench in a program linked with Qt only.

#include "BareWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return RunBareWindow(application);
}
