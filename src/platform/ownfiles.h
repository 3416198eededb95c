#pragma once
// The account's own folders and files. A file is the account's own where it
// and every folder above it, up to one of the account's own folders (its home;
// for the program folder's owner, the program folder too), are the account's
// (a folder may also be the superuser's) and no other account may change them:
// neither everyone, nor a group other than the account's own, nor anyone an
// access control list names may write them. Nothing above an own folder is
// judged, nor the owner of what is no regular file at the name, which its
// readers refuse as what it is. So ssh judges its own files.
//
// The name is walked from "/" folder by folder through descriptors, each
// opened without following a link and judged as opened (fstat), and a link is
// followed only where it lies in a folder so judged: a link another account
// could have placed is never followed, and once judged, the file's place is
// one no other account can change.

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
// absolute path, else ".config" in its home; empty where it has no home.
QString ConfigurationFolder();
// The account's cache folder: $XDG_CACHE_HOME where that is an absolute path,
// else ".cache" in its home; empty where it has no home.
QString CacheFolder();
// A relative $XDG_CONFIG_HOME names another folder from each folder the program
// is started in: it is taken out of the environment, before anything reads it.
void DropRelativeConfigurationHome();

// What the walk to a file found.
struct OwnFileJudgement {
    enum class Fault {
        None,
        AnothersFile,        // the file is another account's
        OthersWriteFile,     // other accounts may write the file
        AnothersFolder,      // a folder on the way (at) is another account's
        OthersChangeFolder,  // other accounts may change a folder on the way (at)
    };
    Fault fault = Fault::None;
    QString at;  // the file or folder at fault
    // Where the file lies, each link on the way followed: the path to read and
    // write it by. Where the walk could not look further (a folder it may not
    // enter, links in a loop), the path as given, which the system refuses
    // with its reason. Empty where the file is not the account's own.
    QString reached;
    // Nothing is there yet, or a folder on the way is missing (or a file):
    // the account's to make.
    bool missing = false;
};

// Judges the file at path (absolute) as account's own, with ownFolders its own folders.
OwnFileJudgement JudgeOwnFile(const QString& path, const QStringList& ownFolders,
                              const Account& account = ThisAccount());
