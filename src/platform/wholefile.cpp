#include "platform/wholefile.h"

#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/regularfile.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <QFile>
#include <string>

namespace {

FileWriteResult WriteFailed(const QString& reason) { return {false, reason}; }

// What the system still holds back of the part meets the disk, then the part
// takes its name; error is the first failure of its writing, 0 for none.
FileWriteResult Completed(OutputFile& file, int error) {
    if (error == 0 && ::fsync(file.Handle()) != 0) error = errno;
    if (error != 0) return WriteFailed(SystemErrorText(error));  // the part goes with file
    QString why;
    if (!file.Commit(why)) return WriteFailed(why);
    return {true, QString()};
}

// The bytes write gives, into the part its caller has opened; then, once they
// are on the disk, the part takes its output's name. Past ceiling bytes nothing
// more is written, and the rest is only counted, to say how large it would be.
FileWriteResult WriteAndPutInPlace(OutputFile& file, const std::function<void(const ByteSink&)>& write,
                                   qint64 ceiling) {
    // Written straight to the part in pieces of our own, so that a write cut
    // short or refused is seen where it happens, not at a buffered flush.
    constexpr size_t kPiece = size_t(1) << 16;
    int error = 0;
    const auto WriteOut = [&](std::string_view bytes) {
        while (error == 0 && !bytes.empty()) {
            const ssize_t written = ::write(file.Handle(), bytes.data(), bytes.size());
            if (written >= 0) bytes.remove_prefix(size_t(written));
            else if (errno != EINTR)
                error = errno;
        }
    };
    std::string gathered;
    qint64 size = 0;
    write([&](std::string_view bytes) {
        size += qint64(bytes.size());
        if (size > ceiling) return;
        if (gathered.empty() && bytes.size() >= kPiece) return WriteOut(bytes);
        gathered += bytes;
        if (gathered.size() < kPiece) return;
        WriteOut(gathered);
        gathered.clear();
    });
    if (size > ceiling) return {false, TooLargeText(size, ceiling), true};  // the part goes with file
    WriteOut(gathered);
    return Completed(file, error);
}

FileWriteResult CopyOpenFile(int source, const QString& to) {
    struct stat status {};
    if (::fstat(source, &status) != 0) return WriteFailed(SystemErrorText(errno));
    OutputFile file(to);
    QString why;
    if (!file.Open(why)) return WriteFailed(why);
    ::fchmod(file.Handle(), status.st_mode & 07777);
    int error = 0;
    for (ssize_t copied = -1; error == 0 && copied != 0;) {
        copied = ::sendfile(file.Handle(), source, nullptr, size_t(1) << 20);
        if (copied < 0 && errno != EINTR) error = errno;
    }
    return Completed(file, error);
}

// A writer of bytes as the whole file, for the sink.
std::function<void(const ByteSink&)> WritingBytes(const QByteArray& bytes) {
    return [&bytes](const ByteSink& sink) { sink(std::string_view(bytes.constData(), size_t(bytes.size()))); };
}

// ReplaceFile, where a file made anew has none of the permissions in taken,
// whatever the umask gave it.
FileWriteResult Replace(const QString& path, const std::function<void(const ByteSink&)>& write, qint64 ceiling,
                        mode_t taken) {
    // Through a link to the file, the file it leads to is replaced, in its own folder.
    const QString target = ReachedPath(path);
    if (FolderExists(target)) return WriteFailed(SystemErrorText(EISDIR));
    if (const int refusal = WriteRefusal(target)) return WriteFailed(SystemErrorText(refusal));
    OutputFile file(target);
    QString why;
    if (!file.Open(why)) return WriteFailed(why);
    // The new file keeps the permissions of the one it replaces.
    struct stat earlier {};
    if (::stat(QFile::encodeName(target).constData(), &earlier) == 0) {
        ::fchmod(file.Handle(), earlier.st_mode & 07777);
    } else if (taken != 0 && ::fstat(file.Handle(), &earlier) == 0) {
        ::fchmod(file.Handle(), earlier.st_mode & 07777 & ~taken);
    }
    return WriteAndPutInPlace(file, write, ceiling);
}

}  // namespace

FileWriteResult ReplaceFile(const QString& path, const std::function<void(const ByteSink&)>& write, qint64 ceiling) {
    return Replace(path, write, ceiling, 0);
}

FileWriteResult ReplaceOwnFile(const QString& path, const QByteArray& bytes, qint64 ceiling) {
    return Replace(path, WritingBytes(bytes), ceiling, S_IWGRP | S_IWOTH);
}

FileWriteResult ReplaceFile(const QString& path, const QByteArray& bytes, qint64 ceiling) {
    return ReplaceFile(path, WritingBytes(bytes), ceiling);
}

FileWriteResult CopyFile(const QString& from, const QString& to) {
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return WriteFailed(SystemErrorText(errno));
    const FileWriteResult copied = CopyOpenFile(source, to);
    ::close(source);
    return copied;
}

FileWriteResult MoveFile(const QString& from, const QString& to) {
    // Named in the folder the system reaches, as a part beside it would be.
    const QByteArray target = QFile::encodeName(InReachedFolder(to));
    if (::rename(QFile::encodeName(from).constData(), target.constData()) == 0) return {true, QString()};
    if (errno != EXDEV) return WriteFailed(SystemErrorText(errno));
    const FileWriteResult copied = CopyFile(from, to);
    if (copied) ::unlink(QFile::encodeName(from).constData());
    return copied;
}

FileLockAttempt ReplaceLockedFile(const QString& path, const QByteArray& bytes) {
    OutputFile file(path);
    FileLockAttempt attempt;
    if (!file.Open(attempt.error)) return attempt;
    // The part is locked before it bears a name; a descriptor of its own keeps
    // that lock once the part has taken the file's place and its writer is gone.
    attempt = LockDescriptor(::fcntl(file.Handle(), F_DUPFD_CLOEXEC, 0));
    if (!attempt.lock && !attempt.keepsNoLocks) return attempt;
    const FileWriteResult written = WriteAndPutInPlace(file, WritingBytes(bytes), kNoCeiling);
    attempt.error = written.failure;
    if (!written) {
        attempt.lock.reset();
        attempt.keepsNoLocks = false;
    }
    return attempt;
}

QString NotWrittenText(const FileWriteResult& written, const QString& whatToDo) {
    return written.tooLarge ? written.failure + QStringLiteral("\n\n") + whatToDo : written.failure;
}
