#pragma once
// File-system operations with the program's path policy (either separator).

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <string_view>

// True for an existing regular file (a folder is not a file).
bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Why an existing file may not be written, as an error number: EACCES for one
// nobody may write (even where the system would let this user through), EROFS
// for one on a read-only file system; 0 when it may, or is not there.
int WriteRefusal(const QString& path);

// Whether two paths name one file as the file system resolves them (through a
// link to the file or to a folder on the way, "..", or another name of it),
// also a file not made yet: the same name in the same folder.
bool IsSameFile(const QString& first, const QString& second);

// Deletes a file; false when it could not (missing, or not allowed).
bool DeleteFile(const QString& path);
// Renames a file (a link stays a link) in one step, over a file of the new name;
// false when it could not.
bool RenameFile(const QString& from, const QString& to);
// The system's text of an error number (errno), as "No space left on device".
QString SystemErrorText(int error);

// From here on a write past the process's file-size limit (RLIMIT_FSIZE) fails
// with "File too large", as one to a full disk fails with "No space left on
// device", where the system would end the process at once: the writer reports
// it and the earlier file stays. The program and every tool call it first.
void FailWritesPastFileSizeLimit();

// Takes the bytes of a file as they are written.
using ByteSink = std::function<void(std::string_view)>;

// What a write of a whole file came to.
struct FileWriteResult {
    bool written = false;
    QString failure;  // the system's reason when it was not written, as "No space left on device"
    explicit operator bool() const { return written; }
};

// Writes a whole file: write hands its bytes to the sink, which puts them into a
// new file beside path (an OutputFile's part, locked while it is written);
// once they are all on the disk it takes the place of the file at path in one
// step, with that file's permissions. A failure on the way (a full disk, the
// file-size limit, an exception from write, which goes on to the caller) leaves
// the earlier file as it was and nothing beside it. A file nobody may write, or
// a folder of that name, is not replaced. Through a link to the file, the file
// it leads to is replaced. What a writer stopped part way left of the file goes
// first.
FileWriteResult ReplaceFile(const QString& path, const std::function<void(const ByteSink&)>& write);

class OutputFile;
// ReplaceFile's writing, into a part its caller has opened: the bytes write
// gives, then, once they are on the disk, the part takes its output's name.
FileWriteResult WriteAndPutInPlace(OutputFile& file, const std::function<void(const ByteSink&)>& write);

// Copies the file at from, with its permissions, to to in the same way: whole,
// or not at all.
FileWriteResult CopyFile(const QString& from, const QString& to);

// Makes a folder and any missing parents; true when it exists afterwards.
bool MakeFolder(const QString& path);
// The same, with the system's reason ("Permission denied") in why when it cannot.
bool MakeFolderSayingWhy(const QString& path, QString& why);

// Whether the file lies directly in folder, whatever path names either (a link
// to the folder or on the way, ".."): the folder of its name is that folder or,
// for a file that is a link, the folder of the file it leads to is.
bool LiesInFolder(const QString& path, const QString& folder);

// Names of the sub-folders of a folder ("." and ".." left out, hidden ones
// included), in the order the file system gives them; empty when the folder
// cannot be read.
QStringList ListSubFolders(const QString& folder);

// Names of the files in a folder that match a wildcard pattern such as
// "_tmpFile_*.xml" or "*.bmp", compared without regard to case.
QStringList FindFiles(const QString& folder, const QString& pattern);

// The lines of a text file (UTF-8, "\n", "\r\n" or "\r" endings, no trailing
// empty line for a final line break); nothing when the file cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
// The same lines from the bytes of such a file.
QStringList TextLines(const QByteArray& bytes);
