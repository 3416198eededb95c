// The node dispatcher: what the main window shows for the node of the project
// tree that is clicked or handed to it, the history of those nodes, and the
// tree's other events.

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/LabelExBorder.h"
#include "mainwindow/Form1.h"

#include "canvas/CanvasState.h"
#include "canvas/MenuCanvas.h"
#include "mainwindow/Splitter.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/Module1.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool IsKind(const TreeNode* node, const char* kind) { return node && TextEquals(node->Text(), QLatin1String(kind)); }

// The node itself or its nearest ancestor that is a DivXMediaMenu.
TreeNode* MenuOfNode(TreeNode* node) {
    while (node && !IsKind(node, "divxmediamenu")) node = node->Parent();
    return node;
}

// The ButtonMenu among the node and its three nearest ancestors.
TreeNode* ButtonOfNode(TreeNode* node) {
    for (int level = 0; level < 4 && node; ++level, node = node->Parent())
        if (IsKind(node, "buttonmenu")) return node;
    return nullptr;
}

// The node itself or its nearest ancestor with children: the element it belongs to.
TreeNode* ElementOfNode(TreeNode* node) {
    while (node && node->Children() == 0) node = node->Parent();
    return node;
}

// A menu command run from code, whether or not it is enabled.
void RunClick(QAction* item) { emit item->triggered(false); }

// Hands the tree's key presses, its double clicks (on an item or not) and its
// pointer moves over the items to the window.
class TreeEventFilter : public QObject {
public:
    TreeEventFilter(Form1& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            form_.TreeView1_KeyDown(static_cast<int16_t>(VirtualKeyCode(*key)),
                                    static_cast<int16_t>(ShiftState(key->modifiers())));
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            form_.TreeView1_DblClick();
        } else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = mouse->position();
            form_.TreeView1_MouseMove(ButtonNumber(mouse->buttons()), ShiftState(mouse->modifiers()),
                                      static_cast<float>(at.x()), static_cast<float>(at.y()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Form1& form_;
};

}  // namespace

void Form1::ConnectTreeEvents() {
    connect(TreeView1, &TreeViewWidget::NodeClick, this, &Form1::TreeView1_NodeClick);
    connect(TreeView1, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { TreeView1_Collapse(TreeView1->NodeAt(index)); });
    auto* filter = new TreeEventFilter(*this, TreeView1);
    TreeView1->installEventFilter(filter);
    TreeView1->viewport()->installEventFilter(filter);
    TreeView1->viewport()->setMouseTracking(true);
    connect(Item("mnuPreviusNode"), &QAction::triggered, this, &Form1::mnuPreviusNode_Click);
    connect(Item("mnuNextNode"), &QAction::triggered, this, &Form1::mnuNextNode_Click);
    connect(Properties1, &Properties::ValueChanged, this, &Form1::Properties1_ValueChanged);
}

void Form1::TreeView1_NodeClick(TreeNode* Node) {
    if (!Node) return;
    if (!history_.NavigatingHistory) history_.Record(Node);
    EnableHistoryItems();

    TreeNode* menu = MenuOfNode(Node);
    const bool menuFlag = menu != nullptr;
    if (menuFlag) ShowMenuOfNode(menu, Node);
    PicCon->setVisible(menuFlag);
    frmProp.Unmade()->setVisible(menuFlag);
    frmPropMenu.Unmade()->setVisible(menuFlag);
    if (TreeView1->isVisible() && TreeView1->isEnabled()) TreeView1->setFocus();
    else if (tv2()->isVisible() && tv2()->isEnabled())
        tv2()->setFocus();

    lblDiax2->setVisible(menuFlag);
    Item("mnuAddButton")->setEnabled(menuFlag);
    Item("mnuRemoveButton")->setEnabled(menuFlag && Canvas().SelectedButtonIndex != 0);
    Item("mnuRemoveMenu")->setEnabled(menuFlag);
    for (const char* name : {"mnuRemoveLang", "mnuRefreshTitle", "mnuRemoveTitle"}) Item(name)->setEnabled(!menuFlag);
    Item("mnuViewRullers")->setEnabled(menuFlag);

    if (menuFlag) {
        if (Canvas().SelectedButtonIndex != 0 && Canvas().CurrentShapeName == QLatin1String("*Text")) {
            frmPropText->raise();
            frmPropText->setAttribute(Qt::WA_ShowWithoutActivating);
            frmPropText->show();
        }
        Item("mnuPasteButtons2")->setEnabled(ControlTag(*Item("mnuPasteButtons2")) == QLatin1String("1"));
    } else {
        Item("mnuPasteButtons2")->setEnabled(false);
        frmPropText.Unmade()->hide();
    }
    for (const char* name : {"mnuCopyButtons2", "mnuCopySize2", "mnuPasteSize2"}) Item(name)->setEnabled(false);
    Item("mnuShowButtonProp")->setEnabled(menuFlag);
    Item("mnuShowMenuProp")->setEnabled(menuFlag);

    if (menuFlag) {
        // The name comes from the clicked node's own leaves: empty below the menu element.
        Status1->Panel("menu")->SetText("Menu " + Project().GetPropertyInNode(Node, QStringLiteral("menuname")) + " (" +
                                        QString::number(Canvas().CurrentMenuID) + ")");
        Item("mnuExportToTemplate")->setEnabled(true);
        Item("mnuInsertTemplate")->setEnabled(true);
    } else {
        ShowElementOfNode(Node);
    }

    PicCon2->setVisible(!menuFlag);
    SetControlTag(*PicCon, menuFlag ? QStringLiteral("-1") : QString());
    SetControlTag(*PicCon2, menuFlag ? QString() : QStringLiteral("-1"));
}

void Form1::EnableHistoryItems() {
    Item("mnuPreviusNode")->setEnabled(history_.CanGoBack());
    Item("mnuNextNode")->setEnabled(history_.CanGoForward());
}

// Lays the menu out unless it is on the canvas already, and selects the canvas
// button that the node belongs to.
void Form1::ShowMenuOfNode(TreeNode* menu, TreeNode* node) {
    if (Val(menu->Key().mid(1)) != Canvas().CurrentMenuID) ParceMenu(*this, menu);
    const TreeNode* button = ButtonOfNode(node);
    if (!button) return;
    const double id = Val(Project().GetPropertyInNode(button, QStringLiteral("objectid")));
    for (QWidget* control : CanvasButtons(*this))
        if (Val(ControlTag(*control)) == id)
            Label1_Click(*this, static_cast<int16_t>(control->property("Index").toInt()));
}

// The property pane for the element of the node, loaded only when another element was shown.
void Form1::ShowElementOfNode(TreeNode* node) {
    TreeNode* element = ElementOfNode(node);
    if (element) {
        const TreeNode* shown = PropPaneNode.Get();
        if (!shown || shown->Index() != element->Index()) {
            Properties1->Clear();
            PropPaneNode = TreeNodeRef(element);
            LoadPropInPic2(element);
        } else {
            Status1->Panel("menu")->SetText(element->Text());
        }
    }
    Item("mnuRemoveLang")->setEnabled(IsKind(element, "languagemenus"));
    Item("mnuRefreshTitle")->setEnabled(IsKind(element, "title"));
    Item("mnuRemoveTitle")->setEnabled(IsKind(element, "title"));
    Item("mnuExportToTemplate")->setEnabled(false);
    Item("mnuInsertTemplate")->setEnabled(IsKind(element, "languagemenus"));
}

void Form1::mnuPreviusNode_Click() { ShowHistoryEntry(history_.Back()); }

void Form1::mnuNextNode_Click() { ShowHistoryEntry(history_.Forward()); }

// The entry becomes the tree's selected node and is shown without being recorded again.
void Form1::ShowHistoryEntry(TreeNode* node) {
    if (!node) return;
    node->SetSelected(true);
    history_.NavigatingHistory = true;
    TreeView1_NodeClick(Project().Tree().SelectedItem());
    history_.NavigatingHistory = false;
}

void Form1::ResetNodeHistory() {
    history_.Clear();
    PropPaneNode = TreeNodeRef();
    EnableHistoryItems();
}

// Collapsing a branch that hides the node shown makes the collapsed node the one shown.
void Form1::TreeView1_Collapse(TreeNode* Node) {
    if (!Node || history_.Count() == 0) return;
    const TreeNode* shown = history_.Entry(history_.Pos());
    if (shown && shown->Children() == 0) shown = shown->Parent();
    for (; shown; shown = shown->Parent()) {
        if (shown->Key() == Node->Key()) {
            TreeView1_NodeClick(Node);
            return;
        }
    }
}

// A leaf whose value starts with a number leads to the element with that objectID.
void Form1::TreeView1_DblClick() {
    const TreeNode* selected = Project().Tree().SelectedItem();
    if (!selected) return;
    const QString& text = selected->Text();
    const qsizetype at = text.indexOf('=');
    if (at < 0) return;
    TreeNode* target = GetNodeByKey("k" + NumberText(Val(text.mid(at + 1).trimmed())));
    if (!target) return;
    target->SetExpanded(true);
    target->SetSelected(true);
    TreeView1_NodeClick(target);
    if (!IsKind(target, "translationlookup")) return;
    if (TreeNode* translation = GetNodeByKey("k" + Project().Get1NodeInNode(target, QStringLiteral("translation")))) {
        translation->SetExpanded(true);
        TreeView1->scrollTo(TreeView1->IndexOf(translation));
    }
}

void Form1::TreeView1_KeyDown(int16_t KeyCode, int16_t) {
    if (KeyCode != vbKeyDelete) return;
    if (IsKind(Project().GetParentNode(), "title")) RunClick(Item("mnuRemoveTitle"));
}

// Outside development mode a node's editor data is never shown: the tooltip is only cleared.
void Form1::TreeView1_MouseMove(int Button, int, float X, float Y) {
    if (Button != 0) return;
    const TreeNode* node = TreeView1->NodeAt(TreeView1->indexAt(QPoint(static_cast<int>(X), static_cast<int>(Y))));
    if (node && !node->Tag().isEmpty()) {
        if (InIDE()) TreeView1->setToolTip(node->Tag());
        return;
    }
    TreeView1->setToolTip(QString());
}
