// A stand-in for an outside program. Copied under a program's name, it appends
// each call (its folder and arguments) as one JSON line to "<its path>.calls" and
// does what "<its path>.request" asks (a JSON object, all keys optional):
//   "print":  lines written to the standard output, one by one
//   "files":  { "path": "text" } files written, relative paths below its folder
//   "output": false leaves the file named after the last "-o" unwritten; by
//             default it holds "stand-in output"
//   "exit":   the exit code (0)
//   "crash":  true ends it by abort()
// tests/support/StandIn.h reads and writes these files.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void Record(const QString& self, const QStringList& arguments) {
    QJsonObject call{{"folder", QDir::currentPath()}, {"arguments", QJsonArray::fromStringList(arguments)}};
    QFile calls(self + ".calls");
    if (calls.open(QIODevice::Append)) calls.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
}

QJsonObject Request(const QString& self) {
    QFile file(self + ".request");
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    Record(self, arguments);
    const QJsonObject request = Request(self);
    for (const QJsonValue line : request.value("print").toArray()) {
        std::cout << line.toString().toStdString() << std::endl;
    }
    const QJsonObject files = request.value("files").toObject();
    for (auto it = files.begin(); it != files.end(); ++it) WriteFile(it.key(), it.value().toString());
    const qsizetype o = arguments.lastIndexOf("-o");
    if (o >= 0 && o + 1 < arguments.size() && request.value("output").toBool(true))
        WriteFile(arguments[o + 1], "stand-in output\n");
    if (request.value("crash").toBool()) std::abort();
    return request.value("exit").toInt(0);
}
