#include "StandIn.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The stand-in names its files after its own path with links resolved.
QString FilesBase(const QString& standIn) { return QFileInfo(standIn).canonicalFilePath(); }
}  // namespace

QString InstallStandIn(const QString& folder, const QString& name) {
    const QString path = folder + '/' + name;
    // QFile::copy does not overwrite, so an earlier copy of that name has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORVELLINE_STANDIN), path)) << path.toStdString();
    return path;
}

void SetStandInRequest(const QString& standIn, const StandInRequest& request) {
    QJsonObject files;
    for (auto it = request.files.begin(); it != request.files.end(); ++it) files.insert(it.key(), it.value());
    const QJsonObject object{{"print", QJsonArray::fromStringList(request.print)},
                             {"files", files},
                             {"output", request.writeOutput},
                             {"exit", request.exitCode},
                             {"crash", request.crash}};
    // A stand-in that is not there has no name to go by: ".request" would land in the current folder.
    const QString base = FilesBase(standIn);
    // A fatal assertion leaves only this function: no request is written, but the calling test
    // goes on.
    ASSERT_FALSE(base.isEmpty()) << "no stand-in at " << standIn.toStdString();
    WriteTestFile(base + ".request", QJsonDocument(object).toJson());
}

QList<StandInCall> StandInCalls(const QString& standIn) {
    QFile file(FilesBase(standIn) + ".calls");
    QList<StandInCall> calls;
    // No file to read gives an empty list, the same as no calls.
    if (!file.open(QIODevice::ReadOnly)) return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting "x\n" gives "x" and an empty piece, which is no call.
        if (line.isEmpty()) continue;
        // A line that is not a JSON object still counts as a call, with an empty folder and no
        // arguments.
        const QJsonObject call = QJsonDocument::fromJson(line).object();
        QStringList arguments;
        for (const QJsonValue argument : call.value("arguments").toArray()) arguments << argument.toString();
        calls.append({call.value("folder").toString(), arguments});
    }
    return calls;
}
