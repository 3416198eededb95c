#include "properties/frmProp.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "menus/ActionListLauncher.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/Properties.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The colour of the navigation line waiting for a click on a button in link mode.
constexpr int32_t kWaiting = 16711680;

// A canvas coordinate from a typed number: whole pixels, within what a page can hold.
int CanvasPixels(double value) { return static_cast<int>(RoundHalfEven(std::clamp(value, -32768.0, 32767.0))); }

}  // namespace

frmProp::frmProp(QWidget* parent, MakingControls making)
    : ToolWindowFrame(parent, "Label1", QStringLiteral("Button properties")) {
    setObjectName("frmProp");
    Label1 = TitleLabel();
    SetActionFramePlace(2, 49);
    MoveWindow(0, 0, 169, 293);
    Form_Load();

    connect(Properties1, &Properties::ValueChanged, this, &frmProp::Properties1_ValueChanged);
    connect(Properties1, &Properties::ClickAtLabel, this, &frmProp::Properties1_ClickAtLabel);
    connect(Properties1, &Properties::DblClickAtLabel, this, &frmProp::Properties1_DblClickAtLabel);
    if (making == MakingControls::AtOnce) MakeControls();
}

void frmProp::Make() {
    Frame1 = Placed(new QGroupBox(QStringLiteral("Button action"), Picture4), "Frame1", 2, 0, 100, 49);
    lstButtonActions = Placed(new QListWidget(Frame1), "lstButtonActions", 68, 20, 20, 17);
    Picture2 = Placed(new QWidget(Frame1), "Picture2", 10, 14, 59, 29);
    cmdAddButtonAction = Placed(new QPushButton(QStringLiteral("+"), Picture2), "cmdAddButtonAction", 0, 4, 25, 21);
    cmdRemoveButtonAction =
        Placed(new QPushButton(QStringLiteral("-"), Picture2), "cmdRemoveButtonAction", 28, 4, 25, 21);
    cmdAddButtonAction->setToolTip(QStringLiteral("Add new or edit current action"));
    cmdRemoveButtonAction->setToolTip(QStringLiteral("Delete current action"));
    SetActionFrame(Frame1, {lstButtonActions});
    // A DisableActions call that came before these widgets existed could only set the flag, so the
    // method is called again here.
    if (actionsDisabled_) DisableActions();

    connect(cmdAddButtonAction, &QPushButton::clicked, this, [this] {
        if (Form1* form = MainWindowOf(*this)) cmdAddButtonAction_Click(*form);
    });
    connect(cmdRemoveButtonAction, &QPushButton::clicked, this, [this] {
        if (Form1* form = MainWindowOf(*this)) cmdRemoveButtonAction_Click(*form);
    });
}

void frmProp::DisableActions() {
    // Set before the early return: while the widgets do not exist, this flag is the only trace of
    // the call, and Make reads it.
    actionsDisabled_ = true;
    if (!ControlsMade()) return;
    lstButtonActions->clear();
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmdAddButtonAction, cmdRemoveButtonAction, lstButtonActions})
        control->setEnabled(false);
}

void frmProp::Form_Load() {
    LoadTextForDesign(*this);
    SetUpFrame();
    Properties1->AddLinesWhenNeeded([this] { AddLines(); });
}

// The order of the AddLine calls gives each line its number: overlayID is 1, selectAction 2, the
// directions 3 to 6, the rectangle 7 to 10. A line inserted or moved here shifts the later ones
// away from the class constants and from the names in WriteButtonAttribute.
void frmProp::AddLines() {
    Properties1->AddLine(QStringLiteral("overlayID"), QString());
    Properties1->SetItemEnabled(1, false);
    Properties1->AddLine(QStringLiteral("selectAction"), QString(), 1);
    Properties1->SetLabelForeColor(SelectLine, 255);
    int line = FirstNavigationLine;
    for (const char* direction : {"up", "down", "left", "right"}) {
        Properties1->AddLine(QLatin1String(direction) + QStringLiteral("Action"), QString(), 1);
        Properties1->SetLabelToolTip(line++, QStringLiteral("Click to select the button to get focus when ") +
                                                 QLatin1String(direction) + QStringLiteral(" key pressed"));
    }
    for (const char* name : {"left", "top", "width", "height"}) Properties1->AddLine(QLatin1String(name), QString());
}

// Goes from the selected index to the canvas label and from the label's tag to the tree key, so
// that tag 12 finds node "k12". The result is null when there is no label or no node with that
// key, and callers have to test it.
TreeNode* frmProp::SelectedButtonNode(const Form1& form) const {
    const LabelExBorder* label = CanvasLabel(form, Canvas().SelectedButtonIndex);
    return label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
}

void frmProp::Properties1_ValueChanged(int32_t AtLine, QString&, bool&) {
    Form1* form = MainWindowOf(*this);
    if (!form) return;
    const QString value = Properties1->Caption(AtLine, 2);
    if (AtLine >= SelectLine && AtLine <= LastNavigationLine) WriteButtonAttribute(*form, AtLine, value);
    else if (AtLine >= LeftLine && AtLine <= HeightLine)
        PlaceButton(*form, AtLine, value);
}

// Every write marks the project changed, so that closing asks to save it.
void frmProp::WriteButtonAttribute(Form1& form, int32_t AtLine, const QString& value) {
    static const char* const names[] = {"selectAction", "upAction", "downAction", "leftAction", "rightAction"};
    if (AtLine == SelectLine) ShowAction(value);
    TreeNode* button = SelectedButtonNode(form);
    if (button && Project().UpdatePropertyInNode(button, QLatin1String(names[AtLine - SelectLine]), value, true))
        Shared().FileChanged = true;
}

// The Action element named by the selectAction value, expanded and selected in
// the tree (without its click handler), and the names of its elements, each
// followed by a blank, as the tip of line 2's list.
void frmProp::ShowAction(const QString& objectID) {
    TreeNode* action = GetNodeByKey("k" + objectID);
    if (!action) return;
    action->SetExpanded(true);
    action->SetSelected(true);
    // Only children that have children themselves are listed; a leaf is passed over.
    QString names;
    for (const TreeNode* child = action->Child(); child; child = child->Next())
        if (child->Children() > 0) names += child->Text() + ' ';
    Properties1->SetTextToolTip(SelectLine, names);
}

// The canvas writes the new rectangle into the tree, takes an undo snapshot and
// refills this window; the line keeps what the user typed (the refill would
// otherwise put the number read from it in its place at every key), and the
// selection frame follows the button.
void frmProp::PlaceButton(Form1& form, int32_t AtLine, const QString& value) {
    const int32_t index = Canvas().SelectedButtonIndex;
    LabelExBorder* button = index > 0 ? CanvasLabel(form, index) : nullptr;
    if (!button) return;
    // Val takes the number the text begins with: "12a" gives 12, an empty box or a lone "-" gives
    // 0. Typing "-5" as the left edge thus places the button at 0 first and at -5 next.
    const double number = Val(value);
    const bool isMove = AtLine == LeftLine || AtLine == TopLine;
    // Left and top may be negative. The test comes before the rounding, so a width of -0.4 is
    // refused as well.
    if (!isMove && number < 0) return;
    QRect place = button->geometry();
    const int pixels = CanvasPixels(number);
    // Moving keeps the size, sizing keeps the left top corner. With left 10 and width 50, a left
    // of 30 covers 30 to 79, while a width of 30 covers 10 to 39.
    if (AtLine == LeftLine) place.moveLeft(pixels);
    else if (AtLine == TopLine)
        place.moveTop(pixels);
    else if (AtLine == WidthLine)
        place.setWidth(pixels);
    else
        place.setHeight(pixels);
    QLineEdit& box = *Properties1->Text1(AtLine);
    // Saved before the canvas handling runs, since the refill it causes can replace the text and
    // lose the cursor's place.
    const int cursor = box.cursorPosition();
    button->setGeometry(place);
    ResizeBorder& frame = *form.ResizeBorder1;
    if (frame.ToControl() == button) frame.SetToControl(button);
    ResizeBorder1_AfterAction(form, isMove);
    // Only a resize places the shape again, and it does so for the control inside the frame, found
    // by its own Index property.
    if (!isMove)
        if (const QWidget* framed = frame.ToControl())
            PlaceShapeFromTag(form, framed->property("Index").toInt(), false);
    // Without this a lone "-" would turn into 0, and the digit typed after it could not make a
    // negative number.
    if (Properties1->Caption(AtLine, 2) != value) Properties1->SetCaption(AtLine, 2, value);
    box.setCursorPosition(cursor);
    box.setFocus();
}

void frmProp::Properties1_ClickAtLabel(int32_t AtLine) {
    const QString name = Properties1->Caption(AtLine, 1);
    if (!name.endsWith(QLatin1String("Action")) || name == QLatin1String("selectAction")) return;
    // The label's colour is itself the record of which direction waits, so it has to change
    // together with PickButtonMode.
    if (Properties1->LabelForeColor(AtLine) == kWaiting) {
        Properties1->SetLabelForeColor(AtLine, 0);
        Canvas().PickButtonMode = false;
        return;
    }
    // All four are reset first, so one direction waits at a time: clicking downAction while
    // upAction waits hands the waiting over to down.
    for (int line = FirstNavigationLine; line <= LastNavigationLine; ++line) Properties1->SetLabelForeColor(line, 0);
    Properties1->SetLabelForeColor(AtLine, kWaiting);
    Canvas().PickButtonMode = true;
}

void frmProp::Properties1_DblClickAtLabel(int32_t AtLine) {
    if (AtLine != SelectLine || Properties1->Caption(SelectLine, 1) != QLatin1String("selectAction")) return;
    if (TreeNode* action = GetNodeByKey("k" + Properties1->Caption(SelectLine, 2))) {
        action->SetExpanded(true);
        action->SetSelected(true);
    }
    if (Form1* form = MainWindowOf(*this)) form->TreeView1->setFocus();
}

void frmProp::cmdAddButtonAction_Click(Form1& form) {
    if (Canvas().SelectedButtonIndex != 0) ShowActionListEditor(form, *lstButtonActions, true, QString());
}

// The Action is the one the list showed when "-" was pressed: selecting the
// button again refills the list from the tree. A selectAction naming an Action
// that is gone is emptied all the same.
void frmProp::cmdRemoveButtonAction_Click(Form1& form) {
    if (lstButtonActions->count() == 0) return;
    // Read before Label1_Click, which refills the list this text comes from.
    const QString actionID = lstButtonActions->item(0)->text();
    const int32_t index = Canvas().SelectedButtonIndex;
    TreeNode* button = SelectedButtonNode(form);
    if (!button) return;
    ProjectTree& project = Project();
    project.UpdatePropertyInNode(button, QStringLiteral("selectAction"), QString(), false);
    Label1_Click(form, static_cast<int16_t>(index));
    // Looked up only after the button was selected again, so no node pointer from before that is
    // used. If the Action is missing, the remaining steps still run.
    if (TreeNode* action = GetNodeByKey("k" + actionID)) project.Tree().Remove(action);
    lstButtonActions->clear();
    AddPropertiesButton(form, index, true);
    Shared().FileChanged = true;
}
