#pragma once
// Moving the project between its file and the tree: opening, saving and closing,
// each replacing or dropping the open project only after the unsaved-changes
// question. The main window is either empty (no project, document commands
// disabled) or holds one project.

#include <optional>
#include <QString>

class Form1;

// The project file chosen in the open dialog, or in the save dialog (which asks
// before replacing a file and adds ".xml" to a name typed without ending); it
// becomes LastFolderUsed unless it is an auto-save copy of the program. The save
// dialog of work taken back from a copy starts where the copy's project is
// kept. Nothing when the dialog was cancelled.
std::optional<QString> ChooseProjectFile(Form1& form, bool save);

// True when the caller may go on and replace or drop the open project: nothing is
// unsaved, or the user answered No, or Yes and the save succeeded.
bool AskToSave(Form1& form);

// Neither a menu nor a node shown: the canvas emptied, the editors and the text
// palette hidden, and the commands that act on the clicked node disabled until
// a node is clicked. For a project just opened, and for a menu that was shown
// and is gone while no node is selected.
void ShowNoNode(Form1& form);

// Opens the project file aFile after AskToSave. A missing file or one that is not
// a project file gets a message and leaves the open project as it was. An
// auto-save copy the program keeps (AutoSave.h) stays the program's: its work
// becomes a project with unsaved changes and without a file of its own, named
// as the project it is a copy of (its locations read against that project's
// folder), and it is not a recent file.
void OpenFile(Form1& form, const QString& aFile);

// Saves the project to ProjectPath, asking for a name first when ForceSaveAs is
// set or the project has no file of its own; with IsTemp an auto-save to
// UseThisName that leaves the document state alone. True when the file was
// written. False when the save dialog was cancelled or the file could not be
// written (after a message): the project's path, caption, recent files and
// FileChanged are then as they were, and an earlier file there is unchanged.
// A save under a new name in another folder first rewrites each relative file
// location to name the same file from there (and drops the undo steps, whose
// snapshots hold the old locations, those a Create under way would give back
// when it is taken back among them). A save under the name of an auto-save copy
// the program keeps is refused with a message. What is written is the project
// as the user has it: while a Create runs, the project as it was before the
// Create (CreateUnderWay.h).
bool SaveFile(Form1& form, bool ForceSaveAs, bool IsTemp, const QString& UseThisName);

// Writes the open project to path as every save and auto-save copy writes it
// (its ExtraInfo included, its locations as the project has them, and while a
// Create runs the project as it was before the Create), with no message and
// the document state left alone. The system's reason when the file could not
// be written.
std::optional<QString> WriteUsersProject(const QString& path);

// Closes the project after AskToSave; true when it was closed.
bool CloseOpenFile(Form1& form);
