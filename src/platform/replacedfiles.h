#pragma once
// The files that something about to be made replaces (the menu videos of the
// new-menu dialog, of a generator window's or of the wizard's Create), kept
// aside until it is made, so that one that is not can give them back as they
// were. Each is moved, not copied, into a folder of its own beside it, named
// after it (cut short where a folder's name could not hold it all) with
// ".orvelline.kept-" and a random part: a name no menu video takes, as every
// menu video's name ends in ".avi", and no user's folder, which the program's
// mark tells apart.
//
// A program killed meanwhile leaves the files it kept in their folders. When a
// later keeping aside, of any name it is about to replace, meets such a folder
// holding a file of that name, the user is told where that file is, once in a
// run of the program; it stays there as it is, the user's to take back or delete.
// A folder is locked while the file it keeps is kept, so that one a killed run
// left can be told from one another running copy keeps a file in.
//
// The folders of the files are looked at once, for their marked names
// (MarkedNames, outputfile.h), and those listings are held until the Create
// lets go or puts every file back: what it does in those folders meanwhile
// (keeping aside again, the sweep before each video) takes them, and lists no
// folder again.

#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

class FileLock;
class MarkedNames;
class QTemporaryDir;

class ReplacedFiles {
public:
    ReplacedFiles();
    // Whatever is still kept goes back: a Create that did not end its own way
    // loses nothing of the user's.
    ~ReplacedFiles();
    ReplacedFiles(const ReplacedFiles&) = delete;
    ReplacedFiles& operator=(const ReplacedFiles&) = delete;

    // Moves each of files that exists aside; those that cannot be moved stay
    // where they are and are returned. First tells of the files of these names
    // that an earlier run left kept aside.
    QStringList KeepAside(const QStringList& files);
    // Puts the kept files among files (every kept file when files is empty)
    // back under their names, over whatever has those names now.
    void PutBack(const QStringList& files = {});
    // The Create completed: the kept files are deleted.
    void LetGo();

private:
    struct Kept {
        QString file;
        std::unique_ptr<QTemporaryDir> folder;
        std::unique_ptr<FileLock> held;
        QString KeptPath() const;
    };
    std::vector<Kept> kept_;
    std::vector<std::shared_ptr<const MarkedNames>> folderNames_;
};

// Forgets the kept folders told of in this run, as a new start of the program does.
void ResetKeptFolders();

// Removes, with what they keep, the kept folders in folder that no running
// copy holds: for a folder whose files are the program's own (the work folder),
// where nothing a killed run kept aside is the user's. Folders of other names
// stay, whatever their names look like.
void RemoveLeftKeptFolders(const QString& folder);
