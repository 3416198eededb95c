#pragma once
// The options dialog: four pages of program-wide options. Loading copies every
// option into the controls; OK stores them in Settings(), applies some to the
// main window at once (the auto-save timer, the colours of the canvas buttons
// and guide lines) and writes them to section "General" of the settings file;
// Cancel, Esc and the close box drop the changes. Two changes act at once and
// survive Cancel: an overlay colour chosen on a swatch, and the hidden switch
// Label12, which turns ShowDebugMessage on or off and writes it.
//
// Code that sets a check box or selects an option button runs the same handler
// as the user's click (toggled), as loading relies on.

#include <cstdint>
#include <QDialog>
#include <QList>

class Form1;
class FrameNew;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TabStrip;

// Shows frmOptions modally; it writes the options it changes before it closes.
void ShowOptions(Form1& form);

class frmOptions : public QDialog {
    Q_OBJECT

public:
    // Loads the window from the options, centred over the main window.
    explicit frmOptions(Form1& mainWindow);
    // Cancel, Esc and the close box.
    void reject() override;

    // Fills List1 with the built-in shapes, a separator and the overlay
    // pictures, and selects DefOverlay.
    void LoadDefOverlays();

    void OKButton_Click();
    void CancelButton_Click();
    void TabStrip1_Click();
    void chkAutoSave_Click();
    void chkDeleteTemp_Click();
    void chkDonNotInvolveCliExe_Click();
    void chkDeleteDivX_Click();
    void optUseCli_Click();
    void optUseVirtualDubMod_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void lblColor_Click(int Index);
    void lblButtonColor_Click();
    void lblGuideColor_Click();
    void Command1_Click();
    void Command2_Click();
    // X and Y in pixels from the label's top-left corner.
    void Label12_MouseDown(int Button, int Shift, float X, float Y);
    void Label12_MouseMove(int Button, int Shift, float X, float Y);
    void Label12_MouseUp(int Button, int Shift, float X, float Y);

    // The colour a swatch stands for: blue*65536 + green*256 + red.
    static int32_t BackColor(const QLabel& swatch);
    // Whether Label12 is armed: pressed, and the pointer on it.
    bool Label12Armed() const;

    TabStrip* TabStrip1;
    QFrame* TabPane;            // the tab strip's frame around the pages
    QList<QWidget*> fmOptions;  // the pages, tab k showing fmOptions[k - 1]
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* Label12;

    // "General"
    QGroupBox* Frame1;
    QCheckBox* chkAutoSave;
    QLineEdit* txtAutoSaveMin;
    QLabel* Label4;
    QCheckBox* chkRunDivX;
    QCheckBox* chkDeleteDivX;
    QCheckBox* chkDeleteBmp;
    QCheckBox* chkAddPauseDivX;
    QCheckBox* chkAddPauseOverlays;
    QCheckBox* chkDeleteTemp;
    QCheckBox* chkErrors;
    QLabel* Label1;
    QComboBox* Combo1;

    // "Menus"
    FrameNew* FrameNew3;
    QList<QLabel*> lblColor;
    QList<QLabel*> Label2;
    FrameNew* FrameNew5;
    QRadioButton* optUseVirtualDubMod;
    QCheckBox* chkOnlyVD;
    QRadioButton* optUseCli;
    QCheckBox* chkDonNotInvolveCliExe;
    QPushButton* Command2;
    QCheckBox* chkShowDOScli;
    FrameNew* FrameNew2;
    QRadioButton* optNothing;
    QRadioButton* optToMenu;
    QRadioButton* optToAction;

    // "More"
    FrameNew* FrameNew4;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QLineEdit* txtSaveDivXToFolder;
    QPushButton* Command1;
    FrameNew* FrameNew1;
    QRadioButton* optReplace;
    QRadioButton* optAdd_;

    // "Menus 2"
    FrameNew* FrameNew6;
    QRadioButton* optOverlayPosSame;
    QRadioButton* optOverlayPos6;
    QLabel* Label3;
    QListWidget* List1;
    QLabel* Label7;
    QLabel* lblGuideColor;
    QLabel* Label5;
    QLabel* lblButtonColor;

protected:
    // Clicks on the swatches, and Label12's presses, moves and releases.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void BuildGeneralPage(QWidget* page);
    void BuildMenusPage(QWidget* page);
    void BuildMorePage(QWidget* page);
    void BuildMenus2Page(QWidget* page);
    void ConnectEvents();
    void Form_Load();
    void PlacePages();
    void PlaceGeneralRows();
    // The output folder of Option3 names an existing folder; else tells the user and shows it.
    bool OutputFolderChecked();
    void StoreOptions();
    void ApplyCanvasColors();
    void WriteOptions();
    void SetLabel12Armed(bool armed);
    void ToggleDebugMessages();

    Form1& form_;
};
