/*
 * Edits the attributes of the menu now on the canvas and adds or removes its enter and exit
 * actions. Each edit finds the menu's node again through Canvas().CurrentMenuID instead of keeping
 * a pointer to it. A changed line goes through Properties1_ValueChanged to WriteAttribute, which
 * writes to the menu or, for the two frames, to its background video; a "-" button goes through
 * RemoveMenuAction. The constants and the name table rest on the line order made in AddLines.
 */
#include "properties/frmPropMenu.h"

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "menus/ActionListLauncher.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/Properties.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// These numbers follow the order of the AddLine calls in AddLines, counted from 1, and have to
// change with it.
constexpr int kEnterLine = 4;
constexpr int kExitLine = 5;
constexpr int kTypeLine = 6;
constexpr int kNameLine = 7;

// Menu 5 is looked up as "k5". The result is null when the tree has no such node, so callers test
// it before use.
TreeNode* CanvasMenuNode() { return GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID)); }

// Every write marks the project changed, so that closing asks to save it.
void WriteAttribute(TreeNode* node, const QString& name, const QString& value) {
    // A null node is accepted and writes nothing, which lets a caller pass in the result of a
    // lookup directly. The flag is set only when the update returns true.
    if (node && Project().UpdatePropertyInNode(node, name, value, true)) Shared().FileChanged = true;
}

// A name or type as the menu's comment shows it: trimmed.
QString Trimmed(TreeNode& menu, const QString& attribute) {
    return Project().GetPropertyInNode(&menu, attribute).trimmed();
}

}  // namespace

frmPropMenu::frmPropMenu(QWidget* parent, MakingControls making)
    : ToolWindowFrame(parent, "Label3", QStringLiteral("Menu properties")) {
    setObjectName("frmPropMenu");
    Label3 = TitleLabel();
    SetActionFramePlace(2, 57);
    MoveWindow(0, 0, 169, 281);
    Form_Load();

    connect(Properties1, &Properties::ValueChanged, this, &frmPropMenu::Properties1_ValueChanged);
    connect(Properties1, &Properties::DblClickAtLabel, this, &frmPropMenu::Properties1_DblClickAtLabel);
    if (making == MakingControls::AtOnce) MakeControls();
}

// Two rows share the frame: cmdAddMenuAction, cmdRemoveMenuAction and lstEnter belong to enter;
// Command1, Command2 and lstExit belong to exit. The left positions given here are only a start,
// as AfterTexts sets them from the label widths.
void frmPropMenu::Make() {
    Frame2 = Placed(new QGroupBox(QStringLiteral("Menu actions"), Picture4), "Frame2", 2, 0, 100, 57);
    lstEnter = Placed(new QListWidget(Frame2), "lstEnter", 80, 16, 20, 17);
    lstExit = Placed(new QListWidget(Frame2), "lstExit", 80, 32, 20, 17);
    Picture3 = Placed(new QWidget(Frame2), "Picture3", 2, 15, 75, 37);
    Label1 = Placed(new QLabel(QStringLiteral("enter"), Picture3), "Label1", 4, 1, 28, 13);
    Label2 = Placed(new QLabel(QStringLiteral("exit"), Picture3), "Label2", 4, 17, 21, 13);
    cmdAddMenuAction = Placed(new QPushButton(QStringLiteral("+"), Picture3), "cmdAddMenuAction", 32, 0, 21, 17);
    cmdRemoveMenuAction = Placed(new QPushButton(QStringLiteral("-"), Picture3), "cmdRemoveMenuAction", 52, 0, 21, 17);
    Command1 = Placed(new QPushButton(QStringLiteral("+"), Picture3), "Command1", 32, 16, 21, 17);
    Command2 = Placed(new QPushButton(QStringLiteral("-"), Picture3), "Command2", 52, 16, 21, 17);
    cmdAddMenuAction->setToolTip(QStringLiteral("Add new or edit enter action"));
    cmdRemoveMenuAction->setToolTip(QStringLiteral("Delete enter action"));
    Command1->setToolTip(QStringLiteral("Add new or edit exit action"));
    Command2->setToolTip(QStringLiteral("Delete exit action"));
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    // Applies the state last asked for, which a call made before these widgets existed could only
    // store.
    EnableActions(actionsEnabled_);

    connect(cmdRemoveMenuAction, &QPushButton::clicked, this, &frmPropMenu::cmdRemoveMenuAction_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPropMenu::Command2_Click);
    // The "+" handlers need the main window for the editor, so it is looked up at each click and a
    // press without one does nothing. The "-" handlers work on the tree alone and are connected
    // directly.
    connect(cmdAddMenuAction, &QPushButton::clicked, this, [this] {
        if (Form1* form = MainWindowOf(*this)) cmdAddMenuAction_Click(*form);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (Form1* form = MainWindowOf(*this)) Command1_Click(*form);
    });
}

void frmPropMenu::EnableActions(bool enable) {
    actionsEnabled_ = enable;
    if (!ControlsMade()) return;
    for (QWidget* control : std::initializer_list<QWidget*>{Command1, Command2, cmdAddMenuAction, cmdRemoveMenuAction,
                                                            lstEnter, lstExit, Label1, Label2})
        control->setEnabled(enable);
}

void frmPropMenu::Form_Load() {
    LoadTextForDesign(*this);
    SetUpFrame();
    Properties1->AddLinesWhenNeeded([this] { AddLines(); });
}

// The "+" and "-" of both rows start after the wider label in the labels' own
// font and language, and the lists after them, so that no label is covered.
void frmPropMenu::AfterTexts() {
    constexpr int kLabelLeft = 4, kGap = 2, kButtonStep = 20, kMargin = 2;
    const int labelWidth = std::max(Label1->sizeHint().width(), Label2->sizeHint().width());
    for (QLabel* label : {Label1, Label2}) label->setGeometry(kLabelLeft, label->y(), labelWidth, label->height());
    // With a wider label of 28 pixels, "+" goes to 4 + 28 + 2 = 34 and "-" to 54. Buttons 21 wide
    // at a step of 20 share one pixel column.
    const int add = kLabelLeft + labelWidth + kGap;
    for (QPushButton* button : {cmdAddMenuAction, Command1}) button->move(add, button->y());
    for (QPushButton* button : {cmdRemoveMenuAction, Command2}) button->move(add + kButtonStep, button->y());
    // QRect::right() is the last pixel inside, hence the + 1. A "-" at 54 and 21 wide ends at 74,
    // which makes Picture3 77 wide; with Picture3 at 2, the lists start at 2 + 77 + 1 + 2 = 82.
    Picture3->resize(Command2->geometry().right() + 1 + kMargin, Picture3->height());
    for (QListWidget* list : {lstEnter, lstExit})
        list->move(Picture3->x() + Picture3->width() + 1 + kMargin, list->y());
    // Handed over last, when the rows have their final places and widths.
    SetActionFrame(Frame2, {lstEnter, lstExit});
}

void frmPropMenu::AddLines() {
    const QString trackTip =
        QStringLiteral("Infos here are: \"ID|mediaSourceID(fileName)-type trackID\" and can't change");
    int line = 0;
    for (const char* name : {"backgroundVideoID", "backgroundAudioID"}) {
        Properties1->AddLine(QLatin1String(name), QString(), 1, QVariant(), -1, 230);
        Properties1->SetLabelToolTip(++line, trackTip);
    }
    for (const char* name : {"startingMenuItemID", "enterAction", "exitAction", "menuType"})
        Properties1->AddLine(QLatin1String(name), QString(), 1);
    Properties1->SetLabelForeColor(kExitLine, 255);
    Properties1->AddItemsInCombo(kTypeLine, QStringList{"audio", "chapter", "other", "subtitle", "title"});
    for (const char* name : {"menuName", "startFrame", "endFrame"})
        Properties1->AddLine(QLatin1String(name), QString());
}

void frmPropMenu::RenameMenuComment(TreeNode& menu, const QString& name, const QString& type) {
    // The comment is the sibling directly before the menu and is recognised by its image; a node
    // of another kind there is left untouched.
    TreeNode* comment = menu.Previous();
    if (!comment || comment->Image() != QLatin1String("comment")) return;
    // Name "Main" and type "title" give " -> Menu Main (title)"; without a name it is " -> Menu
    // (title)". Text and tag both get the same string.
    const QString text =
        QStringLiteral(" -> Menu") + (name.isEmpty() ? QString() : ' ' + name) + QStringLiteral(" (") + type + ')';
    comment->SetText(text);
    comment->SetTag(text);
}

// Lines 1 and 2 only show the menu's background tracks: nothing is written.
void frmPropMenu::Properties1_ValueChanged(int32_t AtLine, QString&, bool&) {
    static const char* const names[] = {"startingMenuItemID", "enterAction", "exitAction", "menuType",
                                        "menuName",           "startFrame",  "endFrame"};
    TreeNode* menu = CanvasMenuNode();
    if (!menu || AtLine < 3 || AtLine > 9) return;
    const QString value = Properties1->Caption(AtLine, 2);
    const QString name = QLatin1String(names[AtLine - 3]);
    // The part being changed comes from the line and the other part from the tree. The attribute
    // is written only further down, so at this point the tree still holds the old value of the
    // changed part.
    if (AtLine == kTypeLine) RenameMenuComment(*menu, Trimmed(*menu, QStringLiteral("menuname")), value);
    else if (AtLine == kNameLine)
        RenameMenuComment(*menu, value.trimmed(), Trimmed(*menu, QStringLiteral("menutype")));
    if (AtLine <= kNameLine) {
        WriteAttribute(menu, name, value);
        return;
    }
    // The frames are kept on the video's node, reached through the ID stored in the menu. If that
    // ID leads to no node, WriteAttribute gets null and nothing is written.
    WriteAttribute(GetNodeByKey("k" + Project().GetPropertyInNode(menu, QStringLiteral("backgroundvideoid"))), name,
                   value);
}

void frmPropMenu::Properties1_DblClickAtLabel(int32_t AtLine) {
    if (AtLine != 1 && AtLine != 2) return;
    // The line begins with the track's ID, and Val stops at the first character that is not part
    // of a number: "7|3(...)" gives 7 and so the key "k7".
    if (TreeNode* track = GetNodeByKey("k" + NumberText(Val(Properties1->Caption(AtLine, 2))))) {
        track->SetExpanded(true);
        track->SetSelected(true);
    }
    if (Form1* form = MainWindowOf(*this)) form->TreeView1->setFocus();
}

void frmPropMenu::cmdAddMenuAction_Click(Form1& form) {
    ShowActionListEditor(form, *lstEnter, false, QStringLiteral("Enter"));
}

void frmPropMenu::Command1_Click(Form1& form) { ShowActionListEditor(form, *lstExit, false, QStringLiteral("Exit")); }

// The list is emptied even when the Action it names is gone already.
void frmPropMenu::RemoveMenuAction(QListWidget& list, const QString& attribute, const QString& value, int line) {
    TreeNode* menu = CanvasMenuNode();
    if (list.count() == 0 || !menu) return;
    ProjectTree& project = Project();
    // The menu lets go of the Action before the Action's node is removed. The list is cleared only
    // after its first item has supplied the key for that lookup.
    project.UpdatePropertyInNode(menu, attribute, value, false);
    if (TreeNode* action = GetNodeByKey("k" + list.item(0)->text())) project.Tree().Remove(action);
    list.clear();
    Properties1->ClearItemsInCombo(line);
    // Set directly, since this path does not go through WriteAttribute; once the menu and a list
    // item are there, the project counts as changed.
    Shared().FileChanged = true;
}

void frmPropMenu::cmdRemoveMenuAction_Click() {
    RemoveMenuAction(*lstEnter, QStringLiteral("enterAction"), QStringLiteral("<none>"), kEnterLine);
}

void frmPropMenu::Command2_Click() { RemoveMenuAction(*lstExit, QStringLiteral("exitAction"), QString(), kExitLine); }
