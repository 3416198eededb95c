/*
 * Stores the rows of Form2's lstActions as child elements of an Action element in the project
 * tree. UpdateOrAddActionNode finds or creates that element, overwrites its existing children in
 * order, then removes the surplus or adds what is lacking. The kActionKinds table decides which
 * columns of a row become attribute leaves and under what names. Form2 must still hold the rows
 * during the call.
 */
#include "menus/ActionNodes.h"
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasState.h"
#include "menus/Form2.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"

#include <algorithm>
#include <QTreeWidgetItem>
#include <QWidget>
#include <vector>

namespace {

constexpr int vbErrNoControlArrayElement = 340;

// id1 names the value in column 1 of a row and id2 the one in column 2; a null id2 marks a kind
// with one value.
constexpr ActionKind kActionKinds[] = {
    {"SubtitleSelectAction", "titleID", "trackID"}, {"AudioSelectAction", "titleID", "trackID"},
    {"PlayAction", "titleID", "mediaObjectID"},     {"PlayFromCurrentOffsetAction", "titleID", "mediaObjectID"},
    {"MenuTransitionAction", "menuID", nullptr},    {"ButtonTransitionAction", "buttonMenuID", nullptr},
};

// The values of the row's kind, after the action's objectID leaf; kinds outside
// the table write none.
void WriteRowValues(TreeNode* action, const QTreeWidgetItem& row) {
    const ActionKind* kind = ActionKindOf(row.text(0));
    if (!kind) return;
    AddAttributeLeaf(action, QLatin1String(kind->id1), row.text(1));
    if (kind->id2) AddAttributeLeaf(action, QLatin1String(kind->id2), row.text(2));
}

const TreeNode* ObjectIdLeaf(const TreeNode* element) {
    for (const TreeNode* child = element->Child(); child; child = child->Next())
        if (TextStartsWith(child->Text(), QStringLiteral("objectid"))) return child;
    return nullptr;
}

// The child elements that carry an objectID, in tree order.
std::vector<TreeNode*> ExistingActions(const TreeNode* list) {
    std::vector<TreeNode*> actions;
    // Plain attribute leaves have no children and are passed over. The test for an objectID leaf
    // lets UpdateOrAddActionNode use the result of ObjectIdLeaf without a null check.
    for (TreeNode* child = list->Child(); child; child = child->Next())
        if (child->Children() > 0 && ObjectIdLeaf(child)) actions.push_back(child);
    return actions;
}

// The ButtonMenu of the button selected on the canvas.
TreeNode* SelectedButtonNode(const Form1& form) {
    const int32_t index = Canvas().SelectedButtonIndex;
    for (const QWidget* label : CanvasButtons(form))
        if (index > 0 && label->property("Index").toInt() == index)
            return Project().Tree().Item(TreeKey(QStringLiteral("k") + ControlTag(*label)));
    throw VbError(vbErrNoControlArrayElement, AppTitle(),
                  QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

TreeNode* CanvasMenuNode() {
    return Project().Tree().Item(TreeKey(QStringLiteral("k") + QString::number(Canvas().CurrentMenuID)));
}

}  // namespace

std::span<const ActionKind> ActionKinds() { return kActionKinds; }

const ActionKind* ActionKindOf(const QString& elementName) {
    for (const ActionKind& kind : kActionKinds)
        if (TextEquals(elementName, QLatin1String(kind.name))) return &kind;
    return nullptr;
}

QString UpdateOrAddActionNode(Form1& form, const QString& NodeID, bool IsButton) {
    ProjectTree& project = Project();
    TreeView& tree = project.Tree();
    const ListView& rows = *LoadedForm2(form).lstActions;
    QString result = NodeID;
    TreeNode* list = nullptr;
    if (NodeID.isEmpty()) {
        TreeNode* owner = IsButton ? SelectedButtonNode(form) : CanvasMenuNode();
        // Read before the element is added, as this is the number the new element takes.
        result = QString::number(project.NextObjectID);
        list = AddNewElementNode(owner, QStringLiteral("Action"), QStringLiteral("action"));
    } else {
        list = tree.Item(TreeKey(QStringLiteral("k") + NodeID));
    }

    const std::vector<TreeNode*> existing = ExistingActions(list);
    const int existingCount = static_cast<int>(existing.size());
    // With 3 existing actions and 2 rows, 2 are reused and 1 is removed. With 2 actions and 4
    // rows, 2 are reused and rows 3 and 4 are added.
    const int reused = std::min(existingCount, rows.ItemCount());
    for (int i = 0; i < reused; ++i) {
        TreeNode* action = existing[i];
        // Rows count from 1 and the vector from 0.
        const QTreeWidgetItem& row = *rows.Item(i + 1);
        // The objectID lives in one of the child leaves removed below, so it is saved first and
        // put back as the first leaf. The action thus keeps its identity even when its kind
        // changes.
        const QString objectID = LeafValue(ObjectIdLeaf(action)->Text());
        action->SetText(row.text(0));
        while (action->Child()) tree.Remove(action->Child());
        AddAttributeLeaf(action, QStringLiteral("objectID"), objectID, QStringLiteral("objectid"));
        WriteRowValues(action, row);
    }
    for (int i = reused; i < existingCount; ++i) tree.Remove(existing[i]);
    // Starts after the last reused row and does nothing when there are no more rows than existing
    // actions.
    for (int i = existingCount + 1; i <= rows.ItemCount(); ++i) {
        const QTreeWidgetItem& row = *rows.Item(i);
        WriteRowValues(AddNewElementNode(list, row.text(0), QStringLiteral("action")), row);
    }
    return result;
}
