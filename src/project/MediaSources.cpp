/*
 * Tells which part of the open project uses a file or lies in a folder. ProjectFiles walks the
 * tree anew on each call and pairs every path with its user; the two searches compare that list
 * with what the caller gives. Locations are resolved against the project file's folder, and menu
 * IDs come from the editor data in the tags of sources and tracks.
 */
#include "project/MediaSources.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "project/ElementNodes.h"
#include "project/ExtraInfo.h"
#include "project/ProjectIDs.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QList>

namespace {

// Every file of the open project with its user, the project file first, then
// the titles' movies and the menus' backgrounds in tree order.
QList<FileUse> ProjectFiles() {
    QList<FileUse> files;
    if (!Shared().ProjectPath.isEmpty()) files << FileUse{Shared().ProjectPath, FileUse::User::ProjectFile, {}};
    for (const TreeNode* media : ChildElements(ProjectRoot(), QStringLiteral("Media"))) {
        for (const TreeNode* title : ChildElements(media, QStringLiteral("Title")))
            for (const TreeNode* source : ChildElements(title, QStringLiteral("MediaSource")))
                files << FileUse{MediaSourcePath(source), FileUse::User::Title, ElementObjectId(title)};
        for (const TreeNode* menuTracks : ChildElements(media, QStringLiteral("MenuTracks"))) {
            // Gathered once for all sources of these tracks; otherwise each source would need its
            // own walk over the MediaTrack elements.
            const QHash<QString, QString> menus = MenusOfTracks(menuTracks);
            for (const TreeNode* source : ChildElements(menuTracks, QStringLiteral("MediaSource")))
                files << FileUse{MediaSourcePath(source), FileUse::User::Menu, MenuOfSource(menus, source)};
        }
    }
    return files;
}

}  // namespace

QString PathOfLocation(const QString& location) {
    return ResolvePath(GetPathOfFile(Shared().ProjectPath), PathFromLocation(location));
}

QString FileNameOfLocation(const QString& location) { return GetFileNameOfPath(PathFromLocation(location)); }

QString MediaSourcePath(const TreeNode* source) {
    return PathOfLocation(Project().GetPropertyInNode(source, QStringLiteral("location")));
}

QHash<QString, QString> MenusOfTracks(const TreeNode* menuTracks) {
    QHash<QString, QString> menus;
    for (const TreeNode* track : ChildElements(menuTracks, QStringLiteral("MediaTrack"))) {
        const ExtraInfo record(track->Tag());
        if (!record.Has("menuID")) continue;
        // Several tracks may name one source; the first with a menuID, in tree order, decides. The
        // key goes through IdForm here and in MenuOfSource, and both must keep the same form or
        // the lookup misses.
        const QString source = IdForm(Project().GetPropertyInNode(track, QStringLiteral("mediaSourceID")));
        if (!menus.contains(source)) menus.insert(source, record.Attr("menuID"));
    }
    return menus;
}

QString MenuOfSource(const QHash<QString, QString>& menusOfTracks, const TreeNode* source) {
    const ExtraInfo own(source->Tag());
    // The source's own menuID goes before its tracks', and counts even when empty, since Has tests
    // presence.
    if (own.Has("menuID")) return own.Attr("menuID");
    return menusOfTracks.value(IdForm(ElementObjectId(source)), QStringLiteral("???"));
}

std::optional<FileUse> ProjectUseOfFiles(const QStringList& files) {
    const QList<FileUse> used = ProjectFiles();
    // The order of files decides before the order of uses: given b, a title's movie, and then a,
    // the project file, the answer is b. It carries the path as the caller wrote it.
    for (const QString& file : files)
        for (const FileUse& use : used)
            if (IsSameFile(file, use.file)) return FileUse{file, use.user, use.objectID};
    return std::nullopt;
}

// The first use in the order of ProjectFiles wins, so the project file is named before any movie,
// with the path the project has for it.
std::optional<FileUse> ProjectUseInFolder(const QString& folder) {
    for (const FileUse& use : ProjectFiles())
        if (LiesInFolder(use.file, folder)) return use;
    return std::nullopt;
}

QString FileUseText(const FileUse& use) {
    switch (use.user) {
    case FileUse::User::ProjectFile:
        return GetMsg(QStringLiteral("Module1"), 10, QStringLiteral("Is the project file"));
    case FileUse::User::Title:
        return GetMsg(QStringLiteral("Form1"), 12, QStringLiteral("Is used as MediaSource in title ")) + use.objectID;
    case FileUse::User::Menu:
        return GetMsg(QStringLiteral("Form1"), 13, QStringLiteral("Is used as MediaSource in menu ")) + use.objectID;
    }
    // Reached only when use.user matches none of the cases above.
    return QString();
}
