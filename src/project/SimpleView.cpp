/*
 * Builds a summary of a project tree: its language menus with their menus and buttons, and its
 * titles with location, description, tracks and chapters. SimpleViewBuilder starts at the first
 * node, asks for the objectIDs of children and finds each element by its key in the tree being
 * summed up. Summary nodes for elements take over the element's key where it is still free.
 * BuildSimpleView fills a separate tree and swaps it in; SimpleTree holds the summary shared by
 * the program, and LoadToSimple hands a summary to a widget.
 */
#include "project/SimpleView.h"

#include "platform/treeview.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

namespace {

class SimpleViewBuilder {
public:
    SimpleViewBuilder(const TreeView& project, TreeView& view) : view_(view), tree_(project), project_(Project()) {}

    void Build() {
        view_.Clear();
        // An empty project leaves an empty view, and Item(1) is asked for only when it exists.
        if (tree_.Count() == 0) return;
        const TreeNode* first = tree_.Item(1);
        TreeNode* root = view_.Add(nullptr, tvwChild, {}, first->Text(), first->Image());
        // Added before the language menus, so "Titles" comes first below the root, and before
        // AddTitle, which hangs its nodes below titles_.
        titles_ = Add(root, tvwChild, QStringLiteral("titles"), QStringLiteral("Titles"), QStringLiteral("media"));
        AddLanguageMenus(root, first);
        const TreeNode* media = Element(project_.Get1NodeInNode(first, QStringLiteral("media")));
        // Without a media element the view still shows the menus and an empty "Titles" node.
        if (!media) return;
        for (const QString& id : project_.GetAllNodesInNode(media, QStringLiteral("title"))) AddTitle(id);
    }

private:
    // A key that the view already holds is left out rather than failing the build.
    TreeNode* Add(TreeNode* relative, TreeRelationship relationship, QString key, const QString& text,
                  const QString& image) {
        // Two titles may share one Translation, for example: the first description takes its key,
        // the second is added without one. Looking up the key then leads to the first.
        if (!key.isEmpty() && view_.Find(key)) key.clear();
        return view_.Add(relative, relationship, key, text, image);
    }

    static QString KeyOf(const QString& id) { return QStringLiteral("k") + id; }
    const TreeNode* Element(const QString& id) const { return tree_.Find(KeyOf(id)); }
    QString Property(const TreeNode* node, const QString& name) const { return project_.GetPropertyInNode(node, name); }

    // The last Translation of the element's translation lookup; none when either is missing.
    const TreeNode* TranslationOf(const TreeNode* element) const {
        // A missing link needs no test of its own: Property gives an empty text for a null
        // element, and the lookup by key then finds no element.
        const TreeNode* lookup = Element(Property(element, QStringLiteral("translationLookupID")));
        return lookup ? Element(project_.Get1NodeInNode(lookup, QStringLiteral("Translation"))) : nullptr;
    }

    void AddLanguageMenus(TreeNode* root, const TreeNode* first) {
        // Only the languagemenus directly below the first node are listed, each with its own
        // menus.
        for (const QString& id : project_.GetAllNodesInNode(first, QStringLiteral("languagemenus"))) {
            const TreeNode* languageMenus = Element(id);
            TreeNode* node =
                Add(root, tvwChild, KeyOf(id),
                    QStringLiteral("Menus (") + Property(languageMenus, QStringLiteral("languageCode")) + ')',
                    QStringLiteral("menu"));
            for (const QString& menuId : project_.GetAllNodesInNode(languageMenus, QStringLiteral("divxmediamenu")))
                AddMenu(node, menuId);
        }
    }

    void AddMenu(TreeNode* languageMenus, const QString& id) {
        const TreeNode* menu = Element(id);
        QString name = Property(menu, QStringLiteral("menuName"));
        // The type stands in for a missing name. Menu 30 named "Main" reads "Menu Main (30)".
        if (name.isEmpty()) name = Property(menu, QStringLiteral("menuType"));
        TreeNode* node = Add(languageMenus, tvwChild, KeyOf(id),
                             QStringLiteral("Menu ") + name + QStringLiteral(" (") + id + ')', QStringLiteral("menu"));
        for (const QString& buttonId : project_.GetAllNodesInNode(menu, QStringLiteral("buttonmenu")))
            Add(node, tvwChild, KeyOf(buttonId), QStringLiteral("Button ") + buttonId, QStringLiteral("button"));
    }

    void AddTitle(const QString& id) {
        const TreeNode* title = Element(id);
        const TreeNode* source = Element(project_.Get1NodeInNode(title, QStringLiteral("mediasource")));
        // A title without a mediasource is left out altogether, with its tracks and chapters. Of
        // several sources the last one counts, as Get1NodeInNode returns that.
        if (!source) return;
        const QString location = Property(source, QStringLiteral("location"));
        TreeNode* node =
            Add(titles_, tvwChild, KeyOf(id), QStringLiteral("Title ") + FileNameOfLocation(location), "media");
        Add(node, tvwChild, {}, QStringLiteral("location = ") + location, QStringLiteral("prop"));
        // The description node carries the key of the Translation, not of the title, so it leads
        // to the element that holds the text.
        if (const TreeNode* translation = TranslationOf(title))
            Add(node, tvwChild, translation->Key(),
                QStringLiteral("description = ") + Property(translation, QStringLiteral("value")),
                QStringLiteral("prop"));
        // Numbering starts again at 1 for each title, so both counters are reset before any
        // ListTracks call.
        audioCount_ = 0;
        subtitleCount_ = 0;
        const QStringList chapters = project_.GetAllNodesInNode(title, QStringLiteral("chapter"));
        // Without chapters the tracks are read from the title itself and listed below its node,
        // and no "Chapters" node is made.
        if (chapters.isEmpty()) {
            ListTracks(project_.GetAllNodesInNode(title, QStringLiteral("mediatrack")), node, tvwChild);
            return;
        }
        // Has to exist before the tracks are listed, because they are placed in relation to it.
        // Each goes directly before it, which keeps their order: "Audio 1", "Audio 2", "Chapters".
        TreeNode* chaptersNode = Add(node, tvwChild, {}, QStringLiteral("Chapters"), QStringLiteral("chapter"));
        for (qsizetype j = 0; j < chapters.size(); ++j) {
            const TreeNode* chapter = Element(chapters[j]);
            const QStringList tracks = AddChapter(chaptersNode, chapter, chapters[j]);
            // The title's tracks are those of its first chapter, listed before "Chapters".
            if (j == 0) ListTracks(tracks, chaptersNode, tvwPrevious);
        }
    }

    // Adds the chapter with the frames of its first video track; returns its tracks.
    QStringList AddChapter(TreeNode* chaptersNode, const TreeNode* chapter, const QString& id) {
        const TreeNode* translation = TranslationOf(chapter);
        // A chapter without a translation is still listed, with nothing after the word "Chapter".
        const QString name = translation ? Property(translation, QStringLiteral("value")) : QString();
        TreeNode* node =
            Add(chaptersNode, tvwChild, KeyOf(id), QStringLiteral("Chapter ") + name, QStringLiteral("chapter"));
        const QStringList tracks = project_.GetAllNodesInNode(chapter, QStringLiteral("mediatrack"));
        for (const QString& trackId : tracks) {
            const TreeNode* track = Element(trackId);
            if (Property(track, QStringLiteral("type")).toLower() != QLatin1String("video")) continue;
            // The start frame carries the track's key and so leads to the track. The end frame
            // goes without, since a key can stand only once in the tree.
            Add(node, tvwChild, KeyOf(trackId),
                QStringLiteral("startFrame = ") + Property(track, QStringLiteral("startFrame")),
                QStringLiteral("prop"));
            Add(node, tvwChild, {}, QStringLiteral("endFrame = ") + Property(track, QStringLiteral("endFrame")),
                QStringLiteral("prop"));
            // Later video tracks of the chapter are ignored.
            break;
        }
        // The list holds tracks of every kind, as ListTracks picks out what it shows.
        return tracks;
    }

    // Audio and subtitle tracks with a translation, numbered per kind within the title.
    void ListTracks(const QStringList& tracks, TreeNode* relative, TreeRelationship relationship) {
        for (const QString& trackId : tracks) {
            const TreeNode* track = Element(trackId);
            const TreeNode* translation = TranslationOf(track);
            // Skipped before counting, so a track without translation takes no number: of three
            // audio tracks with the second untranslated, the others become "Audio 1" and "Audio
            // 2".
            if (!translation) continue;
            const QString type = Property(track, QStringLiteral("type"));
            QString text;
            if (type == QLatin1String("audio")) text = QStringLiteral("Audio %1").arg(++audioCount_);
            else if (type == QLatin1String("subtitle"))
                text = QStringLiteral("Subtitle %1").arg(++subtitleCount_);
            else
                continue;
            Add(relative, relationship, {},
                text + QStringLiteral(" = ") + Property(translation, QStringLiteral("value")), QStringLiteral("prop"));
        }
    }

    // The builder only refers to both trees, so they have to outlive it.
    TreeView& view_;
    const TreeView& tree_;        // of the project summed up
    const ProjectTree& project_;  // its node queries, which read only the nodes they are given
    TreeNode* titles_ = nullptr;
    int audioCount_ = 0;
    int subtitleCount_ = 0;
};

}  // namespace

TreeView& SimpleTree() {
    // Made at the first call and kept until the program ends.
    static TreeView tree;
    return tree;
}

void ResetSimpleView() { SimpleTree().Clear(); }

void BuildSimpleView(const TreeView& project, TreeView& view) {
    // Built apart and swapped in whole, so that a widget showing the view is told once.
    TreeView built;
    SimpleViewBuilder(project, built).Build();
    // After the swap built holds the former contents of view, which are freed on return.
    view.Swap(built);
}

// A swap, not a copy: afterwards summary holds what the widget's tree held before.
void LoadToSimple(TreeViewWidget& tv2, TreeView& summary) { tv2.Tree()->Swap(summary); }
