#pragma once
// The setup-menu window: the page of the setup menu of one title, with one
// button per audio track under the heading "Audio", one per subtitle track and
// a "None" button under "Subtitles", and a "Main menu" button, edited with the
// generators' page editor. Every value belongs to one window instance: the
// new-project wizard drives several, hidden, with the title list disabled.
// Its tool labels (Bar) are "Menu" (1) and "Create..." (2).

#include "generators/pageeditor/GeneratorWindow.h"

#include <QList>
#include <QString>

class LabelEx;
class ListView;
class PageLabel;
class PictureBox;
class QAction;
class QComboBox;
class QMenu;

class frmSetup : public GeneratorWindow {
    Q_OBJECT

public:
    explicit frmSetup(Form1& mainWindow);
    ~frmSetup() override;

    LabelEx* Label4;    // "Title"
    QComboBox* Combo1;  // the titles: objectID "|" location
    PageLabel* Label1;  // heading "Audio", holder of the caption group's font and colour
    PageLabel* Label2;  // heading "Subtitles"
    PageLabel* Label7;  // "Main menu"
    // The track buttons: element 0 the hidden template of each array.
    QList<PageLabel*> lA;
    QList<PageLabel*> lS;
    ListView* lstTracks;  // hidden: the chosen title's streams

    QMenu* mnuMenu;
    QMenu* mnuButtons;
    QAction* mnuButtonText;
    QAction* mnuButtonPicture;
    QAction* mnuButtonFont;
    QAction* mnuButtonColor;

    // Lays the window out and draws the page into box (the window's PicCon):
    // the background, the pictures of the picture items and the shadows of the
    // captions and free texts; the texts themselves are the labels'.
    void DrawSetupCanvas(PictureBox& box);
    void LoadDefValues();
    void SaveDefValues();
    // Makes the page the setup menu of the title chosen in Combo1 (SetupCreateFile.cpp):
    // its video named UseThisName (asked for when empty), the new menu's objectID
    // returned and its Main-menu button's in MainMenuID; "" when nothing was made.
    QString CreateFile(QString& UseThisName, QString& MainMenuID, bool ShowMsgAtEnd);

    void Form_Resize() override;
    bool DrivenByWizard() const override;
    void Combo1_Click();
    void TrackButton_DblClick();
    void mnuButtonText_Click();
    void mnuButtonPicture_Click();
    void mnuButtonFont_Click();
    void mnuButtonColor_Click();
    void mnuSetSettings_Click() { SaveDefValues(); }

private:
    void BuildControls();
    void BuildMenus();
    void Form_Load();
    // Track button n of an array, loaded as a copy of its template when missing.
    PageLabel& TrackButton(QList<PageLabel*>& buttons, int n);
    void FinishTrackButton(QList<PageLabel*>& buttons, int n);
};

// The setup-menu command of the main window: shows the window modally.
void ShowSetup(Form1& form);
