/*
 * Turns presses, moves, clicks and double clicks on the canvas buttons and their overlays into the
 * selection, the multi-selection, links between buttons and the popup menu. A button is a label on
 * the canvas plus the tree node whose key is "k" and the label's tag. The handlers share the state
 * behind Canvas(): a press stores its point and settles who is a member, a move hands that point
 * to the selection frame, and a click selects through SelectButton or, in link mode, writes a
 * navigation target. SelectedButtonIndex is 0 while no button is selected.
 */
#include "canvas/ButtonEvents.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/CopyPaste.h"
#include "canvas/LabelExBorder.h"
#include "canvas/PageSelection.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayMenus.h"
#include "overlays/OverlayRecord.h"
#include "overlays/OverlayWidthAndPosition.h"
#include "overlays/TextOverlays.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/treeview.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/frmProp.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr int32_t kWaitingRow = 16711680;  // the label colour of the navigation row waiting for a target
// Rows 3 to 6 hold the up, down, left and right targets in this order; LinkButton finds the
// attribute at row - 3, so row 5 writes leftAction.
constexpr int kFirstNavigationRow = 3;
constexpr int kLastNavigationRow = 6;

// Null both when no label has this index and when the label's element has left the tree. A node
// therefore also proves that the label exists, which LinkButton and SelectButton rely on when they
// use the label unchecked.
TreeNode* ButtonNode(const Form1& form, int32_t index) {
    const LabelExBorder* label = CanvasLabel(form, index);
    return label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
}

// While the lock is down a button can still be selected, but SelectButton keeps the frame hidden
// and Label1_MouseMove starts no move.
bool Locked(const Form1& form) { return form.ToolbarPicButton(QStringLiteral("lock"))->isChecked(); }

// True for "*Rect", false for "*Text" and for a name without the star; the line width button is
// enabled by it.
bool IsGeneratedShape(const QString& shape) { return shape.startsWith('*') && shape != QLatin1String("*Text"); }

void EnableToolbarButtons(const Form1& form, std::initializer_list<const char*> keys, bool enabled) {
    for (const char* key : keys) form.ToolbarPicButton(QLatin1String(key))->setEnabled(enabled);
}

// The overlay kind a button's record gives: its Shape, none for a record
// without one (never the kind of the button before), "*Rect" for a record that
// does not parse, as the layout draws it.
QString ShapeOfRecord(const ExtraInfo& record) {
    if (!record.Parsed()) return QStringLiteral("*Rect");
    return record.Attr("Shape");
}

void EndLinkMode(const Form1& form) {
    Canvas().PickButtonMode = false;
    for (int row = kFirstNavigationRow; row <= kLastNavigationRow; ++row)
        form.frmProp->Properties1->SetLabelForeColor(row, 0);
}

// The first navigation row waiting for a target takes the clicked button, its
// attribute is written into the selected button and the next direction waits;
// after rightAction link mode ends.
void LinkButton(Form1& form, int16_t Index, TreeNode& source) {
    if (LabelExBorder* label = CanvasLabel(form, Index)) label->setCursor(Qt::PointingHandCursor);
    Properties& rows = *form.frmProp->Properties1;
    static const char* const attributes[] = {"upAction", "downAction", "leftAction", "rightAction"};
    for (int row = kFirstNavigationRow; row <= kLastNavigationRow; ++row) {
        if (rows.LabelForeColor(row) != kWaitingRow) continue;
        rows.SetCaption(row, 2, ControlTag(*CanvasLabel(form, Index)));
        rows.SetLabelForeColor(row, 0);
        if (row < kLastNavigationRow) rows.SetLabelForeColor(row + 1, kWaitingRow);
        else
            Canvas().PickButtonMode = false;
        Project().UpdatePropertyInNode(&source, QLatin1String(attributes[row - kFirstNavigationRow]),
                                       rows.Caption(row, 2), true);
        // Row + 1 has just been marked as waiting, so going on would give the same target to the
        // remaining directions as well.
        break;
    }
    Shared().FileChanged = true;
}

// The button that a press or move acts on: none when its element is gone, and
// none in link mode, where the pointer only turns into a hand over it.
LabelExBorder* PressedButton(const Form1& form, int16_t Index) {
    LabelExBorder* label = ButtonNode(form, Index) ? CanvasLabel(form, Index) : nullptr;
    if (label && Canvas().PickButtonMode) {
        label->setCursor(Qt::PointingHandCursor);
        return nullptr;
    }
    return label;
}

// An overlay framed by a press on it goes when a button takes the selection.
void HideFramedOverlay(const Form1& form) {
    const CanvasState& state = Canvas();
    const ResizeBorder& frame = *form.ResizeBorder1;
    // With no selected button and no multi-selection, a visible frame can only be taken to hold an
    // overlay, as Shape1_MouseDown leaves it.
    if (state.SelectedButtonIndex == 0 && !frame.isHidden() && frame.ToControl() && state.SelectedCount == 0)
        frame.ToControl()->hide();
}

void SelectButton(Form1& form, int16_t Index, const TreeNode& node) {
    CanvasState& state = Canvas();
    ResizeBorder& frame = *form.ResizeBorder1;
    LabelExBorder& label = *CanvasLabel(form, Index);
    // The previous button may be this same one: its overlay is then hidden here and shown again
    // once the index is set.
    if (TransPaint* previous = CanvasShape(form, state.SelectedButtonIndex)) previous->hide();
    frame.SetAllowMove(false);
    // Must come before the frame takes the label and before the index changes: after the first it
    // would see the label as the framed control, after the second it would find a selected button
    // and leave the overlay showing.
    HideFramedOverlay(form);
    frame.SetToControl(&label);
    frame.setVisible(!Locked(form));
    AddPropertiesButton(form, Index, true);
    state.SelectedButtonIndex = Index;
    if (TransPaint* overlay = CanvasShape(form, Index)) overlay->show();

    const ExtraInfo record(node.Tag());
    state.CurrentShapeName = ShapeOfRecord(record);
    // A record without a width ticks 3.
    TickWidth(form, record.Has("width") ? RecordWhole(record.Attr("width")) : 3);
    EnableToolbarButtons(form, {"shapeLineWidth"}, IsGeneratedShape(state.CurrentShapeName));
    SetOverlayCheckItem(form, state.CurrentShapeName + QStringLiteral(".bmp"));
    if (state.CurrentShapeName == QLatin1String("*Text")) {
        form.frmPropText->show();
        CreateTextOverlay(form, state.SelectedButtonIndex, true, QString());
    } else {
        form.frmPropText->hide();
    }
    // A click on a member of a multi-selection makes it the anchor that DoAlign and DoSameSize
    // measure the others against. The line width is then enabled whatever this button's own shape
    // is, and the action list, which belongs to one button, is emptied and disabled.
    if (state.SelectedCount > 1 && label.Appearance() == 1) {
        state.AnchorIndex = Index;
        EnableToolbarButtons(form, {"shapeLineWidth", "shapeName"}, true);
        DisableButtonActions(form);
    }
    // With the lock down the frame is hidden and cannot take the focus, so the picture gets it
    // instead.
    if (!frame.isHidden()) {
        if (form.Picture1->isEnabled()) frame.setFocus();
    } else if (form.Picture1->isVisible()) {
        form.Picture1->setFocus();
    }
    EnableToolbarButtons(form, {"shapeSelect", "shapeName", "buttonDel"}, true);
    EnableItems(form, {"mnuRemoveButton"}, true);
}

void ShowButtonMenu(const Form1& form) {
    // popup() returns without waiting for a choice, so the capture is released while the menu is
    // open.
    form.Item(QStringLiteral("mnuButtonMenu"))->menu()->popup(PointerPosition());
    ReleaseMouseCapture();
}

}  // namespace

void EnableItems(const Form1& form, std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names) form.Item(QLatin1String(name))->setEnabled(enabled);
}

void DisableButtonActions(const Form1& form) {
    frmProp& window = *form.frmProp;
    window.lstButtonActions->clear();
    for (QWidget* control : std::initializer_list<QWidget*>{window.lstButtonActions, window.cmdAddButtonAction,
                                                            window.cmdRemoveButtonAction})
        control->setEnabled(false);
}

// Also called by Label1_MouseUp for a right click and by ForEachMember after an align or resize.
// When the element is gone it returns with SelectedButtonIndex untouched, which is how
// ForEachMember notices that the selection failed.
void Label1_Click(Form1& form, int16_t Index) {
    CanvasState& state = Canvas();
    const TreeNode* node = ButtonNode(form, Index);
    if (!node) return;
    EnableItems(form, {"mnuCopySize2", "mnuCopyButtons2"}, true);
    EnableItems(form, {"mnuPasteSize2"}, state.Copies.SizeCopied);
    if (state.PickButtonMode) {
        // Linking needs the button whose navigation is set; without one the click only selects.
        TreeNode* source = state.SelectedButtonIndex >= 1 ? ButtonNode(form, state.SelectedButtonIndex) : nullptr;
        if (source) {
            LinkButton(form, Index, *source);
            return;
        }
        // Clears the waiting colour too, so that no row still looks as if it expects a target.
        EndLinkMode(form);
    }
    SelectButton(form, Index, *node);
}

// Membership is Appearance 1, and SelectedCount must change with it. Shift is 2 for Ctrl alone,
// which toggles the button; any other value leaves the members as they are, unless the press falls
// on a button outside them.
void Label1_MouseDown(Form1& form, int16_t Index, int16_t, int16_t Shift, float X, float Y) {
    CanvasState& state = Canvas();
    LabelExBorder* label = PressedButton(form, Index);
    if (!label) return;
    const int32_t memberColor = Settings().defButtonColor;
    if (Shift != 2) {
        // A plain press on a member keeps the multi-selection, so that the click after it can
        // choose a new anchor.
        if (state.SelectedCount >= 1 && label->Appearance() == 0) DropMultiSelection(form);
    } else if (label->Appearance() == 1) {
        label->SetAppearance(0);
        --state.SelectedCount;
        label->SetForeColor(memberColor);
    } else {
        label->SetAppearance(1);
        ++state.SelectedCount;
        // With button 5 selected and no members, Ctrl on 7 makes 7 a member (count 1), then 5 as
        // well (count 2). Ctrl on 5 itself gives no second button here, and the count stays 1.
        LabelExBorder* selected =
            state.SelectedButtonIndex != Index ? CanvasLabel(form, state.SelectedButtonIndex) : nullptr;
        // The first Ctrl press beside a plain selection makes a multi-selection of two.
        if (state.SelectedCount == 1 && state.SelectedButtonIndex >= 1 && selected && selected->Appearance() == 0) {
            selected->SetAppearance(1);
            selected->SetForeColor(memberColor);
            ++state.SelectedCount;
        }
        label->SetForeColor(memberColor);
    }
    // Kept in pixels for Label1_MouseMove, which starts the move from the pressed point and not
    // from where the pointer is by then.
    state.PressX = X / TwipsPerPixel;
    state.PressY = Y / TwipsPerPixel;
}

void Label1_MouseMove(Form1& form, int16_t Index, int16_t Button, int16_t, float, float) {
    CanvasState& state = Canvas();
    LabelExBorder* label = PressedButton(form, Index);
    if (!label) return;
    // Takes back the hand that link mode put on the label.
    label->unsetCursor();
    if (Button != 1) return;
    ResizeBorder& frame = *form.ResizeBorder1;
    // Runs before the index is set, since it acts only while no button is selected.
    HideFramedOverlay(form);
    if (state.SelectedButtonIndex != Index)
        if (TransPaint* previous = CanvasShape(form, state.SelectedButtonIndex)) previous->hide();
    state.SelectedButtonIndex = Index;
    if (TransPaint* overlay = CanvasShape(form, Index)) overlay->show();
    // A drag on a locked canvas still changes the selected index and the overlay shown, but
    // neither moves the button nor marks the file as changed.
    if (Locked(form)) return;
    frame.SetToControl(label);
    frame.SetAllowMove(false);
    frame.StartActionMove(state.PressX, state.PressY);
    Shared().FileChanged = true;
}

void Label1_MouseUp(Form1& form, int16_t Index, int16_t Button, int16_t, float, float) {
    if (Button != 2 || !ButtonNode(form, Index)) return;
    const CanvasState& state = Canvas();
    // The click comes first because the items below depend on the selection it leaves. In link
    // mode it may set a target instead of selecting.
    Label1_Click(form, Index);
    for (const char* name : {"mnuButtonMenu", "mnuOverlays", "mnuCopyButtons"})
        form.Item(QLatin1String(name))->setVisible(true);
    // Shape1_MouseUp opens the same menu with some of these items disabled, so they are enabled
    // again each time.
    EnableItems(
        form,
        {"mnuOverlays", "mnuRemoveButton2", "mnuCopySize", "mnuCopySize2", "mnuCopyButtons2", "mnuResetOverlayPos"},
        true);
    EnableItems(form, {"mnuPasteSize", "mnuPasteSize2"}, state.Copies.SizeCopied);
    const LabelExBorder* label = CanvasLabel(form, Index);
    // Aligning and sizing need an anchor and at least one other button, hence a count above 1 with
    // this button among the members.
    const bool member = label && state.SelectedCount > 1 && label->Appearance() == 1;
    form.Item(QStringLiteral("mnuAlign"))->setVisible(member);
    form.Item(QStringLiteral("mnuSize"))->setVisible(member);
    ShowButtonMenu(form);
}

// Setting 0 does nothing, 2 adds an action, and 1 opens the menu the button leads to, or adds an
// action if no such menu is found. The menu is found only along an unbroken chain: one Action, one
// MenuTransitionAction in it, and a menuID that is in the tree.
void Label1_DblClick(Form1& form, int16_t Index) {
    if (Canvas().PickButtonMode) return;
    const bool debug = Settings().ShowDebugMessage;
    if (debug) MsgBox(QStringLiteral("At button double click"));
    const int32_t setting = Settings().DoubleClickInButtonsAction;
    TreeNode* button = setting != 0 ? ButtonNode(form, Index) : nullptr;
    if (button) {
        const ProjectTree& project = Project();
        const QStringList actions = project.GetAllNodesInNode(button, QStringLiteral("Action"));
        // Two actions leave the target open just as none does, so both give null and setting 1
        // falls through to adding an action.
        const TreeNode* action = actions.size() == 1 ? GetNodeByKey("k" + actions.first()) : nullptr;
        const QStringList transitions =
            action ? project.GetAllNodesInNode(action, QStringLiteral("MenuTransitionAction")) : QStringList();
        const TreeNode* transition = transitions.size() == 1 ? GetNodeByKey("k" + transitions.first()) : nullptr;
        TreeNode* menu =
            transition ? GetNodeByKey("k" + project.GetPropertyInNode(transition, QStringLiteral("menuID"))) : nullptr;
        if (setting == 1 && menu) {
            Project().Tree().SetSelectedItem(menu);
            form.TreeView1_NodeClick(menu);
            form.ResizeBorder1->SetToControl(nullptr);
        } else if (setting == 1 || setting == 2) {
            form.frmProp->cmdAddButtonAction_Click(form);
        }
    }
    if (debug) MsgBox(QStringLiteral("End at button double click"));
}

// Frames the overlay instead of its button. Unlike SelectButton it lets the frame move its
// control, and it disables shapeSelect, which a selected button enables.
void Shape1_MouseDown(Form1& form, int16_t Index, int16_t, int16_t, float, float) {
    const TreeNode* node = ButtonNode(form, Index);
    TransPaint* overlay = CanvasShape(form, Index);
    if (!node || !overlay) return;
    CanvasState& state = Canvas();
    // The picture's own press handler runs first, so that the shape index and frame set below are
    // what remains after it.
    Picture1_MouseDown(form, 1, 0, 0, 0);
    state.SelectedShapeIndex = Index;
    ResizeBorder& frame = *form.ResizeBorder1;
    frame.SetAllowMove(true);
    frame.SetToControl(overlay);
    frame.show();
    overlay->show();
    state.CurrentShapeName = ShapeOfRecord(ExtraInfo(node->Tag()));
    SetOverlayCheckItem(form, state.CurrentShapeName + QStringLiteral(".bmp"));
    if (state.CurrentShapeName == QLatin1String("*Text")) {
        CreateTextOverlay(form, Index, true, QString());
        form.frmPropText->show();
    } else {
        form.frmPropText->hide();
    }
    EnableToolbarButtons(form, {"shapeLineWidth"}, IsGeneratedShape(state.CurrentShapeName));
    EnableToolbarButtons(form, {"shapeSelect"}, false);
    EnableToolbarButtons(form, {"shapeName"}, true);
    if (frame.isVisible()) frame.setFocus();
}

void Shape1_MouseUp(Form1& form, int16_t, int16_t Button, int16_t, float, float) {
    if (Button != 2) return;
    // These items act on a button, and here the menu is opened for an overlay; Label1_MouseUp sets
    // them again for a button.
    EnableItems(form, {"mnuRemoveButton2", "mnuCopySize", "mnuPasteSize"}, false);
    form.Item(QStringLiteral("mnuOverlays"))->setVisible(true);
    EnableItems(form, {"mnuOverlays", "mnuResetOverlayPos"}, true);
    ShowButtonMenu(form);
}

// Key codes 67 and 86 are C and V. Shift must be exactly 2, so Ctrl with Shift or Alt held as well
// is ignored, and each shortcut works only while its menu item is enabled.
void Form_KeyDown(Form1& form, int16_t KeyCode, int16_t Shift) {
    if (form.PicCon->isHidden() || Shift != 2) return;
    if (KeyCode == 67 && form.Item(QStringLiteral("mnuCopyButtons"))->isEnabled()) mnuCopyButtons_Click(form);
    else if (KeyCode == 86 && form.Item(QStringLiteral("mnuPasteButtons"))->isEnabled())
        mnuPasteButtons_Click(form);
}

// Resets every button, member or not, so the count can go straight to 0. SelectedButtonIndex is
// left alone: the selected button stays selected.
void DropMultiSelection(Form1& form) {
    for (LabelExBorder* button : CanvasButtons(form)) {
        button->SetAppearance(0);
        button->SetForeColor(Settings().defButtonColor);
    }
    Canvas().SelectedCount = 0;
}

// Drops the four characters of ".bmp": "*Rect.bmp" looks up "*Rect". A button without a shape
// comes in as ".bmp" alone, which is not longer than four and is looked up as it stands. If no
// item matches, the check marks stay as they were.
void SetOverlayCheckItem(Form1& form, const QString& path) {
    if (QAction* item = OverlayMenuItem(form, path.size() > 4 ? path.chopped(4) : path)) CheckOverlayItem(*item);
}

bool IsOnVisibleShape(float, float) { return false; }
