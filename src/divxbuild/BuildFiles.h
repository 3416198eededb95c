#pragma once
// What the stages of "Create DivX" share: the work folder, where media locations
// lead, the text of batch and linker files (the menu-video makers quote their
// command lines and scripts alike), and stopping the build on input it cannot use.
//
// A stage that cannot go on raises a VbError whose description tells the user
// why; the stage's entry shows it (ShowBuildStop) and ends the build there.

#include "platform/filelock.h"

#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;
class TreeNode;
class VbError;

// The work folder, and a file in it: a folder the program made for this
// account's work and bears its mark (HoldMarkedFolder, platform/runfolder.h).
// For the program folder's owner, "tmp" below the program folder, where the
// program made it, or makes it, and nobody else may write in it. For any other
// account, and for the owner where "tmp" cannot be made or is not the
// program's alone, a folder of the account's own: "Orvelline/tmp" in its cache
// folder (CacheFolder, platform/ownfiles.h), judged the account's own as its
// settings file is (JudgeOwnPlace, services/ProgramSettings.h). While the
// folder is held (HoldWorkFolder), the one the hold chose and checked, so that
// every file of a build or a Create lies in that folder and every message
// names it; else the one the next hold would choose, to be said or compared,
// never written in.
QString WorkFolder();
QString WorkFile(const QString& name);
// The work folder the next hold would choose, named as the account's folders
// name it, each link on the way as the user made it: what a caption names.
QString WorkFolderAsNamed();
// A file of the build under way in the work folder, whose name is kept for
// the build's clean-up (BuildState::WorkFiles). The name goes into the builds'
// record in the work folder too, before the file is written, and stays there
// until a clean-up takes the file: what a killed build left, or one whose files
// the options kept, is known as the program's to a later build's clean-up. The
// record names the folder it was written in, so that one copied from another
// folder names nothing here. A record that cannot be opened, whose name leads
// to no file of its own (a named pipe, a folder, a link), or that another
// folder's builds wrote, stops the build (StopBuild), saying why.
QString BuildFile(const QString& name);
// The names the builds' record holds: files earlier builds wrote in the work
// folder, this one's among them, that no clean-up took; none where the record
// was written in another folder.
QSet<QString> RecordedBuildFiles();
// Writes the record anew with names alone; none takes it away.
void KeepInRecord(const QSet<QString>& names);
// The same for a file the program that makes it writes a log beside
// (LogPathFor): a batch, for the runner's transcript, or a muxer's output; the
// log's name is kept too.
QString BuildFileWithLog(const QString& name);
// The log in the work folder to which every muxer run of a build adds its failures.
QString MuxerLogName();

// One user of the work folder at a time. Copies of the program that one user
// starts from one program folder share its work folder, where a build's files
// have fixed names, and the program folder, where the encoders' scripts do: a
// build holds the folder for its whole run, a generator while it makes a menu
// video there, a menu video's encoder while its files of fixed names are in
// use, and whoever comes meanwhile is refused before touching anything there. The hold is a kernel
// lock on a file in the folder, so it goes with its holder, also when that copy
// of the program crashes or is killed.
//
// Chooses the work folder once, makes it when missing and holds it while the
// result lives (HoldMarkedFolder): the lock is taken in the very folder
// checked, on the file that marks it as the program's. The account's own work
// folder is told in a box, with why it is used: for any other account the first
// time it is made; for the owner also once a run while "tmp" is not used, with
// why and what to do to build there again. The account's work folder of the
// layout before this one, its user id in "tmp", bearing the program's mark, is
// told once and loses what the program made there (its files by the builds'
// record, what killed runs left, its mark), and goes where nothing else is left
// in it; one without the mark, or that another copy holds, stays as it is.
// A work folder another account could write in, or whose way another account
// could change, or that the program did not make, is refused, saying what is
// wrong and what to do, before anything there is used.
// Within one copy the hold is shared: a menu video made during a build holds
// the folder with the build. Raises the build's stop, saying why, when another
// copy holds it or it cannot be made or held.
std::shared_ptr<FileLock> HoldWorkFolder();
// The name of the lock's file in the work folder, which the clean-up leaves.
QString WorkFolderLockName();

// Before a Create or a build makes output: the parts that runs stopped part way
// left in its folder go, of whatever output, and nothing else: those their
// writers noted there (DeleteNotedStalePartsIn), never a file by its name
// alone, also in the work folder, which may lead to a folder of the user's. In
// the program folder only output's own, for a start takes back a part an
// auto-save copy left.
void DeleteStalePartsBesideOutput(const QString& output);

// An attribute's value as the node operations read it; empty when it is missing.
QString PropertyOf(const TreeNode* node, const char* name);

// The folder of the open project's file.
QString ProjectFolder();

// Text between double quotes.
QString Quoted(const QString& text);
// The drive line of a batch that changes to folder: the drive ("C:") of a drive
// path, else an empty line, so that every entry keeps its number of lines.
QString DriveLine(const QString& folder);
// The lines, each ended by CR LF, as UTF-8.
QByteArray CrLfText(const QStringList& lines);

// A number rounded to a whole one, a half going to the even neighbour, held
// within 32 bits; for a text, its leading number.
int32_t WholeInt32(double value);
int32_t WholeInt32(const QString& text);

[[noreturn]] void StopBuild(const QString& why);
// Ends the build where the user cancelled a question it asked.
[[noreturn]] void CancelBuild();
// Stops the build when text, which goes between double quotes into a batch or
// linker line, holds a double quote or a control character; owner says whose it is.
void RequireQuotableFor(const QString& text, const QString& owner);
// Tells the user why the build stopped, or that it was cancelled.
void ShowBuildStop(const VbError& error, QWidget* parent);
