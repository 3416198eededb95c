#pragma once
// Menu templates: one designed menu (name, type, background video and frame
// range, editor data, buttons with their rectangles, overlays and navigation)
// kept in an XML file of its own, by default in the program folder's
// "Templates", so that the menu can be made again in another project.

#include <QString>

class Form1;
class TreeNode;
class TreeView;

// The program folder's "Templates", made when it is missing.
QString TemplatesFolder();

// Writes menu as a template to path: the menu's element with its editor data as
// its first comment, its attributes, with its background track's frame range
// and file (absolute) in place of the track's objectID when the track and its
// source are found, and its child elements as a project file holds them. False,
// after a message, when it could not be written; a file already at path is then
// left as it was.
bool ExportTemplateToXml(const QString& path, TreeNode* menu);

// Makes the template's menu again in the open project, as a program adds a
// menu and buttons: the menu through the new-menu dialog's fields (name, type,
// background video, frame range) with the template's editor data, each button
// at its rectangle with its own editor data, then the up, down, left and right
// links between the new buttons as they were between the old ones. Comments at
// the top of the template go under target. Without the menu's attributes the
// buttons go to the canvas menu. False, with nothing changed, after the parse
// error message when the template does not parse, and false when the menu's
// background was refused (after its message): the insertion stops there.
bool InsertTemplateFromXml(Form1& form, const QString& path, TreeView& tree, TreeNode* target);
