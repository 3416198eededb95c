/*
 * Turns the outcome of file operations, encoder runs and video checks into exceptions, so that a
 * builder can write its steps in sequence and catch in one place. A step that returns has
 * succeeded. Failures go through RaiseMenuVideoError, while an encoder stopped by the program's
 * end is thrown under a number of its own.
 */
#include "divxbuild/MenuVideoFiles.h"

#include "platform/app.h"
#include "platform/avifile.h"
#include "platform/commandline.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>

void RaiseMenuVideoError(const QString& description) { throw VbError(kMenuVideoError, AppTitle(), description); }

void RequireQuotable(const QStringList& paths) {
    for (const QString& path : paths)
        if (!QuotableText(path)) RaiseMenuVideoError("A path holds a double quote or a control character: " + path);
}

void WriteNewFile(const QString& path, const QByteArray& bytes) {
    DeleteIfPresent(path);
    // Written beside the name and put in its place: whatever else took the name
    // (a named pipe that would hold a plain open) is replaced, never opened.
    const FileWriteResult written = ReplaceFile(path, bytes);
    if (!written) RaiseMenuVideoError("Can not write file " + path + ": " + written.failure);
}

void DeleteIfPresent(const QString& path) {
    QFile file(path);
    // A missing file counts as success: remove() would fail on it, so FileExists is asked first.
    if (FileExists(path) && !file.remove())
        RaiseMenuVideoError("Can not delete file " + path + ": " + file.errorString());
}

void CopyNewFile(const QString& from, const QString& to) {
    if (const FileWriteResult copied = CopyFile(from, to); !copied)
        RaiseMenuVideoError("Can not copy " + from + " to " + to + ": " + copied.failure);
}

QString FromCurrentFolder(const QString& path) {
    return path.isEmpty() ? path : ResolvePath(QDir::currentPath(), path);
}

void RunEncoder(const QString& commandLine, WindowStyle style, const QString& folder) {
    const RunResult result = RunAndWait(commandLine, style, folder);
    // Tested before ok, so that a run cut off by the program's end carries kMenuVideoInterrupted,
    // which TellError passes over silently, even where it also counts as failed.
    if (result.StoppedByTheEnd())
        throw VbError(kMenuVideoInterrupted, AppTitle(), "The encoder was stopped: " + result.error);
    if (!result.ok)
        RaiseMenuVideoError(result.lastOutput.isEmpty() ? result.error : result.error + ": " + result.lastOutput);
}

void RequireMenuVideo(const QString& path, int64_t frames, const QString& output) {
    QString error;
    const std::unique_ptr<AviFile> file = AviFile::Open(path, &error);
    if (!file) RaiseMenuVideoError("The encoder made no video " + output + ": " + error);
    const int video = FirstVideoStream(*file);
    if (video < 0) RaiseMenuVideoError("The encoder made no video stream in " + output);
    const uint32_t length = file->StreamInfo(video).length;
    // The count must match exactly: a still made through the temporary AVI at 25 frames a second
    // needs 1 + 5 * 25 = 126, and 125 is refused.
    if (int64_t(length) != frames)
        RaiseMenuVideoError(
            QStringLiteral("The video %1 has %2 frames instead of %3").arg(output).arg(length).arg(frames));
}
