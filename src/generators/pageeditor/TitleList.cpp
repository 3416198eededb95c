#include "generators/pageeditor/TitleList.h"

#include "media/frmChap.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <QComboBox>
#include <QListView>

void FillTitleList(QComboBox& list) {
    list.view()->setMinimumWidth(460);
    list.addItems(TitleListEntries());
    list.setCurrentIndex(-1);
}

QStringList TitleListEntries() {
    QStringList entries;
    const ProjectTree& project = Project();
    if (project.Tree().Count() == 0) return entries;
    const TreeNode* media = FirstChildNamed(ProjectRoot(), QStringLiteral("media"));
    if (!media) return entries;
    for (const QString& id : project.GetAllNodesInNode(media, QStringLiteral("title"))) {
        const TreeNode* title = GetNodeByKey(QStringLiteral("k") + id);
        const QString sourceID = project.Get1NodeInNode(title, QStringLiteral("mediasource"));
        if (const TreeNode* source = GetNodeByKey(QStringLiteral("k") + sourceID))
            entries << id + QStringLiteral("|") + project.GetPropertyInNode(source, QStringLiteral("location"));
    }
    return entries;
}

QString MovieOfTitleEntry(const QString& entry) {
    const qsizetype bar = entry.indexOf('|');
    if (bar < 0) return {};
    const QString location = entry.mid(bar + 1);
    return location.isEmpty() ? QString() : MovieOfLocation(location);
}
