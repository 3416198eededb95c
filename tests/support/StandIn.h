#pragma once
// The recording stand-in of tests/standin, copied under the name of an outside
// program: it records every call and does what the test asks of it.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct StandInRequest {
    QStringList print;             // lines written to the standard output
    QMap<QString, QString> files;  // files written (relative paths below its folder)
    bool writeOutput = true;       // the file named after the last "-o"
    int exitCode = 0;
    bool crash = false;
};

struct StandInCall {
    QString folder;
    QStringList arguments;
};

// Copies the stand-in into folder as name and returns the copy's path.
QString InstallStandIn(const QString& folder, const QString& name);
void SetStandInRequest(const QString& standIn, const StandInRequest& request);
// The calls of the copy at standIn, in order.
QList<StandInCall> StandInCalls(const QString& standIn);
