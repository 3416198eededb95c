#pragma once
// What "Create DivX" takes from the project into its command lines and file
// names, looked at before any stage writes a file: the project's folder and file
// name stand between quotes on the batch lines, the objectIDs of the menus and
// menu tracks name the work files (and so stand bare on some lines), and the
// frame values go into the built file as numbers.

class Form1;

// Raises the build's stop (StopBuild) at the first of these that the build
// cannot carry: a program folder, project folder or project file name holding a
// double quote or a control character; a work folder holding "\\", which the
// muxer's copy of the project cannot name (platform/paths.h); a DivXMediaMenu, or an element of MenuTracks, whose
// objectID is not a whole number in digits alone; a MediaTrack frame value that
// is not a frame number.
void RequireBuildableProject();
