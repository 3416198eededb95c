#pragma once
// File-system operations with the program's path policy (either separator): the
// ground floor of the file pieces, below the locks (filelock.h), the part road
// (outputfile.h) and the whole-file writers (wholefile.h).

#include <optional>
#include <QString>
#include <QStringList>

// True for an existing regular file (a folder is not a file).
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Whether anything bears the name: a file of any kind, a folder, or a link,
// also one that leads nowhere (a file made by that name would land where it leads).
bool NameTaken(const QString& path);
// The text of a note (an extended attribute of the user namespace, such as
// "user.orvelline.output") on the file at path, never through a link; empty
// where it bears none or the file system keeps none. A note of up to a name
// and a few dozen more bytes is read.
QString ReadNote(const QString& path, const char* note);

// Why an existing file may not be written, or a folder take new files, as an
// error number: EACCES for a file nobody may write (even where the system
// would let this user through), else the system's answer for this process's
// user (EACCES, EROFS for a read-only file system); ELOOP for links that lead
// round in a loop; 0 when it may, or is not there.
int WriteRefusal(const QString& path);

// Whether two paths name one file as the file system resolves them (through a
// link to the file or to a folder on the way, "..", or another name of it),
// also a file not made yet: the same name in the same folder.
bool IsSameFile(const QString& first, const QString& second);

// Whether path, as the system resolves it now, names the file open as
// descriptor: false once another file has taken the name, or none has it.
bool NamesOpenFile(const QString& path, int descriptor);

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

// Makes a folder and any missing parents; true when it exists afterwards.
bool MakeFolder(const QString& path);
// The same, with the system's reason ("Permission denied") in why when it cannot.
bool MakeFolderSayingWhy(const QString& path, QString& why);
// The same, each folder it makes open to the user alone (0700), whatever the umask.
bool MakePrivateFolderSayingWhy(const QString& path, QString& why);

// Whether the file lies directly in folder, whatever path names either (a link
// to the folder or on the way, ".."): the folder of its name is that folder or,
// for a file that is a link, the folder of the file it leads to is.
bool LiesInFolder(const QString& path, const QString& folder);

// A descriptor of an open file or folder, closed with its holder.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// A folder reached through descriptors: opened once, never through a link, and
// from then on read, locked and removed through its descriptor and that of the
// folder holding it, never by its path again, so that whatever takes its name
// meanwhile (another folder, or a link to a folder of the user's) is never what
// is read or removed.
//
// The folder at path, its path followed as it stands.
Descriptor OpenFolder(const QString& path);
// The folder of that name in the folder open as parent, never through a link.
Descriptor OpenFolderIn(int parent, const QString& name);
// Whether name in the folder open as parent names the file or folder open as
// descriptor (a link there names the link).
bool NamesOpenFileIn(int parent, const QString& name, int descriptor);
// The names in the folder open as folder ("." and ".." left out).
QStringList NamesIn(int folder);
// Removes the folder open as folder, with all it holds, from the folder open as
// parent, where it bears name: what it holds goes through its descriptor, each
// folder in it opened from the one holding it, so a link in it goes as a link;
// the folder's name goes only while it still names this very folder. False
// when the folder stays: another took its name, or it could not be emptied.
bool RemoveFolderIn(int parent, const QString& name, int folder);

// Names of the sub-folders of a folder ("." and ".." left out, hidden ones
// included), in the order the file system gives them; empty when the folder
// cannot be read.
QStringList ListSubFolders(const QString& folder);

// Names of the files in a folder that match a wildcard pattern such as
// "_tmpFile_*.xml" or "*.bmp", compared without regard to case.
QStringList FindFiles(const QString& folder, const QString& pattern);

// The lines of a text file's bytes (UTF-8, "\n", "\r\n" or "\r" endings, no
// trailing empty line for a final line break); ReadTextLines (regularfile.h)
// reads them from the file.
QStringList TextLines(const QByteArray& bytes);
// The same lines from its text, decoded.
QStringList TextLines(QString text);
