#pragma once
// The action-list editor: the user composes one ordered list of actions (a
// button's select action, a menu's enter or exit action) by picking a kind in the
// type list List1 and its targets in the target lists, then adding the action to
// lstActions or writing it over the row being edited. Its opener fills the rows
// and writes them back after Ok; the menu generators drive it without showing it,
// through the same procedures a user's clicks reach.
//
// Creating the window is its load. Ok sets DialogOK and hides it for the opener
// to read the rows; Cancel clears DialogOK and unloads it; Esc outside edit mode
// and the close box unload it leaving DialogOK as it was. An unloaded editor is
// gone for good: the next reference loads a fresh one.

#include "platform/listview.h"

#include <array>
#include <cstdint>
#include <QDialog>
#include <QString>

class Form1;
class FrameNew;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidgetItem;
class cToolTipNew;

class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // Lists the tracks and chapters of a lstTitles row; nothing for none.
    void lstTitles_ItemClick(QTreeWidgetItem* Item);
    // Loads an action row back into the type list and the target lists; nothing for none.
    void lstActions_ItemClick(QTreeWidgetItem* Item);
    // Adds an action row from the selected kind and targets, or writes it over
    // the row being edited; a missing target is refused with a message.
    void Command1_Click();

    // 1 while a button's list is edited, 0 for a menu's enter or exit list.
    int32_t ActionFor = 0;

    // The other event procedures.
    void List1_Click();
    void List1_MouseDown(int Button, int Shift, float X, float Y);
    void List1_MouseMove(int Button, int Shift, float X, float Y);
    void lstMenus_ItemClick(QTreeWidgetItem* Item);
    void lstTracks_ItemClick(QTreeWidgetItem* Item);
    void lstChapters_ItemClick(QTreeWidgetItem* Item);
    void lstButtons_ItemClick(QTreeWidgetItem* Item);
    void lstActions_DblClick();
    void lstActions_KeyDown(int16_t KeyCode, int16_t Shift);
    void Command2_Click();  // Delete
    void Command3_Click();  // Ok
    void Command4_Click();  // Cancel
    void Command5_Click();  // Edit
    void Command6_Click();  // Help
    // The window's look at every key before its controls: Esc and F1. A key
    // handled here is consumed (KeyCode becomes 0).
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift);

    // The 1-based row being edited, 0 while rows are added.
    int32_t EditIndex() const { return EditIndex_; }
    // A target was picked since the last row was added or updated.
    bool TargetPending() const { return TargetPending_; }

    bool Unloaded() const { return unloaded_; }
    // Closes the editor for good, leaving DialogOK as it is.
    void Unload();

    QLabel* Label1;
    QListWidget* List1;
    QLabel* Image1;
    std::array<QWidget*, 2> Picture1;  // the title panel, the menu panel
    QLabel* Label3;
    ListView* lstTitles;
    ListView* lstTracks;
    ListView* lstChapters;
    QLabel* Label2;
    ListView* lstMenus;
    ListView* lstButtons;
    FrameNew* FrameNew1;
    QLabel* Label4;
    ListView* lstActions;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command5;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command6;
    QLabel* lblEdit;
    QLabel* lblUpdate;
    // The tips of the type list's entries, in entry order.
    std::array<QLabel*, 6> TipLabels;
    cToolTipNew* TipManager;

public slots:
    // The close box and Esc: unload without touching DialogOK.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LayOutControls();
    void ConnectEvents();
    void Form_Load();
    void Form_Unload();

    // Selects entry index of List1 and runs List1_Click, also when it was selected already.
    void SelectType(int index);
    // The height of one List1 entry, and the top of entry row within the list.
    int EntryHeight() const;
    int EntryTop(int row) const;
    void MoveMarker();
    // Edit mode on for the selected row, and off again with the normal captions back.
    void EnterEditMode();
    void LeaveEditMode();
    void RestoreNormalCaptions();
    // Lists the buttons a button transition picks from: those of the menu that
    // previous (a row of lstActions, or none) moves to when it is a menu
    // transition, else those of the canvas menu. A menu without a lstMenus row
    // lists none.
    void ListButtonsAfter(const QTreeWidgetItem* previous);
    // A navigation key in a list moves its selection as a click does.
    bool HandleListKey(ListView& list, QEvent* event);

    int32_t EditIndex_ = 0;
    bool TargetPending_ = false;
    bool unloaded_ = false;
    QString normalLabel1_;
    QString normalCommand1_;
};

// The main window's editor, loaded hidden when first referenced.
Form2& LoadedForm2(Form1& form);
// Unloads the editor; the next reference loads a fresh one.
void UnloadForm2(Form1& form);
