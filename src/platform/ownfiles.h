#pragma once
// The account's own folders and files. A file is the account's own where it
// and every folder above it, up to one of the account's own folders (its home;
// for the program folder's owner, the program folder too), are the account's
// (a folder may also be the superuser's) and no other account may change them:
// neither everyone, nor a group other than the account's own or one that holds
// another account too, nor anyone an access control list names may write them.
// Nothing above an own folder is judged, nor the owner of what is no regular
// file at the name, which its readers refuse as what it is. So ssh judges its
// own files.
//
// The name is walked from "/" folder by folder through descriptors, each
// opened without following a link and judged as opened (fstat), and a link is
// followed only where it lies in a folder so judged: a link another account
// could have placed is never followed, and once judged, the file's place is
// one no other account can change. A walk that cannot finish (a step the
// system refuses, links without end) judges nothing the account's own.

#include <sys/types.h>
#include <QString>
#include <QStringList>

// An account, and the group that is its own.
struct Account {
    uid_t user = 0;
    gid_t group = gid_t(-1);  // none
};

// The account the program runs as.
Account ThisAccount();
// The account of user, with the group its record in the system's account list
// gives it; none where it has no record.
Account AccountOf(uid_t user);

// The home of the account the program runs as: the folder its record in the
// system's account list names, or, for an account without one, $HOME where
// that is an absolute path. Empty where neither is.
QString AccountHome();

// The account's configuration folder: $XDG_CONFIG_HOME where that is an
// absolute path, else ".config" in its home; empty where it has no home. Once
// the process has been given its folders (GiveTheProcessTheAccountsFolders),
// the folder as it was then.
QString ConfigurationFolder();

// The account's cache folder: $XDG_CACHE_HOME where that is an absolute path,
// else ".cache" in its home; empty where it has no home.
QString CacheFolder();

// Gives the whole process, Qt and the programs it starts among it, the
// account's home as $HOME, and lets it keep its own settings (Qt's file
// dialogs' history, its logging rules) only in a configuration folder that is
// the account's own: elsewhere, or where the account has none, $XDG_CONFIG_HOME
// names a place where nothing can be read or made. A relative
// $XDG_CONFIG_HOME, which names another folder from each folder the program is
// started in, is taken out first. Called at the start, before Qt reads
// anything of the environment.
void GiveTheProcessTheAccountsFolders();

// What the walk to a file found.
struct OwnFileJudgement {
    enum class Fault {
        None,
        AnothersFile,        // the file is another account's
        OthersWriteFile,     // other accounts may write the file
        AnothersFolder,      // a folder on the way (at) is another account's
        OthersChangeFolder,  // other accounts may change a folder on the way (at)
        Unwalked,            // a step of the walk (at) failed, for failure
    };
    Fault fault = Fault::None;
    QString at;               // the file or folder at fault
    uid_t owner = uid_t(-1);  // the owner of what is at fault
    mode_t mode = 0;          // and its mode
    QString failure;          // why the walk could not finish: the system's words
    // Where the file lies, each link on the way followed: the path to read and
    // write it by. Empty where the file is not the account's own.
    QString reached;
    // Nothing is there yet, or a folder on the way is missing (or a file):
    // the account's to make.
    bool missing = false;
};

// Judges the file at path (absolute) as account's own, with ownFolders its own folders.
OwnFileJudgement JudgeOwnFile(const QString& path, const QStringList& ownFolders,
                              const Account& account = ThisAccount());
