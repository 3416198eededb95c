#pragma once
// The files a Create (of a generator window or of the wizard) replaces, kept
// aside until it completes, so that one that does not can give them back as
// they were. Each is moved, not copied, into a folder of its own beside it,
// named after it with ".kept-" and a random part: a name no menu page takes, as
// every page's name ends in ".avi".

#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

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
    // where they are and are returned.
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
        QString KeptPath() const;
    };
    std::vector<Kept> kept_;
};
