#pragma once
// The button property window: the selected canvas button's overlayID, its
// action and navigation attributes and its rectangle in ten property lines, and
// the button's action list with "+" (add or edit) and "-" (remove). Every edit
// goes into the project at once; the rectangle lines move or resize the canvas
// button at each keystroke through the canvas's own move-and-resize handling.
// The main window fills it (AddPropertiesButton) and switches it on and off.

#include "properties/ToolWindowFrame.h"

#include <cstdint>

class Form1;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TreeNode;

class frmProp : public ToolWindowFrame {
    Q_OBJECT

public:
    // The property lines, numbered as Form_Load makes them.
    static constexpr int32_t OverlayLine = 1;
    static constexpr int32_t SelectLine = 2;
    static constexpr int32_t FirstNavigationLine = 3;  // up, down, left, right
    static constexpr int32_t LastNavigationLine = 6;
    static constexpr int32_t LeftLine = 7;
    static constexpr int32_t TopLine = 8;
    static constexpr int32_t WidthLine = 9;
    static constexpr int32_t HeightLine = 10;

    explicit frmProp(QWidget* parent = nullptr, MakingControls making = MakingControls::AtOnce);

    // Empties and switches off the action list and its buttons, also before they are made.
    void DisableActions();

    // "+": opens the action-list editor on the selected canvas button's action
    // list. Nothing without a selected button.
    void cmdAddButtonAction_Click(Form1& form);
    // "-": empties the selected button's selectAction, removes the Action element
    // of lstButtonActions' first item and fills the window again. Nothing with an
    // empty list or when the button's element is gone.
    void cmdRemoveButtonAction_Click(Form1& form);
    // A value of line AtLine changed: lines 2 to 6 write the button's attribute
    // (line 2 also selects the Action in the tree and names its elements in the
    // line's tip); lines 7 to 10 move or resize the selected canvas button to the
    // number the value begins with (0 when none; a negative size is refused).
    void Properties1_ValueChanged(int32_t AtLine, QString& OldText, bool& RestoreOldForText);

    QLabel* Label1;  // the title on the caption bar
    QGroupBox* Frame1 = nullptr;
    QListWidget* lstButtonActions = nullptr;
    QWidget* Picture2 = nullptr;
    QPushButton* cmdAddButtonAction = nullptr;
    QPushButton* cmdRemoveButtonAction = nullptr;

private:
    void Make() override;
    void Form_Load();
    // overlayID (disabled), selectAction, upAction, downAction, leftAction,
    // rightAction (lists), left, top, width, height.
    void AddLines();
    // A click on the name of a navigation line (3 to 6) starts link mode with that
    // direction waiting for a button, or ends it when it is the one waiting.
    void Properties1_ClickAtLabel(int32_t AtLine);
    // A double click on the name of line 2 selects its Action in the project tree.
    void Properties1_DblClickAtLabel(int32_t AtLine);
    void WriteButtonAttribute(Form1& form, int32_t AtLine, const QString& value);
    void ShowAction(const QString& objectID);
    void PlaceButton(Form1& form, int32_t AtLine, const QString& value);
    TreeNode* SelectedButtonNode(const Form1& form) const;

    bool actionsDisabled_ = false;
};
