// A program linked with Qt Core alone that reads its arguments as the muxer
// does and ends: the start the muxer's is set beside.

#include <QStringList>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments.contains(QStringLiteral("--fail")) ? 1 : 0;
}
