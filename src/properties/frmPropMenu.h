#pragma once
// The menu property window: the canvas menu's background tracks, starting
// button, enter and exit actions, type, name and the frames of its background
// video in nine property lines, and the enter and exit actions with "+" (add or
// edit) and "-" (remove) each. Every edit goes into the project at once; the
// type and name also rewrite the comment that names the menu in the project
// file. The main window fills it when it lays a menu out (ParceMenu).

#include "properties/ToolWindowFrame.h"

#include <cstdint>

class Form1;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TreeNode;

class frmPropMenu : public ToolWindowFrame {
    Q_OBJECT

public:
    explicit frmPropMenu(QWidget* parent = nullptr, MakingControls making = MakingControls::AtOnce);

    // Switches the action lists, their labels and buttons on or off, also before they are made.
    void EnableActions(bool enable);

    // The enter "-": removes the canvas menu's enter action (lstEnter's item) and
    // its enterAction attribute. The exit "-" (Command2_Click) removes the exit
    // action and keeps an empty exitAction, which every menu carries. Nothing
    // with an empty list or when the menu's element is gone.
    void cmdRemoveMenuAction_Click();
    void Command2_Click();
    // The enter "+" and the exit "+" (Command1_Click): the action-list editor on that action.
    void cmdAddMenuAction_Click(Form1& form);
    void Command1_Click(Form1& form);
    // A value of line AtLine changed: lines 3 to 7 write the menu's attribute (6
    // and 7 also its comment), lines 8 and 9 the frames of its background video.
    void Properties1_ValueChanged(int32_t AtLine, QString& OldText, bool& RestoreOldForText);

    QLabel* Label3;  // the title on the caption bar
    QGroupBox* Frame2 = nullptr;
    QWidget* Picture3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstEnter = nullptr;
    QListWidget* lstExit = nullptr;
    QPushButton* cmdAddMenuAction = nullptr;
    QPushButton* cmdRemoveMenuAction = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void Make() override;
    // Places the action rows, then the frame holding them.
    void AfterTexts() override;
    void Form_Load();
    // backgroundVideoID, backgroundAudioID, startingMenuItemID, enterAction,
    // exitAction, menuType (lists), menuName, startFrame, endFrame.
    void AddLines();
    // A double click on the name of line 1 or 2 selects that track in the project tree.
    void Properties1_DblClickAtLabel(int32_t AtLine);
    // Removes the Action element named by list's item, writes value into the
    // menu's attribute and empties the list and its property line.
    void RemoveMenuAction(QListWidget& list, const QString& attribute, const QString& value, int line);
    // The comment before the menu's element: " -> Menu", a blank and the name
    // unless it is empty, " (", the type and ")". Nothing for a menu without one.
    static void RenameMenuComment(TreeNode& menu, const QString& name, const QString& type);

    bool actionsEnabled_ = true;
};
