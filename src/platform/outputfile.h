#pragma once
// An output written under a temporary name in its own folder and renamed to
// its real name only when it is complete, so that a failed run never leaves a
// half-written file under that name. Its folder is the one the file system
// reaches (links and ".." as they stand), so the rename never leaves it. The
// temporary name is the output's (cut short where the whole would not fit in a
// name), ".", six letters and ".part"; its writer holds it locked (filelock.h)
// from before it bears that name until it is done, so that a part whose writer
// was stopped (killed, crashed) can be told from one still being written.

#include <QString>
#include <QStringList>

class OutputFile {
public:
    explicit OutputFile(QString path);
    // A part not put in place goes.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with the system's reason in why, when no part can be made in the
    // output's folder.
    bool Open(QString& why);
    // The same, with the reason as the tools give it ("cannot write output: PATH: why").
    bool Open(QStringList& reasons);
    const QString& Path() const { return path_; }
    const QString& TemporaryPath() const { return part_; }
    int Handle() const { return descriptor_; }
    // Renames the complete file to its real name, replacing a file of that name in
    // the same step; false, with the reason, leaves that file as it was.
    bool Commit(QString& why);
    bool Commit(QStringList& reasons);

private:
    QString path_;    // as the caller names it
    QString target_;  // in the folder the system reaches
    QString part_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Deletes the temporary files that stopped writers left for the output at path;
// those still being written stay, and so does every other file.
void DeleteStaleParts(const QString& path);
// The same for every output in folder.
void DeleteStalePartsIn(const QString& folder);

// The temporary files that stopped writers left for the output at path, the
// newest first; those still being written are left out.
QStringList StaleParts(const QString& path);
