#pragma once
// What the menu-video builders do with files and outside programs. Every
// failure is raised as a VbError (number 75, the program's title as source)
// whose description names the file or the program, so that the builder that
// catches it can say what went wrong.

#include "platform/batchrunner.h"

#include <cstdint>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <utility>

constexpr int kMenuVideoError = 75;

[[noreturn]] void RaiseMenuVideoError(const QString& description);

// Refuses a path that holds a double quote or a control character: it would
// change the line of a batch file or a script it is written into.
void RequireQuotable(const QStringList& paths);

// Writes a file anew: an existing one is deleted first.
void WriteNewFile(const QString& path, const QByteArray& bytes);
// Deletes a file when one is there.
void DeleteIfPresent(const QString& path);
// Copies a file to a path where none is.
void CopyNewFile(const QString& from, const QString& to);

// The temporary files of a step, gone on every way out of it: Delete() deletes
// them in order where the step ends well, raising as DeleteIfPresent does; on
// any other way out the destructor deletes what is left, passing over a file
// that cannot be deleted, since an error is already on its way.
class TemporaryFiles {
public:
    explicit TemporaryFiles(QStringList paths) : paths_(std::move(paths)) {}
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    ~TemporaryFiles();
    void Delete();

private:
    QStringList paths_;
};

// Runs an encoder's command line (or a batch file) and waits for its end; a run
// that failed is raised with the runner's reason and the program's last words.
void RunEncoder(const QString& commandLine, WindowStyle style);

// A picture file as it reads, turned as its orientation says; a null one, with
// what keeps it from being read in why ("No such file or directory",
// "Unsupported image format"), when it cannot be.
QImage ReadPicture(const QString& path, QString& why);

// Checks what an encoder made: a readable AVI whose first video stream holds
// the frames it should.
void RequireMenuVideo(const QString& path, int64_t frames);
