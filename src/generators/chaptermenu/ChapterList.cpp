/*
 * Reads a title's chapters out of the project tree, following element IDs from node to node. The
 * title's ID is cut from the list entry, and each chapter's name and start frame are then looked
 * up separately, so a missing name leaves the start frame intact.
 */
#include "generators/chaptermenu/ChapterList.h"

#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

namespace {

const QString kChapter = QStringLiteral("Chapter ");

// The translation's value, or nothing when the lookup or its translation is missing.
std::optional<QString> TranslationValue(const ProjectTree& project, const TreeNode* chapter) {
    // Two steps lead to the name: the chapter's property holds the ID of a lookup element, and
    // that element contains the translation.
    const TreeNode* lookup = ElementOfID(project.GetPropertyInNode(chapter, QStringLiteral("translationLookupID")));
    if (!lookup) return std::nullopt;
    const TreeNode* translation = ElementOfID(project.Get1NodeInNode(lookup, QStringLiteral("translation")));
    if (!translation) return std::nullopt;
    return project.GetPropertyInNode(translation, QStringLiteral("value"));
}

int32_t StartFrameOf(const ProjectTree& project, const TreeNode* chapter) {
    for (const QString& id : project.GetAllNodesInNode(chapter, QStringLiteral("mediatrack"))) {
        const TreeNode* track = ElementOfID(id);
        // The first video track decides and later ones are not looked at; the type is compared
        // without regard to case.
        if (project.GetPropertyInNode(track, QStringLiteral("type")).toLower() == QLatin1String("video"))
            return CLng(Val(project.GetPropertyInNode(track, QStringLiteral("startFrame"))));
    }
    return 0;
}

}  // namespace

QString ChapterNameOfValue(const QString& value) {
    // The test compares lengths: "12" reads back as "12" and becomes "Chapter 12", while "Intro"
    // reads as 0, one character against five, and stays a name.
    if (NumberText(Val(value)).size() == value.size()) return kChapter + value;
    return value.trimmed();
}

std::optional<QList<ChapterEntry>> ChaptersOfTitleEntry(const QString& entry) {
    const qsizetype bar = entry.indexOf('|');
    if (bar < 0) return std::nullopt;
    const TreeNode* title = ElementOfID(NumberText(Val(entry.left(bar))));
    if (!title) return std::nullopt;
    const ProjectTree& project = Project();
    QList<ChapterEntry> chapters;
    for (const QString& id : project.GetAllNodesInNode(title, QStringLiteral("chapter"))) {
        const TreeNode* chapter = ElementOfID(id);
        const std::optional<QString> value = TranslationValue(project, chapter);
        ChapterEntry entry;
        // The size is taken before this chapter is added, so a third chapter without a translation
        // becomes "Chapter 3".
        entry.Name = value ? ChapterNameOfValue(*value) : kChapter + QString::number(chapters.size() + 1);
        entry.StartFrame = StartFrameOf(project, chapter);
        entry.ObjectID = id;
        chapters << entry;
    }
    if (chapters.isEmpty()) chapters << ChapterEntry{kChapter + QStringLiteral("1"), 0, QString()};
    return chapters;
}
