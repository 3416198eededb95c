/*
 * Walks from the media element to its titles and from each title to its media source, finding
 * nodes by the key "k" plus objectID.
 */
#include "media/TitleEntries.h"

#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

QStringList TitleListEntries() {
    QStringList entries;
    const ProjectTree& project = Project();
    if (project.Tree().Count() == 0) return entries;
    const TreeNode* media = FirstChildNamed(ProjectRoot(), QStringLiteral("media"));
    if (!media) return entries;
    for (const QString& id : project.GetAllNodesInNode(media, QStringLiteral("title"))) {
        const TreeNode* title = GetNodeByKey(QStringLiteral("k") + id);
        const QString sourceID = project.Get1NodeInNode(title, QStringLiteral("mediasource"));
        // A title whose source is not found is left out, so an entry's position can differ from
        // the title's position.
        if (const TreeNode* source = GetNodeByKey(QStringLiteral("k") + sourceID))
            entries << id + QStringLiteral("|") + project.GetPropertyInNode(source, QStringLiteral("location"));
    }
    return entries;
}
