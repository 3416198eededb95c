/*
 * Carries a canvas button's values from its tree element to the property window and back. A
 * label's Tag leads to the element in both directions: reading gathers the element's leaves and
 * actions into a ButtonValues and then fills the window's lines, while writing takes each line's
 * name and value from the window and updates the element. Separate functions empty the window and
 * refresh the lists of button IDs offered as choices. The line numbers declared by frmProp tie the
 * two directions together, so a line moved there moves for both.
 */
#include "properties/ButtonProperties.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// What frmProp shows of a button, read from its element.
struct ButtonValues {
    QString overlayID;
    QString selectAction;
    // The order must match the name table in ReadButton and the window's lines from
    // FirstNavigationLine on, since one index serves all three.
    QString navigation[4];  // up, down, left, right
    QStringList actionIDs;  // of its Action children, in tree order
    QString actionKinds;    // " " and the name of each of their action elements
};

// A child with children of its own counts as an action element and adds its name; a childless one
// is looked at only for the objectID. Children A and B, both with content, add " A B".
void ReadAction(const TreeNode* action, ButtonValues& values) {
    QString id;
    for (const TreeNode* child = action->Child(); child; child = child->Next()) {
        if (child->Children() > 0) values.actionKinds += ' ' + child->Text();
        else if (TextStartsWith(child->Text(), QStringLiteral("objectid")))
            id = LeafValue(child->Text());
    }
    // An action without an objectID offers no choice for selectAction, though its element names
    // are already in actionKinds.
    if (!id.isEmpty()) values.actionIDs << id;
}

ButtonValues ReadButton(const TreeNode* button) {
    static const char* const navigation[] = {"upaction", "downaction", "leftaction", "rightaction"};
    ButtonValues values;
    for (const TreeNode* child = button->Child(); child; child = child->Next()) {
        const QString& text = child->Text();
        // An element's text is compared whole, whereas an attribute leaf holds its value after the
        // name and so is matched by its beginning.
        if (TextEquals(text, QStringLiteral("action"))) {
            ReadAction(child, values);
        } else if (TextStartsWith(text, QStringLiteral("selectaction"))) {
            values.selectAction = LeafValue(child->Text());
        } else if (TextStartsWith(text, QStringLiteral("overlayid"))) {
            values.overlayID = LeafValue(child->Text());
        } else {
            for (int i = 0; i < 4; ++i)
                if (TextStartsWith(text, QLatin1String(navigation[i]))) {
                    values.navigation[i] = LeafValue(child->Text());
                    break;
                }
        }
    }
    return values;
}

}  // namespace

void AddPropertiesButton(Form1& form, int32_t Index, bool reloadActions) {
    frmProp& window = *form.frmProp;
    if (reloadActions) window.lstButtonActions->clear();
    const LabelExBorder* label = CanvasLabel(form, Index);
    // A Tag of 12 looks up the key "k12".
    const TreeNode* button = label ? GetNodeByKey("k" + NumberText(Val(ControlTag(*label)))) : nullptr;
    if (!button) return;
    const ButtonValues values = ReadButton(button);
    if (reloadActions) window.lstButtonActions->addItems(values.actionIDs);

    Properties& lines = *window.Properties1;
    lines.SetCaption(frmProp::OverlayLine, 2, values.overlayID);
    lines.ClearItemsInCombo(frmProp::SelectLine);
    lines.AddItemsInCombo(frmProp::SelectLine, values.actionIDs);
    lines.SetCaption(frmProp::SelectLine, 2, values.selectAction);
    for (int i = 0; i < 4; ++i) lines.SetCaption(frmProp::FirstNavigationLine + i, 2, values.navigation[i]);
    const QRect at = label->geometry();
    // Counting up from LeftLine needs the left, top, width and height lines to be consecutive and
    // in this order.
    int line = frmProp::LeftLine;
    for (const int pixels : {at.x(), at.y(), at.width(), at.height()})
        lines.SetCaption(line++, 2, QString::number(pixels));
    lines.SetTextToolTip(frmProp::SelectLine, values.actionKinds);

    for (QWidget* control : std::initializer_list<QWidget*>{window.Properties1, window.cmdAddButtonAction,
                                                            window.cmdRemoveButtonAction, window.lstButtonActions})
        control->setEnabled(true);
}

void ShowNoButtonProperties(Form1& form) {
    frmProp* window = form.frmProp.Unmade();
    if (!window || !window->ControlsMade()) return;  // no button shown yet
    for (int line = frmProp::OverlayLine; line <= frmProp::HeightLine; ++line)
        window->Properties1->SetCaption(line, 2, QString());
    window->Properties1->setEnabled(false);
    window->DisableActions();
}

void UpdateListsWithButtons(Form1& form) {
    const QStringList& ids = Canvas().MenuButtonIDs;
    Properties& buttonLines = *form.frmProp->Properties1;
    for (int line = frmProp::FirstNavigationLine; line <= frmProp::LastNavigationLine; ++line) {
        buttonLines.ClearItemsInCombo(line);
        buttonLines.AddItemsInCombo(line, ids);
    }
    Properties& menuLines = *form.frmPropMenu->Properties1;
    // Read before the choices are cleared, so that the value can be put back once the new ones are
    // in.
    const QString startingButton = menuLines.Caption(3, 2);
    menuLines.ClearItemsInCombo(3);
    menuLines.AddItemsInCombo(3, ids);
    menuLines.SetCaption(3, 2, startingButton);
}

// The target is whichever button is selected at the time of the call, so this must run while the
// window still shows that button's values.
void UpdateTreeFromProp(Form1& form) {
    const LabelExBorder* label = CanvasLabel(form, Canvas().SelectedButtonIndex);
    TreeNode* button = label ? GetNodeByKey("k" + NumberText(Val(ControlTag(*label)))) : nullptr;
    if (!button) return;
    ProjectTree& project = Project();
    const Properties& lines = *form.frmProp->Properties1;
    for (int line = frmProp::SelectLine; line <= frmProp::LastNavigationLine; ++line) {
        const QString name = lines.Caption(line, 1);
        const QString value = lines.Caption(line, 2);
        // Must be read before the update, which overwrites the value it is compared with.
        const QString before = project.GetPropertyInNode(button, name);
        if (project.UpdatePropertyInNode(button, name, value, false) &&
            (value == QLatin1String("<none>") || before != value))
            Shared().FileChanged = true;
    }
}
