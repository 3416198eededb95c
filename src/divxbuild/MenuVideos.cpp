/*
 * Works out from the project tree which videos the menus use and how their files are named.
 * MenuVideos gives each video track a file id, the naming functions join that id to the source's
 * file name, and the lookups lead from a menu or video back to the same ids. Nothing is cached
 * here, so a list goes stale once tracks or sources change.
 */
#include "divxbuild/MenuVideos.h"

#include "divxbuild/BuildFiles.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "project/ElementNodes.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <QSet>

namespace {

// Every DivXMediaMenu of every LanguageMenus, in tree order.
QList<TreeNode*> AllMenus() {
    QList<TreeNode*> menus;
    const ProjectTree& project = Project();
    for (const QString& language : project.GetAllNodesInNode(ProjectRoot(), QStringLiteral("languagemenus")))
        for (const QString& menu : project.GetAllNodesInNode(ElementOfID(language), QStringLiteral("divxmediamenu")))
            if (TreeNode* node = ElementOfID(menu)) menus << node;
    return menus;
}

}  // namespace

QList<MenuVideo> MenuVideos(const TreeNode* menuTracks) {
    QList<MenuVideo> videos;
    QSet<QString> sourcesSeen;
    for (const QString& id : Project().GetAllNodesInNode(menuTracks, QStringLiteral("mediatrack"))) {
        const TreeNode* track = ElementOfID(id);
        if (!track || PropertyOf(track, "type") != QLatin1String("video")) continue;
        const QString source = PropertyOf(track, "mediasourceid");
        // Asked before the insert below, or no video would count as first. Tracks 12 and 15, both
        // on source 7, get the file ids 7 and 15.
        const bool first = !sourcesSeen.contains(source);
        sourcesSeen.insert(source);
        videos.append({id, source, first ? source : id});
    }
    return videos;
}

QString HighlightFileID(const QList<MenuVideo>& videos, const TreeNode* menu, const QString& sourceID) {
    const QString background = PropertyOf(menu, "backgroundvideoid");
    // Both ids must match. With those tracks, a menu backed by track 15 gets 15 for source 7, but
    // for source 9 it falls through to 9.
    for (const MenuVideo& video : videos)
        if (video.trackID == background && video.sourceID == sourceID) return video.fileID;
    return sourceID;
}

TreeNode* MenuOfVideo(const QString& trackID) {
    // Where several menus name the same track, the first in tree order wins.
    for (TreeNode* menu : AllMenus())
        if (PropertyOf(menu, "backgroundvideoid") == trackID) return menu;
    return nullptr;
}

QStringList TracksOfMenuVideo(const MenuVideo& video) {
    QStringList tracks{video.trackID};
    const TreeNode* menu = MenuOfVideo(video.trackID);
    if (!menu) return tracks;
    // Tracks on another source stay out, because GiveSharedVideosSources moves every track listed
    // here onto the video's new source. Buttons may share an overlay, so a track already listed is
    // not added again.
    auto addOnSource = [&](const QString& trackID) {
        const TreeNode* track = ElementOfID(trackID);
        if (track && PropertyOf(track, "mediasourceid") == video.sourceID && !tracks.contains(trackID))
            tracks << trackID;
    };
    addOnSource(PropertyOf(menu, "backgroundaudioid"));
    for (const QString& button : Project().GetAllNodesInNode(menu, QStringLiteral("buttonmenu")))
        addOnSource(PropertyOf(ElementOfID(button), "overlayid"));
    return tracks;
}

QString MenuFileName(const QString& fileID, const QString& sourceFileName) {
    return NameWithEnding(fileID + QLatin1Char('_') + sourceFileName, QStringLiteral(".divx"));
}

QString PictureVideoName(const QString& sourceID, const QString& sourceFileName) {
    return NameWithEnding(sourceID + QLatin1Char('_') + sourceFileName, QStringLiteral(".avi"));
}

QString MenuFilePath(const QString& fileID, const QString& location) {
    return BuildFile(MenuFileName(fileID, FileNameOfLocation(location)));
}

QStringList MissingMenuFiles(const TreeNode* menuTracks) {
    QStringList missing;
    for (const MenuVideo& video : MenuVideos(menuTracks)) {
        // Needs the user's own locations in the tree: while a source points at its menu file, the
        // name built here would carry the id twice, as in 7_7_.
        const QString location = PropertyOf(ElementOfID(video.sourceID), "location");
        if (location.isEmpty()) continue;
        const QString file = WorkFile(MenuFileName(video.fileID, FileNameOfLocation(location)));
        if (!FileExists(file)) missing << file;
    }
    return missing;
}
