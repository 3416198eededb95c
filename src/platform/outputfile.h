#pragma once
// An output written under a temporary name in its own folder and renamed to
// its real name only when it is complete, so that a failed run never leaves a
// half-written file under that name. The temporary name is the output's, ".",
// six letters and ".part"; its writer holds it locked (filelock.h) until it is
// done, so that a part whose writer was stopped (killed, crashed) can be told
// from one still being written.

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

class OutputFile {
public:
    explicit OutputFile(QString path);

    // False, with the reason, when the output's folder cannot be written.
    bool Open(QStringList& reasons);
    const QString& Path() const { return path_; }
    QString TemporaryPath() const { return temporary_.fileName(); }
    int Handle() { return temporary_.handle(); }
    // Renames the complete file to its real name, replacing a file of that name in
    // the same step; false, with the reason, leaves that file as it was.
    bool Commit(QStringList& reasons);

private:
    QString path_;
    QTemporaryFile temporary_;
};

// Deletes the temporary files that stopped writers left for the output at path;
// those still being written stay, and so does every other file.
void DeleteStaleParts(const QString& path);
// The same for every output in folder.
void DeleteStalePartsIn(const QString& folder);
