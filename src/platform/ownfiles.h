#pragma once
// The account's own folders and files. A file is the account's own where it
// and every folder above it, up to one of the account's own folders (its home;
// for the program folder's owner, the program folder too), are the account's
// (a folder may also be the superuser's) and no other account may change them:
// neither everyone, nor a group other than the account's own or one that holds
// another account too, nor anyone an access control list names may write them.
// In a folder others may write that is sticky (as /tmp is), an entry of the
// account's or the superuser's is kept in place all the same, as no other
// account may remove or rename it; one of another account's, or a name not
// yet taken, is not. Nothing above an own folder is judged, nor the owner of what is no regular
// file at the name, which its readers refuse as what it is. So ssh judges its
// own files.
//
// The name is walked from "/" folder by folder through descriptors, each
// opened without following a link and judged as opened (fstat), and a link is
// followed only where it lies in a folder so judged: a link another account
// could have placed is never followed, and once judged, the file's place is
// one no other account can change. A walk that cannot finish (a step the
// system refuses, links without end) judges nothing the account's own; where
// another account could change the way before that step, that is its fault.

#include <sys/types.h>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <vector>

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
// the folder as it was named then.
QString ConfigurationFolder();

// The account's cache folder: $XDG_CACHE_HOME where that is an absolute path,
// else ".cache" in its home; empty where it has no home. Once the process has
// been given its folders, the one it was given, or the one named where it was
// given none.
QString CacheFolder();

// The folder of the running program's file, as the system names it: the
// program folder, before Qt's application object can say.
QString RunningProgramFolder();

// Gives the whole process, Qt and the libraries it loads among them, the
// account's home as $HOME, and folders of the account's own alone to keep and
// read their files in (each judged as JudgeOwnFolder does, with the account's
// home and the program folder, where that is the account's, as its own
// folders), so that nothing of the process goes through a name another
// account could have placed:
// - the configuration folder ($XDG_CONFIG_HOME): where it is not the account's
//   own, a place where nothing can be read or made; where it is, each of Qt's
//   own files there (its dialogs' settings, its logging rules) that is not is
//   kept from Qt, the logging rules for only as long as Qt reads them, and the
//   rest of the folder stays the process's;
// - the cache, data and state folders ($XDG_CACHE_HOME, $XDG_DATA_HOME,
//   $XDG_STATE_HOME): where one is not the account's own, its default in the
//   account's home (".cache", ".local/share", ".local/state") where that is,
//   else a place where nothing can be read or made;
// - the runtime folder ($XDG_RUNTIME_DIR), where the libraries keep their
//   sockets and the flags they share with the session's other programs: where
//   it is not the account's own and open to it alone (mode 0700), none, as
//   where the session gives none; the Wayland display the session names
//   ($WAYLAND_DISPLAY) is then given to Qt by its socket's whole path where
//   the way to it is the account's own, and else none (an absolute
//   $WAYLAND_DISPLAY is judged so wherever it lies);
// - of the folders $XDG_CONFIG_DIRS and $XDG_DATA_DIRS list, those of the
//   account's own, and the system's own defaults, which the process's
//   libraries read where the variables are unset (and so where none is kept).
// A folder variable that names what is no folder names none of the account's
// own (the configuration folder's aside: nothing can be read or made there,
// and the settings' start says why their file cannot be). A relative value,
// which names another folder from each folder the program is started in, is
// taken out first. What is not used is kept for the user to be told
// (ProcessFolderRefusals), and the environment as it came for the programs the
// user starts (UsersEnvironment). Called once, at the start, before Qt reads
// anything of the environment.
void GiveTheProcessTheAccountsFolders(const QString& programFolder = RunningProgramFolder());

// The environment the process was started with, as main received it before
// the process was given the account's folders: every entry, in its order,
// those that name a variable again and those without "=" among them. What a
// program the user starts from this one gets, which outlives it and judges its
// own files. The process's own where it was given none.
QByteArrayList UsersEnvironment();

// What the walk to a file found.
struct OwnFileJudgement {
    enum class Fault {
        None,
        AnothersFile,        // the file is another account's
        OthersWriteFile,     // other accounts may write the file
        AnothersFolder,      // a folder on the way (at) is another account's
        OthersChangeFolder,  // other accounts may change a folder on the way (at)
        Unwalked,            // a step of the walk (at) failed, for failure
        NotAFolder,          // what stands at a folder's place (at) is no folder
        NotPrivate,          // the runtime folder (at) is not the account's own, open to it alone
    };
    // A place at fault: the file, or a folder on the way.
    struct AtFault {
        Fault fault = Fault::None;
        QString at;
        uid_t owner = uid_t(-1);
        mode_t mode = 0;
    };
    // What is at fault: the place at fault nearest the file, or the step the
    // walk could not take, and why (the system's words).
    Fault fault = Fault::None;
    QString at;
    QString failure;
    // Every place at fault, in the walk's order: the folders at fault on the
    // way, from the nearest own folder on, or else the file.
    std::vector<AtFault> faults;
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

// Judges the folder at path (absolute) as account's own, as a folder on the
// way to a file in it is judged; missing where nothing is there yet. What is
// no folder, there or on the way, is at fault (NotAFolder).
OwnFileJudgement JudgeOwnFolder(const QString& path, const QStringList& ownFolders,
                                const Account& account = ThisAccount());

// A folder of the account's that the process was not given, one of Qt's own
// files in the configuration folder that was kept from Qt, or the Wayland
// display's socket Qt was kept from, and why.
struct ProcessFolderRefusal {
    enum class Refused { Folder, QtsFile, Display };
    QString path;
    Refused what = Refused::Folder;
    OwnFileJudgement judged;
    // The account's own folder the process was given in its place; empty where none.
    QString usedInstead;
};

// What the process was not given at its start, in the order judged.
const std::vector<ProcessFolderRefusal>& ProcessFolderRefusals();
