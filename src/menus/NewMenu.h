#pragma once
// Adding a menu from the fields of the new-menu dialog: the menu element under
// its language's LanguageMenus, its background under MenuTracks, its editor
// data, the comment that names it, its menu-track list entries and, on request,
// its exit action. The dialog only collects the fields; this changes the tree.

#include <QList>
#include <QString>

class TreeNode;

// One entry of the dialog's language list: the text shown and the LanguageMenus
// element it stands for (empty for "<new>", which stands for the default language).
struct LanguageEntry {
    QString text;
    QString elementID;
};

// One entry per LanguageMenus child of the root, in tree order, an empty code
// shown as "??"; only "<new>" when there is none or the tree is empty.
QList<LanguageEntry> MenuLanguageEntries();
// The entry of the LanguageMenus element that selected is or lies in; else 0.
int PreselectedLanguageEntry(const QList<LanguageEntry>& entries, TreeNode* selected);
// The LanguageMenus that AddNewMenu puts a menu in when its dialog is not shown;
// none when the project has none yet.
TreeNode* LanguageMenusOfNewMenu();

// The fields as the dialog holds them.
struct NewMenuChoice {
    LanguageEntry language;
    QString name;
    QString type;
    int exitIndex = 1;   // 0 "<create after>", 1 "Play this menu again", 2 and up a menu of the language
    QString exitText;    // for 2 and up: ends with a blank and the target menu's objectID
    QString background;  // a video file's path, or "<Menu " + objectID + ">"
    QString startFrame;
    QString endFrame;
};

// Makes the menu and returns its objectID. Refuses, with one message and the
// tree untouched, a background that cannot be read or has no video stream, and
// another menu's background that can no longer be followed: the result is then
// empty, as it is on an empty tree.
QString CreateNewMenu(const NewMenuChoice& choice);
