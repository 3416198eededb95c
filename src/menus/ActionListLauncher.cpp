/*
 * Runs one editing round for an action list, from finding its owner to storing the result.
 * FindOwner ties the selected button or current menu to its tree element and property line, and
 * AddRows fills the editor from the listed Action. After a modal run that ends with
 * Shared().DialogOK set, WriteRows stores the rows. The owner's subtree is compared before and
 * after to decide whether the project counts as changed.
 */
#include "menus/ActionListLauncher.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "menus/ActionNodes.h"
#include "menus/Form2.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <optional>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace {

// Whose action list is edited, and where the window shows its reference.
struct Owner {
    // Get() can give null, so the result is tested at each use after the modal run.
    TreeNodeRef node;
    QString objectID;
    QString attribute;
    Properties* lines = nullptr;
    // The row in the property window that shows the reference: 2 for a button, 4 for the enter
    // list and 5 for the exit list of a menu.
    int line = 0;
};

std::optional<Owner> FindOwner(Form1& form, const QListWidget& list, bool IsButton) {
    if (IsButton) {
        const LabelExBorder* label = CanvasLabel(form, Canvas().SelectedButtonIndex);
        // Elements are found by the letter k followed by their objectID, so a label tagged 12
        // leads to the key "k12". Without a selected label or a matching element there is no
        // owner.
        const QString id = label ? ControlTag(*label) : QString();
        TreeNode* button = label ? GetNodeByKey("k" + id) : nullptr;
        if (!button) return std::nullopt;
        return Owner{TreeNodeRef(button), id, QStringLiteral("selectAction"), form.frmProp->Properties1, 2};
    }
    const QString id = QString::number(Canvas().CurrentMenuID);
    TreeNode* menu = GetNodeByKey("k" + id);
    if (!menu) return std::nullopt;
    const bool enter = list.objectName() == QLatin1String("lstEnter");
    return Owner{TreeNodeRef(menu), id, enter ? QStringLiteral("enterAction") : QStringLiteral("exitAction"),
                 form.frmPropMenu->Properties1, enter ? 4 : 5};
}

// One row per child action whose name is one of the action kinds.
void AddRows(ListView& rows, const TreeNode* action) {
    const ProjectTree& project = Project();
    for (const QString& id : project.GetAllNodesInNodeAll(action)) {
        const TreeNode* child = GetNodeByKey("k" + id);
        const ActionKind* kind = child ? ActionKindOf(child->Text()) : nullptr;
        if (!kind) continue;
        QTreeWidgetItem* row = rows.AddItem(QString::fromLatin1(kind->name));
        row->setText(1, project.GetPropertyInNode(child, QLatin1String(kind->id1)));
        // Kinds with a single value, such as MenuTransitionAction with its menuID, leave the third
        // column empty.
        row->setText(2, kind->id2 ? project.GetPropertyInNode(child, QLatin1String(kind->id2)) : QString());
    }
}

// The texts of a subtree with their depths, to tell whether it changed.
void CollectTexts(const TreeNode* node, int depth, QStringList& texts) {
    // The depth makes a change of nesting visible. A with children B and C gives "0 A", "1 B", "1
    // C", but with C inside B the last text is "2 C".
    texts << QString::number(depth) + ' ' + node->Text();
    for (const TreeNode* child = node->Child(); child; child = child->Next()) CollectTexts(child, depth + 1, texts);
}

QStringList SubtreeTexts(const TreeNode* node) {
    QStringList texts;
    // A node that is gone gives an empty list, which differs from the texts taken while it
    // existed.
    if (node) CollectTexts(node, 0, texts);
    return texts;
}

// The property window's "-" for the list.
void RemoveActionList(Form1& form, const QListWidget& list, bool IsButton) {
    if (IsButton) form.frmProp->cmdRemoveButtonAction_Click(form);
    else if (list.objectName() == QLatin1String("lstEnter"))
        form.frmPropMenu->cmdRemoveMenuAction_Click();
    else
        form.frmPropMenu->Command2_Click();
}

// The editor's rows into the tree, the list and the property line.
void WriteRows(Form1& form, QListWidget& list, bool IsButton, const Owner& owner, const ListView& rows) {
    if (rows.ItemCount() == 0) {
        RemoveActionList(form, list, IsButton);
    } else if (list.count() == 0) {
        // The empty id asks for a new Action element. The returned objectID must then reach the
        // list, the property line and the owner's attribute alike, or they would name different
        // actions.
        const QString id = UpdateOrAddActionNode(form, QString(), IsButton);
        list.addItem(id);
        owner.lines->AddItemsInCombo(owner.line, id);
        owner.lines->SetCaption(owner.line, 2, id);
        if (TreeNode* node = owner.node.Get()) Project().UpdatePropertyInNode(node, owner.attribute, id, true);
    } else {
        // The Action keeps its objectID when its rows are rewritten, so the references to it need
        // no update.
        UpdateOrAddActionNode(form, list.item(0)->text(), IsButton);
    }
}

}  // namespace

void ShowActionListEditor(Form1& form, QListWidget& list, bool IsButton, const QString& captionWord) {
    const std::optional<Owner> owner = FindOwner(form, list, IsButton);
    if (!owner) return;
    const TreeNode* action = list.count() > 0 ? GetNodeByKey("k" + list.item(0)->text()) : nullptr;
    if (list.count() > 0 && !action) return;

    // A QPointer turns null if the window is deleted while it runs modally, which is tested after
    // ShowModal.
    QPointer<Form2> editor = &LoadedForm2(form);
    if (list.count() == 1) {
        list.setCurrentRow(0);
        editor->setWindowTitle(IsButton ? QStringLiteral("Edit Action list for button ") + owner->objectID
                                        : QStringLiteral("Edit ") + captionWord +
                                              QStringLiteral(" Action list for menu ") + owner->objectID);
    }
    form.LoadTitlesInForm();
    ListView& rows = *editor->lstActions;
    if (list.count() == 1) AddRows(rows, action);
    // Item counts rows from 1. The first row is made current and its click handler called by hand,
    // so the editor opens with that row's values.
    if (QTreeWidgetItem* first = rows.Item(1)) {
        rows.setCurrentItem(first);
        editor->lstActions_ItemClick(first);
    }
    editor->ActionFor = IsButton ? 1 : 0;
    // Cleared first, so that an answer left by an earlier dialog cannot pass for Ok.
    Shared().DialogOK = false;
    CenterForm(*editor, form);
    ShowModal(*editor, &form);
    if (!editor || editor->Unloaded()) return;  // Cancel, Esc or the close box unloaded it
    if (Shared().DialogOK) {
        const QStringList before = SubtreeTexts(owner->node.Get());
        try {
            WriteRows(form, list, IsButton, *owner, rows);
        } catch (const VbError& error) { MsgBox(error.Description(), vbExclamation, QString(), &form); }
        if (SubtreeTexts(owner->node.Get()) != before) Shared().FileChanged = true;
    }
    // Comes last because WriteRows and UpdateOrAddActionNode read the rows from the editor's own
    // list.
    UnloadForm2(form);
}
