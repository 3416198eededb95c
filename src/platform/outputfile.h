#pragma once
// The one road by which the program makes a file of its own beside an output:
// an output written under a part's name in its own folder and renamed to its
// real name only when it is complete, so that a failed run never leaves a
// half-written file under that name. Its folder is the one the file system
// reaches (links and ".." as they stand), so the rename never leaves it.
//
// A part's name is the output's (cut short where the whole would not fit in a
// name), ".orvelline.", a number from 1 to 9 and its ending: the mark is the
// program's own, which no user's file carries, and the numbers make the parts
// of one output few and known, so that they are found by their names alone,
// whatever else the folder holds. Its writer holds it locked (filelock.h) from
// before it bears that name until it is done, so that a part whose writer was
// stopped (killed, crashed) can be told from one still being written; a new
// part is made only once those a stopped writer left of that output are gone.
// Its writer also notes on it, in an extended attribute, the folder it is
// written in and the output it is a part of: the sweep of a user's folder
// (DeleteNotedStalePartsIn) goes by that, also in the work folder, which may
// lead to a folder of the user's, while for the program's own lists the marked
// name is enough (DeleteStalePartsInOwnFolder).
//
// The part road stands on the locks and on files.h; the whole-file writers
// (wholefile.h) stand on it.

#include "platform/filelock.h"

#include <memory>
#include <QString>
#include <QStringList>

// What a part's name ends in: ".part", or ".avi.avi" for an AVI that a program
// reads by its ending (the menu video's temporary AVI, which an encoder turns
// into the output).
enum class PartEnding { Part, Avi };

class OutputFile {
public:
    explicit OutputFile(QString path, PartEnding ending = PartEnding::Part);
    // A part not put in place goes.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with the system's reason in why, when no part can be made in the
    // output's folder ("File exists" while nine writers write the output at
    // once; where the file system keeps no locks, which parts are in the way and
    // what the user can do).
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
    PartEnding ending_;
    QString part_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Every name a part of the output at path can bear, of either ending: where a
// stopped writer's part of that output, if any, lies.
QStringList PartPaths(const QString& path);
// Deletes the parts that stopped writers left for the output at path, by their
// names; those still being written stay, and so does every other file, also
// one of such a name whose note names another folder or output: a part copied
// here with its note (cp -a), which is the user's.
void DeleteStaleParts(const QString& path);
// The same for every output in folder whose name matches the wildcard pattern
// outputs: a file there is taken when its name is a part's exactly as a writer
// names one (the mark in its letters, one number, an ending) and no living
// writer holds it. For the program's own files, which no file of the user's
// is named like (the program folder's lists at a start), on any file system.
// Where no lock can be had on a part, it goes only when ended says, from the
// part's start, that its writer has ended.
void DeleteStalePartsInOwnFolder(const QString& folder, const QString& outputs = QStringLiteral("*"),
                                 const WriterEnded& ended = nullptr);
// The same in a folder of the user's that a Create or build writes to, for
// every output: a file there is taken only when it bears the note its writer
// put on it, naming this very folder and the output it is a part of, and the
// name of a part of that output, and no living writer holds it. A file of the
// user's stays whatever its name, and so does a part copied here from another
// folder with its note. On a file system that keeps no notes it takes nothing:
// a part there cannot be told from the user's copy of one, and goes when its
// output is written again.
void DeleteNotedStalePartsIn(const QString& folder);

// The names in a folder that bear the program's mark: the parts writers left
// there and the folders that files are kept aside in (replacedfiles.h), files
// and folders apart. Read from the folder once, name by name, keeping no other,
// and shared while someone holds it: the steps of one Create that each look at
// the folder its videos go to (keeping aside, the sweep before each video) look
// at it once, beside however many files of the user's. What comes into the
// folder after it was listed is left to the next listing.
class MarkedNames {
public:
    // The listing of folder that someone holds, else a new one.
    static std::shared_ptr<const MarkedNames> Of(const QString& folder);
    // Every marked name that is not a folder's (links and files of every kind).
    const QStringList& Files() const { return files_; }
    const QStringList& Folders() const { return folders_; }

private:
    explicit MarkedNames(const QString& folder);
    QStringList files_;
    QStringList folders_;
};

// The temporary files that stopped writers left for the output at path, the
// newest first; those still being written are left out.
QStringList StaleParts(const QString& path);
