#pragma once
// Writers of whole files, on the part road (outputfile.h): the bytes go into a
// part beside the file, which takes the file's place in one step once they are
// all on the disk, so that the file's name holds the earlier file or the new
// one, whole, whenever the run is stopped. The top floor of the file pieces,
// over the part road, the locks (filelock.h) and files.h.

#include "platform/filelock.h"

#include <functional>
#include <limits>
#include <QByteArray>
#include <QString>
#include <string_view>

// Takes the bytes of a file as they are written.
using ByteSink = std::function<void(std::string_view)>;

// What a write of a whole file came to.
struct FileWriteResult {
    bool written = false;
    QString failure;  // the system's reason when it was not written, as "No space left on device"
    // Not written as it would be larger than its kind is read (the failure gives
    // both sizes): what the program writes, it reads again.
    bool tooLarge = false;
    explicit operator bool() const { return written; }
};

// Why a file was not written: the failure and, where it would have been larger
// than its kind is read, whatToDo in a paragraph of its own.
QString NotWrittenText(const FileWriteResult& written, const QString& whatToDo);

// The ceiling of a file whose reader takes any size.
inline constexpr qint64 kNoCeiling = std::numeric_limits<qint64>::max();

// Writes a whole file: write hands its bytes to the sink, which puts them into a
// part beside path (an OutputFile's, locked while it is written); once they are
// all on the disk it takes the place of the file at path in one step, with that
// file's permissions. A failure on the way (a full disk, the file-size limit,
// an exception from write, which goes on to the caller) leaves the earlier file
// as it was and nothing beside it. A file nobody may write, or a folder of that
// name, is not replaced. Through a link to the file, the file it leads to is
// replaced. What a writer stopped part way left of the file goes first. A file
// of more than ceiling bytes, the most its reader takes (regularfile.h), is not
// written: the earlier file stays, and the failure says how large it would be.
FileWriteResult ReplaceFile(const QString& path, const std::function<void(const ByteSink&)>& write,
                            qint64 ceiling = kNoCeiling);
// The same with bytes as the whole file.
FileWriteResult ReplaceFile(const QString& path, const QByteArray& bytes, qint64 ceiling = kNoCeiling);
// The same for a file that is to stay its account's own, as a settings file:
// made anew, it is writable by its owner alone, whatever the umask.
FileWriteResult ReplaceOwnFile(const QString& path, const QByteArray& bytes, qint64 ceiling);

// Copies the file at from, with its permissions, to to in the same way: whole,
// or not at all.
FileWriteResult CopyFile(const QString& from, const QString& to);

// Moves the file at from to to, whole or not at all: renamed in one step where
// both lie on one file system, else copied as CopyFile copies and then deleted.
// Either way to is replaced in one step, a link there replaced, not written
// through, and a failure leaves the earlier file at to as it was and the file
// at from where it was.
FileWriteResult MoveFile(const QString& from, const QString& to);

// Writes bytes as the whole file at path, locked before it takes the place of
// the file there in one step, and holds that lock: whoever opens path meets the
// earlier file or this one, whole and locked either way (a lock on the earlier
// file is the caller's to let go). Where the file system keeps no locks the
// file is written all the same, unlocked, as keepsNoLocks says. error gives the
// system's reason when nothing was replaced, and is empty when the file was.
FileLockAttempt ReplaceLockedFile(const QString& path, const QByteArray& bytes);
