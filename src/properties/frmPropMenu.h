#pragma once
// The menu property window. Stand-in until the property windows are built:
// the controls the main window switches and fills, the nine property lines
// without behaviour, and the two "-" commands the action-list editor runs.

#include <QFrame>

class Properties;
class QLabel;
class QListWidget;
class QPushButton;

class frmPropMenu : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("Form", "true")  // docked in the main window, but a window with texts of its own

public:
    explicit frmPropMenu(QWidget* parent = nullptr);
    // Repaints the caption bar with the window's current caption.
    void Picture1_Paint() { update(); }
    // The enter "-": removes the canvas menu's enter action (lstEnter's item) and its
    // enterAction. The exit "-" (Command2_Click) removes the exit action and keeps
    // an empty exitAction. Nothing with an empty list.
    void cmdRemoveMenuAction_Click();
    void Command2_Click();
    Properties* Properties1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* cmdAddMenuAction;
    QPushButton* cmdRemoveMenuAction;
    QListWidget* lstEnter;
    QListWidget* lstExit;
    QLabel* Label1;
    QLabel* Label2;

private:
    // Removes the Action element named by list's item, writes value into the
    // menu's attribute and empties the list and its property line.
    void RemoveMenuAction(QListWidget& list, const QString& attribute, const QString& value, int line);
    // backgroundVideoID, backgroundAudioID, startingMenuItemID, enterAction,
    // exitAction, menuType (lists), menuName, startFrame, endFrame.
    void AddLines();
};
