#pragma once
// One movie with chapters: a new project whose only title is the movie, its
// chapters from the chapter dialog, and an intro menu made from "black.avi" in
// the program folder whose exit action plays the title. The command itself is
// Form1::mnuMovieWithChaps_Click.

#include <QString>

class Form1;

// The intro menu's video: "black.avi" in the program folder.
QString IntroVideoPath();

// Turns the exit transition of menu menuID (the first element of the menu's last
// Action) into a PlayAction of title titleID: the same node, keeping only its
// objectID leaf, then titleID and mediaObjectID, both the title. False, with the
// tree untouched, when the menu, its Action or the transition is not there.
bool ExitTransitionToPlayAction(const QString& menuID, const QString& titleID);

// The same for the intro menu, which the main window then shows as it shows
// every new element; when the menu cannot be linked the user is told so.
bool LinkIntroMenu(Form1& form, const QString& menuID, const QString& titleID);
