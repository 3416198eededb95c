#pragma once
// The menu property window. Stand-in until the property windows are built:
// the controls the main window switches and fills, and the nine property lines,
// without behaviour.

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
    // backgroundVideoID, backgroundAudioID, startingMenuItemID, enterAction,
    // exitAction, menuType (lists), menuName, startFrame, endFrame.
    void AddLines();
};
