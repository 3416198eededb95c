#pragma once
// The chapter dialog: the title to make chapters for (or all titles), its
// streams, and how the chapters are made: exactly N chapters (or the points of
// an imported chapter file), one every N minutes, or a manual list checked
// against a preview of the movie. It writes nothing into the project: the
// chapter builder reads it after OK or Apply, and other commands drive it
// hidden, setting its controls from code and reading what its handlers work out.
//
// The program has one instance, loaded by its first use and destroyed when it
// unloads (Cancel, the close box, or the builder when it is done).

#include <memory>
#include <optional>
#include <QDialog>

class ListView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class PreviewPlayer;
class QTimer;
class QTreeWidgetItem;
class Slider;
class WebdingsButton;

class frmChap : public QDialog {
    Q_OBJECT

public:
    // Loads the window: settings, titles of the project, language texts.
    explicit frmChap(QWidget* mainWindow = nullptr);
    ~frmChap() override;

    // The title list and what choosing a title shows.
    QLabel* Label1;
    QComboBox* Combo1;  // "objectID|location" per title
    QCheckBox* chkAll;
    QLabel* Label2;
    QLabel* lblRuntime;
    QLabel* Label4;
    QLabel* lblStartFrame;
    QLabel* Label5;
    QLabel* lblEndFrame;
    ListView* lstTracks;

    // The modes.
    QGroupBox* Frame1;
    QRadioButton* optChapters;
    QLineEdit* txtChapters;
    QLabel* Label3;
    QLabel* lblCountTime;  // count mode's result; its tag: frames per chapter
    QPushButton* Command9;
    QListWidget* List1;  // imported chapter starts
    QRadioButton* optPerMin;
    QLineEdit* txtMinutes;
    QLabel* lblCountChapters;  // minutes mode's result; its tag: frames per chapter
    QRadioButton* Option1;

    // The manual list.
    QLabel* Label6;
    QLineEdit* txtStartFrame;
    QLabel* Label7;
    QLineEdit* txtEndFrame;
    QLabel* Label8;
    QLineEdit* txtName;
    QPushButton* Command7;
    QPushButton* Command8;
    QLabel* lblEdit;
    ListView* ListView1;

    // The preview player.
    QLabel* Picture2;
    QLabel* lblMovieInfo;
    Slider* SliderMoveMultimedia;
    WebdingsButton* Command3;
    WebdingsButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QLabel* lblStepFrames;
    QLineEdit* txtStepFrames;
    QLabel* lblFrame;
    QLabel* lblTime;
    QTimer* Timer1;

    QPushButton* Command2;   // Ok
    QPushButton* Command10;  // Apply
    QPushButton* Command1;   // Cancel
    QPushButton* Command11;  // Help

    bool IsFromTxt = false;  // the count mode takes the imported chapter starts
    bool IsApply = false;    // last left with Apply
    QString PlayerAlias;
    float MovieFPS = 0;
    QTreeWidgetItem* EditItem = nullptr;  // the manual row in edit
    bool SliderSetByCode = false;

    // Loads the selected title: its streams, runtime, frames, results and chapters.
    void Combo1_Click();
    // Selects a title; when it is selected already, loads it again all the same.
    void SelectTitle(int index);
    void CalcChapters();
    void chkAll_Click();
    void optChapters_Click();
    void optPerMin_Click();
    void Option1_Click();
    void txtChapters_Change();
    void txtMinutes_Change();
    void txtStepFrames_Change();
    void lblFrame_Click();
    void Command2_Click();
    void Command10_Click();
    void Command1_Click();
    void Command11_Click();
    // The preview player.
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void SliderMoveMultimedia_Change();
    void Timer1_Timer();
    // Sends the movie to the frame in txtEndFrame; a frame outside the title's
    // frames only beeps.
    void GoToFrame();
    void Form_KeyDown(int KeyCode, int Shift);
    void EnablePlayCommands(bool Enable);
    // The manual list's entry boxes, their labels and buttons, the list, and
    // the player's frame and time.
    void EnableManually(bool Enable);

    // The manual list (frmChapManual.cpp). Insert a row after the selected one,
    // or update the row in edit.
    void Command7_Click();
    // Deletes the selected row.
    void Command8_Click();
    // Puts the selected row in edit.
    void ListView1_DblClick();
    // Proposes as name the number of a row inserted after the clicked one.
    void ListView1_ItemClick(QTreeWidgetItem* Item);
    void ListView1_KeyDown(int KeyCode, int Shift);
    // Enter inserts, Ctrl+Enter goes to the frame, Shift+Enter gives the frame
    // before the next key frame; KeyCode becomes 0 when the key was Enter.
    void txtEndFrame_KeyDown(int& KeyCode, int Shift);
    void txtName_GotFocus();
    // Imports a chapter file; released with the right button, clears the import.
    void Command9_Click();
    void Command9_MouseUp(int Button);

    // Closes the movie and destroys the window once control is back in the
    // event loop; the instance is forgotten at once.
    void Unload();

    // Cancel, Escape and the close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTitleControls();
    void BuildModeControls();
    void BuildManualControls();
    void BuildPlayerControls();
    void BuildCommandButtons();
    void ConnectHandlers();
    void Form_Load();
    void FillTitles();
    void LeaveManualMode();
    // Ends an edit of the manual list: Command7 gets its caption back.
    void EndEdit();
    void EndBeforeNextKeyFrame();
    // OK and Apply alike: false when the click is to be ignored.
    bool AcceptChoices();
    void ShowMovieInfo(const QString& text);
    // The movie named by the selected title item; nothing without a "|".
    std::optional<QString> SelectedMovie() const;
    // Opens the selected title's movie in the player.
    void OpenMovie();
    static QString SecondsToPlayTime(int32_t seconds);

    std::unique_ptr<PreviewPlayer> player_;
};

// The loaded chapter dialog, loading it (owned by mainWindow) when it is not.
frmChap& LoadChapterDialog(QWidget* mainWindow);
// The loaded chapter dialog, or nullptr.
frmChap* LoadedChapterDialog();
// Destroys a loaded chapter dialog (tests start afresh).
void ResetChapterDialog();
