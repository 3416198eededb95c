#include "canvas/Undo.h"

#include "canvas/CanvasState.h"
#include "canvas/MenuCanvas.h"
#include "mainwindow/Form1.h"
#include "menus/MenuTracks.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/xml.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"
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
    TreeNode* oldMenu = nullptr;     // the menu's present node, replaced; none when it was deleted
    TreeNode* oldComment = nullptr;  // the comment leaf before it, replaced with it
    TreeNode* oldTracks = nullptr;   // the present MenuTracks, replaced; none when missing
    TreeNode* media = nullptr;
    TreeNode* parent = nullptr;
    TreeNode* before = nullptr;  // the menu goes before it; none: as the parent's last child
};

// Where a menu goes back to come before element: before the comment leaf that
// names element, when there is one.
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

// Why an objectID of the snapshot's elements below node cannot be given back:
// out of range, held by an element that stays, or met twice.
std::optional<QString> TakenObjectID(const Restore& restore, const pugi::xml_node& node, QSet<QString>& seen) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (qstricmp(attribute.name(), "objectid") != 0) continue;
        const QString objectID = QString::fromUtf8(attribute.value());
        const std::optional<TreeKey> key = ObjectIdLoadKey(attribute.value());
        if (!key) return QStringLiteral("The objectID ") + objectID + QStringLiteral(" is out of range.");
        const TreeNode* holder = Project().Tree().Find(*key);
        const bool held = holder && !IsWithin(holder, restore.oldMenu) && !IsWithin(holder, restore.oldTracks);
        if (held || seen.contains(key->Text()))
            return QStringLiteral("The objectID ") + objectID + QStringLiteral(" is used by another element.");
        seen.insert(key->Text());
    }
    for (const pugi::xml_node& child : node.children())
        if (auto taken = TakenObjectID(restore, child, seen)) return taken;
    return std::nullopt;
}

// The checked plan for a snapshot, or why it cannot go back.
std::variant<Restore, QString> PlanRestore(const UndoSnapshot& snapshot, const pugi::xml_document& menuDoc,
                                           const pugi::xml_document& tracksDoc) {
    Restore restore;
    restore.oldMenu = ElementOfID(snapshot.MenuObjectID);
    restore.oldComment = CommentLeafBefore(restore.oldMenu);
    restore.media = MediaNode();
    restore.oldTracks = LastChildElement(restore.media, QStringLiteral("menutracks"));
    restore.parent = snapshot.MenuParent.Get();
    if (!restore.parent) restore.parent = ElementOfID(snapshot.MenuParentID);
    auto stays = [&](const TreeNode* node) {
        return node && node != restore.oldComment && !IsWithin(node, restore.oldMenu) &&
               !IsWithin(node, restore.oldTracks);
    };
    if (!stays(restore.media)) return QStringLiteral("The project has no Media element.");
    if (!stays(restore.parent)) return QStringLiteral("The element that held the menu is gone.");
    // A sibling that an undo has put back is found by its objectID; one that has
    // moved away or is gone leaves the menu to go last.
    restore.before = snapshot.MenuNextSibling.Get();
    if (!restore.before) restore.before = PlaceBefore(ElementOfID(snapshot.NextElementID));
    if (!stays(restore.before) || restore.before->Parent() != restore.parent) restore.before = nullptr;
    QSet<QString> seen;
    for (const pugi::xml_document* doc : {&menuDoc, &tracksDoc})
        if (auto taken = TakenObjectID(restore, *doc, seen)) return *taken;
    return restore;
}

void PutBack(Form1& form, const UndoSnapshot& snapshot, const Restore& restore) {
    TreeView& tree = Project().Tree();
    const TreeNodeRef oldTracks(restore.oldTracks);
    if (restore.oldComment) tree.Remove(restore.oldComment);
    if (restore.oldMenu) tree.Remove(restore.oldMenu);
    if (TreeNode* tracks = oldTracks.Get()) tree.Remove(tracks);
    // The checks above leave the loader nothing to refuse.
    LoadXmlStringToTree(snapshot.MenuTracksXml, tree, restore.media, tvwChild);
    if (restore.before) LoadXmlStringToTree(snapshot.MenuXml, tree, restore.before, tvwPrevious);
    else
        LoadXmlStringToTree(snapshot.MenuXml, tree, restore.parent, tvwChild);
    TreeNode* menu = ElementOfID(snapshot.MenuObjectID);
    if (menu) PutBackInnerComments(tree, menu, snapshot.InnerComments);
    if (menu && snapshot.MenuComment) {
        TreeNode* comment = tree.Add(menu, tvwPrevious, TreeKey('c', ++tree.Counters().comments),
                                     snapshot.MenuComment->Text, QStringLiteral("comment"));
        comment->SetTag(snapshot.MenuComment->Tag);
    }
    if (!snapshot.StartingMenuID.isEmpty())
        Project().UpdatePropertyInNode(restore.parent, QStringLiteral("startingMenuID"), snapshot.StartingMenuID, true);
    TreeNode* canvasMenu = snapshot.CanvasMenuID.isEmpty() ? nullptr : ElementOfID(snapshot.CanvasMenuID);
    if (canvasMenu) ParceMenu(form, canvasMenu);
    TreeNode* selected = ElementOfID(snapshot.SelectedObjectID);
    if (selected) {
        tree.SetSelectedItem(selected);
        selected->SetExpanded(true);
    }
    LoadMediaTracsFromMenuTracs();
    // No menu was on the canvas: the one laid out since is gone, so the panes
    // show the selected element again.
    if (!canvasMenu) {
        Canvas().CurrentMenuID = 0;
        if (selected) form.TreeView1_NodeClick(selected);
    }
}

// Puts the snapshot back whole, or shows why not and changes nothing.
void Undo(Form1& form, const UndoSnapshot& snapshot) {
    pugi::xml_document menuDoc, tracksDoc;
    if (LoadXmlText(menuDoc, snapshot.MenuXml) || LoadXmlText(tracksDoc, snapshot.MenuTracksXml)) {
        ShowUndoMessage(form, 53);
        return;
    }
    const auto plan = PlanRestore(snapshot, menuDoc, tracksDoc);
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

// Pushes a snapshot of element (the canvas menu or a LanguageMenus) and the
// MenuTracks; false when it cannot.
bool PushSnapshot(Form1& form, TreeNode* element) {
    TreeNode* tracks = LastChildElement(MediaNode(), QStringLiteral("menutracks"));
    TreeNode* selected = Project().Tree().SelectedItem();
    if (!element || !tracks || !selected) return false;

    UndoState& stack = TheStack();
    if (stack.UndoTop == UndoState::Slots - 1) {
        for (int slot = 0; slot < UndoState::Slots - 1; ++slot) stack.Snapshots[slot] = stack.Snapshots[slot + 1];
    } else {
        ++stack.UndoTop;
    }
    UndoSnapshot& snapshot = stack.Snapshots[stack.UndoTop];
    snapshot.MenuXml = TreeToXmlString(element);
    snapshot.InnerComments = InnerComments(element);
    snapshot.MenuComment.reset();
    if (const TreeNode* comment = CommentLeafBefore(element))
        snapshot.MenuComment = UndoComment{comment->Text(), comment->Tag()};
    snapshot.StartingMenuID = Project().GetPropertyInNode(element->Parent(), QStringLiteral("startingMenuID"));
    snapshot.MenuTracksXml = TreeToXmlString(tracks);
    snapshot.MenuNextSibling = TreeNodeRef(element->Next());
    const TreeNode* next = NextElement(element);
    snapshot.NextElementID = next ? next->Key().mid(1) : QString();
    snapshot.MenuObjectID = element->Key().mid(1);
    const int32_t canvasMenuID = Canvas().CurrentMenuID;
    snapshot.CanvasMenuID =
        canvasMenuID > 0 && ElementOfID(QString::number(canvasMenuID)) ? QString::number(canvasMenuID) : QString();
    // The selected element; a selected leaf stands for its element.
    if (const TreeNode* selectedElement = selected->Children() > 0 ? selected : selected->Parent())
        snapshot.SelectedObjectID = selectedElement->Key().mid(1);
    else
        MsgBox(GetMsg(QStringLiteral("Form1"), 54, QStringLiteral("Error in undo")), vbOKOnly, AppTitle(), &form);
    snapshot.MenuParent = TreeNodeRef(element->Parent());
    snapshot.MenuParentID = element->Parent() ? element->Parent()->Key().mid(1) : QString();
    form.Item(QStringLiteral("mnuUndo"))->setEnabled(true);
    return true;
}

}  // namespace

void UndoAdd(Form1& form) {
    const int32_t menuID = Canvas().CurrentMenuID;
    if (menuID <= 0) return;
    PushSnapshot(form, ElementOfID(QString::number(menuID)));
}

void UndoAddUnlessSuppressed(Form1& form) {
    if (!TheStack().SuppressUndo) UndoAdd(form);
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

SuppressUndoGuard::SuppressUndoGuard() : previous_(std::exchange(TheStack().SuppressUndo, true)) {}

SuppressUndoGuard::~SuppressUndoGuard() { TheStack().SuppressUndo = previous_; }

UndoBatch::UndoBatch(Form1& form) {
    UndoAddUnlessSuppressed(form);
    suppress_.emplace();
}

UndoBatch::UndoBatch(Form1& form, TreeNode* languageMenus) {
    if (!TheStack().SuppressUndo) PushSnapshot(form, languageMenus);
    suppress_.emplace();
}

MenusUndoStep::MenusUndoStep(Form1& form, TreeNode* languageMenus) : form_(form) {
    if (TheStack().SuppressUndo) return;
    before_ = TheStack();
    nodes_ = Project().Tree().Count();
    snapshotTaken_ = PushSnapshot(form, languageMenus);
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
        TheStack() = *before_;
        form_.Item(QStringLiteral("mnuUndo"))->setEnabled(before_->UndoTop >= 0);
    } else if (!snapshotTaken_ || outside) {
        EmptyUndoStack(form_);
    }
}
