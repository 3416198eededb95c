#include "canvas/Undo.h"

#include "canvas/CanvasState.h"
#include "canvas/MenuCanvas.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "menus/MenuTracks.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/xml.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"
#include "properties/ButtonProperties.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <algorithm>
#include <QAction>
#include <QSet>
#include <utility>
#include <variant>

namespace {

UndoState& TheStack() {
    static UndoState stack;
    return stack;
}

// How many times the steps were dropped in this run.
int& Drops() {
    static int drops = 0;
    return drops;
}

// The last child named name of node that has an objectID, as Get1NodeInNode finds it.
TreeNode* LastChildElement(TreeNode* node, const QString& name) {
    if (!node) return nullptr;
    const QString id = Project().Get1NodeInNode(node, name);
    return id.isEmpty() ? nullptr : ElementOfID(id);
}

TreeNode* MediaNode() { return LastChildElement(ProjectRoot(), QStringLiteral("media")); }

// Whether node is root or lies below it.
bool IsWithin(const TreeNode* node, const TreeNode* root) {
    for (; node && root; node = node->Parent())
        if (node == root) return true;
    return false;
}

// The comment leaves right below element, which TreeToXmlString leaves out (a
// LanguageMenus holds the comment before each of its menus as such a leaf).
std::vector<UndoInnerComment> InnerComments(const TreeNode* element) {
    std::vector<UndoInnerComment> comments;
    int elementsBefore = 0;
    for (const TreeNode* child = element->Child(); child; child = child->Next()) {
        if (child->Children() > 0) ++elementsBefore;
        else if (IsCommentLeaf(child))
            comments.push_back({{child->Text(), child->Tag()}, elementsBefore});
    }
    return comments;
}

// Puts the comment leaves back among the restored element's child elements.
void PutBackInnerComments(TreeView& tree, TreeNode* element, const std::vector<UndoInnerComment>& comments) {
    std::vector<TreeNode*> elements;
    for (TreeNode* child = element->Child(); child; child = child->Next())
        if (child->Children() > 0) elements.push_back(child);
    for (const UndoInnerComment& inner : comments) {
        const bool last = inner.BeforeElement >= int(elements.size());
        TreeNode* comment =
            tree.Add(last ? element : elements[size_t(inner.BeforeElement)], last ? tvwChild : tvwPrevious,
                     TreeKey('c', ++tree.Counters().comments), inner.Comment.Text, QStringLiteral("comment"));
        comment->SetTag(inner.Comment.Tag);
    }
}

void ShowUndoMessage(Form1& form, int number, const QString& description = QString()) {
    QString text = GetMsg(QStringLiteral("Form1"), number, QStringLiteral("Error trying to undo"));
    if (!description.isEmpty()) text += QStringLiteral("\r\n") + description;
    MsgBox(text, vbOKOnly, AppTitle(), &form);
}

// Where and over what a snapshot goes back, checked before anything is removed.
struct Restore {
    // The elements still in the tree, which keep their nodes (and so their place
    // in the file, where the root's elements go in the order they were added)
    // and take back their content, in the snapshot's order; none for one that is gone.
    std::vector<TreeNode*> present;
    std::vector<TreeNode*> removed;  // the comment leaf before each present element, and MenuTracks
    TreeNode* media = nullptr;
    std::vector<TreeNode*> parents;  // of each element, in the snapshot's order
};

// Where an element goes back to come before element: before the comment leaf
// that names element, when there is one.
TreeNode* PlaceBefore(TreeNode* element) {
    TreeNode* comment = CommentLeafBefore(element);
    return comment ? comment : element;
}

// The first element after node among its siblings.
const TreeNode* NextElement(const TreeNode* node) {
    for (node = node->Next(); node; node = node->Next())
        if (node->Children() > 0) return node;
    return nullptr;
}

// Whether node goes or takes other content when the snapshot goes back.
bool IsReplaced(const Restore& restore, const TreeNode* node) {
    const auto holds = [node](const TreeNode* replaced) { return IsWithin(node, replaced); };
    return std::any_of(restore.present.begin(), restore.present.end(), holds) ||
           std::any_of(restore.removed.begin(), restore.removed.end(), holds);
}

// Why an objectID of the snapshot's elements below node cannot be given back:
// out of range, held by an element that stays, or met twice.
std::optional<QString> TakenObjectID(const Restore& restore, const pugi::xml_node& node, QSet<QString>& seen) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (qstricmp(attribute.name(), "objectid") != 0) continue;
        const QString objectID = QString::fromUtf8(attribute.value());
        const std::optional<TreeKey> key = ObjectIdLoadKey(attribute.value());
        if (!key) return QStringLiteral("The objectID ") + objectID + QStringLiteral(" is out of range.");
        const TreeNode* holder = Project().Tree().Find(*key);
        if ((holder && !IsReplaced(restore, holder)) || seen.contains(key->Text()))
            return QStringLiteral("The objectID ") + objectID + QStringLiteral(" is used by another element.");
        seen.insert(key->Text());
    }
    for (const pugi::xml_node& child : node.children())
        if (auto taken = TakenObjectID(restore, child, seen)) return taken;
    return std::nullopt;
}

// The checked plan for a snapshot, or why it cannot go back.
std::variant<Restore, QString> PlanRestore(const UndoSnapshot& snapshot, const std::vector<pugi::xml_document>& docs) {
    Restore restore;
    for (size_t i = 0; i < snapshot.Menus.size(); ++i) {
        const UndoMenu& menu = snapshot.Menus[i];
        TreeNode* parent = menu.MenuParent.Get();
        if (!parent) parent = ElementOfID(menu.MenuParentID);
        restore.parents.push_back(parent);
        // The holder of the element's objectID takes the content back where the
        // element stood; anywhere else it goes, and the element comes back anew.
        TreeNode* holder = ElementOfID(menu.MenuObjectID);
        const bool inPlace = holder && parent && holder->Parent() == parent &&
                             holder->Text() == QString::fromUtf8(docs[i].document_element().name());
        restore.present.push_back(inPlace ? holder : nullptr);
        if (holder && !inPlace) restore.removed.push_back(holder);
        if (TreeNode* comment = CommentLeafBefore(holder)) restore.removed.push_back(comment);
    }
    restore.media = MediaNode();
    if (TreeNode* tracks = LastChildElement(restore.media, QStringLiteral("menutracks")))
        restore.removed.push_back(tracks);
    const auto stays = [&](const TreeNode* node) { return node && !IsReplaced(restore, node); };
    if (!stays(restore.media)) return QStringLiteral("The project has no Media element.");
    for (const TreeNode* parent : restore.parents)
        if (!stays(parent)) return QStringLiteral("The element that held the menu is gone.");
    QSet<QString> seen;
    for (const pugi::xml_document& doc : docs)
        if (auto taken = TakenObjectID(restore, doc, seen)) return *taken;
    return restore;
}

// The order in which the elements go back: each after the element that
// followed it, so that it finds that one in its place.
std::vector<size_t> PutBackOrder(const std::vector<UndoMenu>& menus) {
    std::vector<size_t> left(menus.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<size_t> order;
    while (!left.empty()) {
        auto next = std::find_if(left.begin(), left.end(), [&](size_t i) {
            return std::none_of(left.begin(), left.end(),
                                [&](size_t other) { return menus[other].MenuObjectID == menus[i].NextElementID; });
        });
        if (next == left.end()) next = left.begin();
        order.push_back(*next);
        left.erase(next);
    }
    return order;
}

// Puts one element back: its content into its present node, or the whole
// element where it stood; then the comments that go with it. The checks of the
// plan leave the loader nothing to refuse.
void PutBackMenu(TreeView& tree, const UndoMenu& snapshot, TreeNode* present, TreeNode* parent) {
    if (present) {
        LoadXmlContentToNode(snapshot.MenuXml, tree, present);
    } else {
        // A sibling that an undo has put back is found by its objectID; one that
        // has moved away or is gone leaves the element to go last.
        TreeNode* before = snapshot.MenuNextSibling.Get();
        if (!before) before = PlaceBefore(ElementOfID(snapshot.NextElementID));
        if (before && before->Parent() != parent) before = nullptr;
        if (before) LoadXmlStringToTree(snapshot.MenuXml, tree, before, tvwPrevious);
        else
            LoadXmlStringToTree(snapshot.MenuXml, tree, parent, tvwChild);
    }
    TreeNode* menu = ElementOfID(snapshot.MenuObjectID);
    if (menu) PutBackInnerComments(tree, menu, snapshot.InnerComments);
    if (menu && snapshot.MenuComment) {
        TreeNode* comment = tree.Add(menu, tvwPrevious, TreeKey('c', ++tree.Counters().comments),
                                     snapshot.MenuComment->Text, QStringLiteral("comment"));
        comment->SetTag(snapshot.MenuComment->Tag);
    }
    if (!snapshot.StartingMenuID.isEmpty())
        Project().UpdatePropertyInNode(parent, QStringLiteral("startingMenuID"), snapshot.StartingMenuID, true);
}

// Shows what was shown when the snapshot was taken: the canvas menu laid out
// again, the element selected in the tree and every pane as a click on it
// shows them (the status bar, the property panes, the commands it enables);
// with no element selected, the canvas menu as a click on it shows it, or
// nothing. With no canvas button selected the button window shows none.
void ShowAgain(Form1& form, const UndoSnapshot& snapshot) {
    TreeNode* canvasMenu = snapshot.CanvasMenuID.isEmpty() ? nullptr : ElementOfID(snapshot.CanvasMenuID);
    // No menu was on the canvas: the one laid out since is gone.
    if (canvasMenu) ParceMenu(form, canvasMenu);
    else
        Canvas().CurrentMenuID = 0;
    TreeNode* selected = ElementOfID(snapshot.SelectedObjectID);
    if (selected || snapshot.SelectedObjectID.isEmpty()) Project().Tree().SetSelectedItem(selected);
    if (selected) selected->SetExpanded(true);
    LoadMediaTracsFromMenuTracs();
    if (TreeNode* shown = selected ? selected : canvasMenu) form.TreeView1_NodeClick(shown);
    else
        ShowNoNode(form);
    // The canvas was laid out anew, or shows no menu: the button last shown may
    // be gone with what was undone.
    if (!canvasMenu || Canvas().SelectedButtonIndex == 0) ShowNoButtonProperties(form);
}

void PutBack(Form1& form, const UndoSnapshot& snapshot, const Restore& restore) {
    TreeView& tree = Project().Tree();
    const std::vector<TreeNodeRef> removed(restore.removed.begin(), restore.removed.end());
    for (const TreeNodeRef& node : removed)
        if (TreeNode* present = node.Get()) tree.Remove(present);
    LoadXmlStringToTree(snapshot.MenuTracksXml, tree, restore.media, tvwChild);
    for (const size_t i : PutBackOrder(snapshot.Menus))
        PutBackMenu(tree, snapshot.Menus[i], restore.present[i], restore.parents[i]);
    ShowAgain(form, snapshot);
}

// Puts the snapshot back whole, or shows why not and changes nothing.
void Undo(Form1& form, const UndoSnapshot& snapshot) {
    std::vector<pugi::xml_document> docs(snapshot.Menus.size() + 1);
    bool parsed = !LoadXmlText(docs.back(), snapshot.MenuTracksXml);
    for (size_t i = 0; parsed && i < snapshot.Menus.size(); ++i)
        parsed = !LoadXmlText(docs[i], snapshot.Menus[i].MenuXml);
    if (!parsed) {
        ShowUndoMessage(form, 53);
        return;
    }
    const auto plan = PlanRestore(snapshot, docs);
    if (const auto* why = std::get_if<QString>(&plan)) {
        ShowUndoMessage(form, 55, *why);
        return;
    }
    PutBack(form, snapshot, std::get<Restore>(plan));
    Shared().FileChanged = true;
}

}  // namespace

UndoState& UndoStack() { return TheStack(); }

void ResetUndo() { TheStack() = UndoState(); }

namespace {

// What a snapshot keeps of one element.
UndoMenu MenuPart(TreeNode* element) {
    UndoMenu menu;
    menu.MenuXml = TreeToXmlString(element);
    menu.InnerComments = InnerComments(element);
    if (const TreeNode* comment = CommentLeafBefore(element))
        menu.MenuComment = UndoComment{comment->Text(), comment->Tag()};
    menu.StartingMenuID = Project().GetPropertyInNode(element->Parent(), QStringLiteral("startingMenuID"));
    menu.MenuNextSibling = TreeNodeRef(element->Next());
    const TreeNode* next = NextElement(element);
    menu.NextElementID = next ? next->Key().mid(1) : QString();
    menu.MenuObjectID = element->Key().mid(1);
    menu.MenuParent = TreeNodeRef(element->Parent());
    menu.MenuParentID = element->Parent() ? element->Parent()->Key().mid(1) : QString();
    return menu;
}

// The elements given, each once: none missing, none inside another.
std::vector<TreeNode*> OutermostElements(std::initializer_list<TreeNode*> elements) {
    std::vector<TreeNode*> outermost;
    for (TreeNode* element : elements) {
        const auto inside = [element](const TreeNode* other) { return IsWithin(element, other); };
        if (!element || std::any_of(outermost.begin(), outermost.end(), inside)) continue;
        std::erase_if(outermost, [element](const TreeNode* other) { return IsWithin(other, element); });
        outermost.push_back(element);
    }
    return outermost;
}

// Pushes a snapshot of the elements (the canvas menu, or those a command
// changes) and the MenuTracks; false when it cannot.
bool PushSnapshot(Form1& form, std::initializer_list<TreeNode*> elements) {
    TreeNode* tracks = LastChildElement(MediaNode(), QStringLiteral("menutracks"));
    const std::vector<TreeNode*> menus = OutermostElements(elements);
    if (menus.empty() || !tracks) return false;

    UndoState& stack = TheStack();
    if (stack.UndoTop == UndoState::Slots - 1) {
        for (int slot = 0; slot < UndoState::Slots - 1; ++slot) stack.Snapshots[slot] = stack.Snapshots[slot + 1];
    } else {
        ++stack.UndoTop;
    }
    UndoSnapshot& snapshot = stack.Snapshots[stack.UndoTop];
    snapshot.Menus.clear();
    for (TreeNode* menu : menus) snapshot.Menus.push_back(MenuPart(menu));
    snapshot.MenuTracksXml = TreeToXmlString(tracks);
    const int32_t canvasMenuID = Canvas().CurrentMenuID;
    snapshot.CanvasMenuID =
        canvasMenuID > 0 && ElementOfID(QString::number(canvasMenuID)) ? QString::number(canvasMenuID) : QString();
    // The selected element; a selected leaf stands for its element.
    const TreeNode* selected = Project().Tree().SelectedItem();
    if (!selected) snapshot.SelectedObjectID.clear();
    else if (const TreeNode* selectedElement = selected->Children() > 0 ? selected : selected->Parent())
        snapshot.SelectedObjectID = selectedElement->Key().mid(1);
    else
        MsgBox(GetMsg(QStringLiteral("Form1"), 54, QStringLiteral("Error in undo")), vbOKOnly, AppTitle(), &form);
    form.Item(QStringLiteral("mnuUndo"))->setEnabled(true);
    return true;
}

}  // namespace

void UndoAdd(Form1& form) {
    const int32_t menuID = Canvas().CurrentMenuID;
    if (menuID <= 0) return;
    PushSnapshot(form, {ElementOfID(QString::number(menuID))});
}

void UndoAdd(Form1& form, std::initializer_list<TreeNode*> elements) { PushSnapshot(form, elements); }

void UndoAddUnlessSuppressed(Form1& form) {
    if (!TheStack().SuppressUndo) UndoAdd(form);
}

void UndoAddUnlessSuppressed(Form1& form, std::initializer_list<TreeNode*> elements) {
    if (!TheStack().SuppressUndo) UndoAdd(form, elements);
}

void UndoDo(Form1& form) {
    UndoState& stack = TheStack();
    if (stack.UndoTop < 0) return;
    {
        const SuppressUndoGuard suppress;
        Undo(form, stack.Snapshots[stack.UndoTop]);
    }
    --stack.UndoTop;
    form.Item(QStringLiteral("mnuUndo"))->setEnabled(stack.UndoTop >= 0);
}

void EmptyUndoStack(Form1& form) {
    TheStack().UndoTop = -1;
    form.Item(QStringLiteral("mnuUndo"))->setEnabled(false);
}

void DropUndoSteps(Form1& form) {
    EmptyUndoStack(form);
    ++Drops();
}

NotedUndoStack::NotedUndoStack() : state_(TheStack()), drops_(Drops()) {}

void NotedUndoStack::GiveBack(Form1& form) const {
    if (drops_ == Drops()) TheStack() = state_;
    form.Item(QStringLiteral("mnuUndo"))->setEnabled(TheStack().UndoTop >= 0);
}

SuppressUndoGuard::SuppressUndoGuard() : previous_(std::exchange(TheStack().SuppressUndo, true)) {}

SuppressUndoGuard::~SuppressUndoGuard() { TheStack().SuppressUndo = previous_; }

UndoBatch::UndoBatch(Form1& form) {
    UndoAddUnlessSuppressed(form);
    suppress_.emplace();
}

UndoBatch::UndoBatch(Form1& form, std::initializer_list<TreeNode*> elements) {
    UndoAddUnlessSuppressed(form, elements);
    suppress_.emplace();
}

MenusUndoStep::MenusUndoStep(Form1& form, TreeNode* languageMenus) : form_(form) {
    if (TheStack().SuppressUndo) return;
    before_.emplace();
    nodes_ = Project().Tree().Count();
    snapshotTaken_ = PushSnapshot(form, {languageMenus});
    languageMenus_ = TreeNodeRef(languageMenus);
    menuTracks_ = TreeNodeRef(LastChildElement(MediaNode(), QStringLiteral("menutracks")));
    suppress_.emplace();
}

MenusUndoStep::~MenusUndoStep() {
    if (!before_) return;
    suppress_.reset();
    const QList<TreeNode*> added = BranchesAddedSince(nodes_);
    const bool outside = std::any_of(added.begin(), added.end(), [this](const TreeNode* node) {
        return !IsWithin(node, languageMenus_.Get()) && !IsWithin(node, menuTracks_.Get());
    });
    if (added.isEmpty()) {
        before_->GiveBack(form_);
    } else if (!snapshotTaken_ || outside) {
        EmptyUndoStack(form_);
    }
}
