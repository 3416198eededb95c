// Deleting the selected canvas button, or every button of the multi-selection, with
// what adding it made and what referred to it.

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MenuCanvas.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "menus/ButtonRemoval.h"
#include "menus/MenusState.h"
#include "menus/MenuTracks.h"
#include "menus/NewButton.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QLabel>
#include <QListWidget>

namespace {

TreeNode* CanvasMenu() { return GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID)); }

// Each button above index moves down by one; the highest label and overlay go.
void CompactCanvasButtons(Form1& form, int32_t index) {
    CanvasShape(form, index)->hide();
    const int32_t highest = HighestCanvasIndex(form);
    // With four buttons and index 2, control 2 takes over button 3, control 3 takes over button 4,
    // and control 4 is unloaded.
    for (int32_t i = index; i < highest; ++i) {
        LabelExBorder* label = CanvasLabel(form, i);
        const LabelExBorder* above = CanvasLabel(form, i + 1);
        label->setGeometry(above->geometry());
        label->SetCaption(above->Caption());
        // The Tag holds the button's objectID and Appearance its mark in the multi-selection, so
        // both must move along with the geometry and caption.
        for (const char* property : {"Tag", "Appearance", "ForeColor"})
            label->setProperty(property, above->property(property));
        TransPaint* overlay = CanvasShape(form, i);
        const TransPaint* overlayAbove = CanvasShape(form, i + 1);
        overlay->Move(overlayAbove->geometry());
        SetControlTag(*overlay, ControlTag(*overlayAbove));
    }
    CanvasShape(form, index)->hide();
    UnloadLastCanvasButton(form);
}

// The overlay frames after the deleted one's move down by one.
void CloseFrameGap(const Form1& form, int32_t deletedFrame) {
    // Runs after the canvas is compacted, so the labels are those of the remaining buttons only.
    // If frame 2 was deleted, frames 3 and 4 become 2 and 3, while frame 1 stays.
    for (int32_t i = 1; i <= HighestCanvasIndex(form); ++i) {
        int32_t overlayID = 0;
        const int32_t frame =
            GetStartFrameForButtonByID(static_cast<int32_t>(Val(ControlTag(*CanvasLabel(form, i)))), overlayID);
        if (frame > deletedFrame) SetStartEndFrameForButton(overlayID, frame - 1);
    }
}

// No button is selected any more.
void DropButtonSelection(Form1& form) {
    form.frmProp->Properties1->setEnabled(false);
    // Canvas buttons count from 1, so 0 means that none is selected.
    Canvas().SelectedButtonIndex = 0;
    Canvas().SelectedShapeIndex = 0;
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"})
        form.ToolbarPicButton(key)->setEnabled(false);
    form.Item(QStringLiteral("mnuRemoveButton"))->setEnabled(false);
    form.ResizeBorder1->SetToControl(nullptr);
    form.frmPropText->hide();
}

// Removes one button from the tree, the overlay track, the menu's references and the canvas. The
// undo step, the final layout and the reset of the multi-selection are left to DeleteButton.
void DeleteOneButton(Form1& form, int32_t index) {
    const LabelExBorder* label = CanvasLabel(form, index);
    if (!label) return;
    CanvasState& state = Canvas();
    ProjectTree& project = Project();
    Shared().FileChanged = true;
    const QString buttonID = ControlTag(*label);
    TreeNode* button = buttonID.isEmpty() ? nullptr : GetNodeByKey("k" + buttonID);
    QString overlayID;
    if (IsElementNamed(button, "buttonmenu")) {
        // The overlayID, the navigation and the parent must all be read before the node is
        // removed; after that the button can no longer supply them.
        overlayID = project.GetPropertyInNode(button, QStringLiteral("overlayID"));
        Menus().MenuTrackItems.Remove(overlayID);
        const Navigation navigation = NavigationOf(button);
        const TreeNode* menu = button->Parent();
        project.Tree().Remove(button);
        RelinkNavigation(menu, buttonID, navigation);
    }
    // The button's own overlayID: the property window may show another button.
    TreeNode* track = TrackNamed(overlayID);
    // The frame is looked up while the track still exists. It stays -1 without a track, and then
    // no frame gap is closed below.
    const int32_t frame = track ? GetStartFrameForButton(static_cast<int32_t>(Val(overlayID)), -1) : -1;
    if (track) project.Tree().Remove(track);
    // Comes after relinking, which needs the old references, and after the removal of the node, so
    // that the deleted button cannot be chosen as the new starting button.
    if (TreeNode* menu = CanvasMenu(); menu && !buttonID.isEmpty()) form.ParceMenuToRemoveButtonRef(menu, buttonID);
    state.MenuButtonIDs.removeAll(buttonID);
    UpdateListsWithButtons(form);

    CompactCanvasButtons(form, index);
    form.ResizeBorder1->SetToControl(nullptr);
    --state.ButtonsCount;
    form.frmProp->lstButtonActions->clear();
    if (TreeNode* video = state.MenuVideoTrackNode.Get()) CountMenuVideoButtons(*video, -1, QString());
    if (frame >= 0) CloseFrameGap(form, frame);
    DropButtonSelection(form);
}

}  // namespace

void Form1::DeleteButton() {
    CanvasState& state = Canvas();
    if (state.CurrentMenuID == 0 || !CanvasMenu()) return;
    // A single selected button takes precedence; the multi-selection counts only when no button is
    // selected on its own.
    if (state.SelectedButtonIndex > 0) {
        UndoAddUnlessSuppressed(*this);
        DeleteOneButton(*this, state.SelectedButtonIndex);
    } else {
        if (state.SelectedCount <= 0) return;
        // One undo step is taken before the loop, so the whole multi-selection comes back
        // together.
        UndoAddUnlessSuppressed(*this);
        // From the highest down: a deletion moves only the buttons above it.
        for (int32_t i = HighestCanvasIndex(*this); i >= 1; --i) {
            const LabelExBorder* label = CanvasLabel(*this, i);
            // Appearance 1 marks a label as part of the multi-selection; the others are passed
            // over.
            if (!label || label->property("Appearance").toInt() != 1) continue;
            state.SelectedButtonIndex = i;
            AddPropertiesButton(*this, i, false);
            DeleteOneButton(*this, i);
        }
    }
    // The overlay pictures stay where they were when the buttons move down: a
    // fresh layout gives every button its own again.
    ParceMenu(*this, CanvasMenu());
    state.SelectedButtonIndex = 0;
    state.SelectedCount = 0;
}

void Form1::ParceMenuToRemoveButtonRef(TreeNode* menuNode, const QString& ButtonIDToRemove) {
    TreeNode* start = EmptyButtonReferences(menuNode, ButtonIDToRemove);
    const TreeNode* menu = CanvasMenu();
    // Without an emptied startingMenuItemID the menu started with another button, and its start
    // stays as it is.
    if (!start || !menu) return;
    const TreeNode* last = LastButtonOf(menu);
    if (!last) {
        // With no button left there is nothing to start with, so the attribute is removed rather
        // than left empty.
        Project().Tree().Remove(start);
        return;
    }
    // A node's key is "k" and its objectID, so "k12" gives 12. The menu's last button becomes the
    // starting one, in the tree and in the menu's property window.
    const QString id = last->Key().mid(1);
    start->SetText(QStringLiteral("startingMenuItemID = ") + id);
    frmPropMenu->Properties1->SetCaption(3, 2, id);
}
