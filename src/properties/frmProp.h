#pragma once
// The button property window. Stand-in until the property windows are built:
// the controls the main window switches and fills, the ten property lines
// without behaviour, the "-" command the action-list editor runs and the "+"
// command a double click on a canvas button runs.

#include <QFrame>

class Form1;
class Properties;
class QListWidget;
class QPushButton;

class frmProp : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("Form", "true")  // docked in the main window, but a window with texts of its own

public:
    explicit frmProp(QWidget* parent = nullptr);
    // Repaints the caption bar with the window's current caption.
    void Picture1_Paint() { update(); }
    // "-": removes the selected canvas button's action list (lstButtonActions'
    // item) and empties its selectAction, then shows the button again. Nothing
    // with an empty list or without a selected button.
    void cmdRemoveButtonAction_Click(Form1& form);
    // "+": opens the action-list editor on the selected canvas button's action
    // list. Nothing without a selected button.
    void cmdAddButtonAction_Click(Form1& form);
    Properties* Properties1;
    QListWidget* lstButtonActions;
    QPushButton* cmdAddButtonAction;
    QPushButton* cmdRemoveButtonAction;

private:
    // overlayID (disabled), selectAction, upAction, downAction, leftAction,
    // rightAction (lists), left, top, width, height.
    void AddLines();
};
