#pragma once
// The import of buttons from DVDSubEdit's window: a top-level window with its
// own task-bar entry, opened while the main window is hidden. It captures
// button sets by a drag of its icon, keeps them in ButtonSets(), previews and
// pastes the active one and nudges the pasted buttons on the canvas.
//
// Two modes: modeless while the main window is hidden, application-modal over
// the shown main window. A mode is entered by hiding the window, setting its
// modality and showing it again; no nested event loop runs.

#include <array>
#include <cstdint>
#include <optional>
#include <QCursor>
#include <QWidget>

class Form1;
class PictureBox;
class SetNumberLabel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Opens the window modeless (loading it when it is not loaded); the caller has
// hidden the main window.
void ShowButtonsFromDVDSubEdit(Form1& form);
// The loaded import window; none while it is closed.
class frmButtonsFromDVDSubEdit* ButtonsFromDVDSubEditWindow();

class frmButtonsFromDVDSubEdit : public QWidget {
    Q_OBJECT

public:
    explicit frmButtonsFromDVDSubEdit(Form1& mainWindow);

    Form1& MainWindow() const { return form_; }

    // The window's message `number`, or its English text.
    static QString Msg(int number, const QString& english);

    // The active set: the first number, 1 to 10, drawn three-dimensional; 0 for none.
    int32_t ActiveSet() const;
    // Main-window-shown mode: Command5 reads as lblMinimize.
    bool MainWindowShownMode() const;
    // Shows this window modal (main-window-shown mode) or modeless, hiding it first.
    void ShowInMode();
    // Back to the mode Command5 tells after a command showed the main window:
    // the main window shown or hidden, then this window in its mode.
    void ReturnToMode();
    // A set number's looks.
    void SetLoadedLook(int16_t Index);
    void SetEmptyLook(int16_t Index);

    // Mouse handlers: Button 1 left, 2 right; other values are ignored.
    void Label2_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void Label3_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    // The capture by dragging the icon (frmButtonsFromDVDSubEditCapture.cpp).
    void Picture1_MouseMove(int Button, int Shift, float X, float Y);
    void Picture1_MouseUp(int Button, int Shift, float X, float Y);
    void chkForce_Click();
    // Settings picture, new menu, show/hide main window.
    void Command1_Click();
    void Command2_Click();
    void Command5_Click();
    // Paste and its explanation (frmButtonsFromDVDSubEditPaste.cpp), preview.
    void Command3_Click();
    void Command14_Click();
    void Command4_Click();
    // Move (10 to 13) and resize (6 to 9) arrows: left, right, up, down.
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

    QLabel* Label3;
    std::array<SetNumberLabel*, 11> Label2{};  // 1 to 10; element 0 unused
    QLabel* Picture1;
    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command4;
    QPushButton* Command3;
    QPushButton* Command5;
    QPushButton* Command14;
    QCheckBox* chkPasteOverlays;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QWidget* Picture4;  // holds the move arrows
    QWidget* Picture3;  // holds the resize arrows
    QPushButton* Command10;
    QPushButton* Command11;
    QPushButton* Command12;
    QPushButton* Command13;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QPushButton* Command9;
    QCheckBox* chkForce;
    QLineEdit* Text1;
    QLabel* status;
    PictureBox* Picture2;  // hidden surface of the capture
    QLabel* lblReady;
    QLabel* lblMinimize;
    QLabel* lblRestore;

    // A drag of the icon is under way.
    bool Dragging = false;
    // The application's override cursor in force when the drag began; none when there was none.
    std::optional<QCursor> SavedMouseIcon;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    // Message 1: no number is active.
    void ActiveSetMissing();
    // Removes set k; the sets above it move down one number.
    void RemoveSet(int32_t k);

    Form1& form_;
};
