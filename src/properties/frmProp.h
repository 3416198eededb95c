#pragma once
// The button property window. Stand-in until the property windows are built:
// the controls the main window switches and fills, and the ten property lines,
// without behaviour.

#include <QFrame>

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
    Properties* Properties1;
    QListWidget* lstButtonActions;
    QPushButton* cmdAddButtonAction;
    QPushButton* cmdRemoveButtonAction;

private:
    // overlayID (disabled), selectAction, upAction, downAction, leftAction,
    // rightAction (lists), left, top, width, height.
    void AddLines();
};
