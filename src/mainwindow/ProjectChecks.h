#pragma once
// The project checks: references that name no element, language menus, menus and
// buttons whose key references are missing or name the wrong kind of element,
// media files that are not on disk, and titles whose movie cannot be read. Each
// fault is told at once in a message of its own and the checks go on. They
// change nothing in the project but the expanded state of the nodes they show.

#include "project/ProjectIDs.h"

#include <QList>
#include <QString>

class Form1;

// Runs every check on the open project; with ShowMessage a closing summary
// follows. True when nothing was found; false for an empty tree, without any
// message.
bool CheckForErrors(Form1& form, bool ShowMessage);

// The reference test over WalkFrom(node): every reference leaf, and the "rectID"
// and "menuID" of the editor data of every element that has children, must name
// an entry of ids. Sets HasErrors on an error, never clears it.
void ParceForErrors(Form1& form, TreeNode* node, const IdList& ids, bool& HasErrors);

// The starting menu of each language menu, the exit action of each menu and the
// select action of each button; true when one is missing or of the wrong kind.
bool CheckMenusForErrors(Form1& form);

// The media file of each title and menu source; true when one is not an ordinary
// file (a folder or a hidden file does not count), or a title's cannot be read
// as an AVI file whose index names the chunks it holds in their order, or one
// of its streams declares a rate FFmpeg's reader cannot hold
// (ImpossibleRateInFile). Also the frame values of every MediaTrack (FrameFaults).
bool CheckMediaForErrors(Form1& form);

// A frame value as the built file holds it: a whole number from 0 to 2147483647
// in decimal digits alone.
bool IsFrameNumber(const QString& text);

// A MediaTrack's startFrame or endFrame that is not a frame number.
struct FrameFault {
    TreeNode* track;
    QString attribute;  // as the leaf names it
    QString value;
};
// The frame faults of every MediaTrack below node, in tree order.
QList<FrameFault> FrameFaults(TreeNode* node);
