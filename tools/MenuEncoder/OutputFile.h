#pragma once
// A video written under a temporary name beside its real one and renamed only
// when it is complete, so that a failed run never leaves a half-written file
// under the real name. An output that is not committed is removed.

#include <QString>
#include <QTemporaryFile>

class OutputFile {
public:
    explicit OutputFile(QString path);

    // Makes the temporary file; false, with the reason, when its folder cannot be written.
    bool Create(QString& reason);
    QString TemporaryPath() const { return temporary_.fileName(); }
    // Renames the complete file to its real name, replacing a file of that name.
    bool Commit(QString& reason);

private:
    QString path_;
    QTemporaryFile temporary_;
};
