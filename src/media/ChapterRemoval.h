#pragma once
// Taking a title's chapters out of the project and pointing the actions that
// played them at the chapters that replace them.

#include <cstdint>
#include <functional>
#include <QList>
#include <QStringList>

class QWidget;
class TreeNode;

// Removes the TranslationLookup that element's translationLookupID names;
// nothing when it names no element, or an element of another kind.
void RemoveLookupOf(const TreeNode* element);

// Removes every MediaTrack child of element, each after the TranslationLookup
// its translationLookupID names.
void RemoveMediaTracks(TreeNode* element);

// Removes each chapter (objectIDs) with the comment just before it, the
// TranslationLookup of its name and those of its tracks. Lookups already gone
// are passed over; a translationLookupID naming anything but a
// TranslationLookup removes nothing.
void RemoveChapters(const QStringList& oldChapters);

// Points every "mediaObjectID" leaf that names old chapter i at new chapter i.
// For an old chapter without a new one, each button action that plays it is
// reported (messages 6 to 8 of the main window) after its button is expanded
// and shown by showButton; a reference elsewhere stays as it is.
void RelinkChapterActions(const QStringList& oldChapters, const QList<int32_t>& newChapters,
                          const std::function<void(TreeNode* button)>& showButton, QWidget* parent);
