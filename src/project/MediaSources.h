#pragma once
// The media files of the open project: the file of each MediaSource, its
// location resolved as the project resolves it, the title or menu it belongs
// to, and which of them, or the project file itself, a file on disk is.

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

class TreeNode;

// The file a location of the open project names: the location turned into a
// path (platform/paths.h), below the project file's folder unless absolute.
QString PathOfLocation(const QString& location);
// The name of the file a location names, without its folders.
QString FileNameOfLocation(const QString& location);
// The file of a MediaSource: the path of its location.
QString MediaSourcePath(const TreeNode* source);

// The menu of each menu source under menuTracks, by the source's objectID in its
// four-digit form: the "menuID" of the first track that plays from it and holds one.
QHash<QString, QString> MenusOfTracks(const TreeNode* menuTracks);
// The menu a menu source belongs to: the "menuID" of its own editor data, else
// that of its menu's video track; "???" when neither names one.
QString MenuOfSource(const QHash<QString, QString>& menusOfTracks, const TreeNode* source);

// A file of the open project and what uses it.
struct FileUse {
    enum class User { ProjectFile, Title, Menu };
    QString file;  // as it was asked about
    User user = User::ProjectFile;
    QString objectID;  // of the title or the menu
};

// The first of files that the open project uses, whatever path or link reaches
// it: the project file, the movie of a title or the background of a menu. None
// when the project uses none of them.
std::optional<FileUse> ProjectUseOfFiles(const QStringList& files);
// The first file of the open project that lies directly in folder, by whatever
// path or link either is reached; none when no file of it does.
std::optional<FileUse> ProjectUseInFolder(const QString& folder);
// What uses the file, as the messages say it: "Is the project file", "Is used as
// MediaSource in title 3", "Is used as MediaSource in menu 30".
QString FileUseText(const FileUse& use);
