#pragma once
// Undo of changes to a menu page. Before such a change the command takes a
// snapshot of the menu on the canvas and of the MenuTracks element (the tracks of
// all menus); Undo puts the newest snapshot back. Eight snapshots at most, no redo.
// A command that changes other elements names them in place of the canvas menu:
// deleting a menu names that menu, a command that makes menus with their buttons
// (a template, a generator's Create) the LanguageMenus elements it adds to;
// adding a menu by itself takes none and empties the stack (MenusUndoStep). What
// the tree has selected plays no part in what a snapshot covers: it is only put
// back, or left without a selection when there was none.
//
// A command that changes the page calls UndoAddUnlessSuppressed before it changes
// the tree; a command made of several changes (a paste of several buttons) holds
// an UndoBatch around them, so that one Undo takes the whole command back.

#include "platform/treeview.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <QString>
#include <vector>

class Form1;

// A comment leaf as it stands: its text and the tag that saving writes.
struct UndoComment {
    QString Text;
    QString Tag;
};

// A comment leaf right below the snapshot's menu, before its child element of
// that number (from 0; past the last: the menu's last child).
struct UndoInnerComment {
    UndoComment Comment;
    int BeforeElement = 0;
};

// One element a snapshot puts back: the canvas menu, or an element a command
// names (a menu it deletes, a LanguageMenus it adds menus to).
struct UndoMenu {
    QString MenuXml;  // the element's subtree, with its ExtraInfo
    std::vector<UndoInnerComment> InnerComments;
    // The comment leaf just before the element, which goes with it, and the
    // parent's startingMenuID, which removing a menu moves.
    std::optional<UndoComment> MenuComment;
    QString StartingMenuID;
    QString MenuObjectID;         // the element's objectID
    TreeNodeRef MenuParent;       // the element's parent
    TreeNodeRef MenuNextSibling;  // the node after the element; empty when it was the last child
    // The objectIDs of the parent and of the first element after it (empty:
    // none), which find them once an undo has put them back as new nodes.
    QString MenuParentID;
    QString NextElementID;
};

struct UndoSnapshot {
    std::vector<UndoMenu> Menus;  // none inside another
    QString MenuTracksXml;        // the same as MenuXml for the MenuTracks element
    QString CanvasMenuID;         // CurrentMenuID when it was taken; empty when no menu was on the canvas
    // The key, without "k", of the element selected in the tree; empty when none was.
    QString SelectedObjectID;
};

struct UndoState {
    static constexpr int Slots = 8;
    std::array<UndoSnapshot, Slots> Snapshots;
    int32_t UndoTop = -1;       // the slot of the newest snapshot; -1 when there is none
    bool SuppressUndo = false;  // while set, the page commands take no snapshot
};

UndoState& UndoStack();
// Back to an empty stack (tests).
void ResetUndo();

// Pushes a snapshot of the canvas menu, dropping the oldest when all slots are
// taken, and enables mnuUndo. Takes none when no menu is on the canvas, or the
// menu, the Media element or its MenuTracks is missing.
void UndoAdd(Form1& form);
// The same for the elements a command changes, in place of the canvas menu:
// one that is missing is passed over, one inside another goes with that one.
// Takes none when no element is left.
void UndoAdd(Form1& form, std::initializer_list<TreeNode*> elements);
// What a page command calls before it changes the tree: UndoAdd unless undo is suppressed.
void UndoAddUnlessSuppressed(Form1& form);
void UndoAddUnlessSuppressed(Form1& form, std::initializer_list<TreeNode*> elements);
// Puts the newest snapshot back, pops it and marks the project changed: an
// element still in the tree takes its content back into its own node (the root's
// elements are saved in the order they were added), one that is gone comes back
// where it stood; the selection and the canvas are shown as they were. A snapshot
// that cannot be put back whole (a text that does not parse, its place in the
// tree gone, one of its objectIDs taken by another element) is reported, popped,
// and leaves the tree as it was.
void UndoDo(Form1& form);
// Empties the stack and disables mnuUndo.
void EmptyUndoStack(Form1& form);
// The same for good: the steps hold what the project no longer is (a save into
// another folder rewrote the locations they hold), and a command under way that
// noted the stack before gives none of them back (NotedUndoStack).
void DropUndoSteps(Form1& form);

// The stack as it stands, for a command that is taken back to give back,
// unless its steps were dropped meanwhile: the stack then stays as the drop left it.
class NotedUndoStack {
public:
    NotedUndoStack();
    // Gives the stack back, and enables mnuUndo as it then holds a step or not.
    void GiveBack(Form1& form) const;

private:
    UndoState state_;
    int drops_;
};

// Keeps SuppressUndo set for its lifetime, then gives it back the value it had.
class SuppressUndoGuard {
public:
    SuppressUndoGuard();
    ~SuppressUndoGuard();
    SuppressUndoGuard(const SuppressUndoGuard&) = delete;
    SuppressUndoGuard& operator=(const SuppressUndoGuard&) = delete;

private:
    bool previous_;
};

// One undo step for a command made of several changes: takes one snapshot
// (unless undo is suppressed), then suppresses further ones for its lifetime.
class UndoBatch {
public:
    explicit UndoBatch(Form1& form);
    // For a command that changes elements (adds a menu under a LanguageMenus):
    // the snapshot holds them in place of the canvas menu, and needs no menu on
    // the canvas.
    UndoBatch(Form1& form, std::initializer_list<TreeNode*> elements);

private:
    std::optional<SuppressUndoGuard> suppress_;
};

// One undo step for a command that adds menus under languageMenus (a menu
// generator's Create): a snapshot of that element and of the MenuTracks, taken
// first, and none other while it lasts. Where that snapshot cannot take the
// whole command back (no such element yet, or something added elsewhere), the
// stack is emptied at its end, so that no older step takes back part of the
// command; a command that added nothing leaves the stack as it found it. Inside
// another step, or while undo is suppressed, it does nothing. With no
// languageMenus the command takes no step: only the emptying is left.
class MenusUndoStep {
public:
    MenusUndoStep(Form1& form, TreeNode* languageMenus);
    ~MenusUndoStep();
    MenusUndoStep(const MenusUndoStep&) = delete;
    MenusUndoStep& operator=(const MenusUndoStep&) = delete;

private:
    Form1& form_;
    std::optional<NotedUndoStack> before_;  // only for the outermost step
    int nodes_ = 0;
    bool snapshotTaken_ = false;
    TreeNodeRef languageMenus_;
    TreeNodeRef menuTracks_;
    std::optional<SuppressUndoGuard> suppress_;
};
