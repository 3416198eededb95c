#pragma once
// The chapter-menu window: the chapter menu of one title as pages of picture
// buttons, one per chapter (a thumbnail of the chapter's frame inside the
// border picture, with its caption below), 6 or 8 to a page, with the page's
// title, navigation items and free items edited with the generators' page
// editor. Every value belongs to one window instance: the new-project wizard
// drives several, hidden, with the title list disabled.

#include "generators/chaptermenu/ChapterFrames.h"
#include "generators/pageeditor/PagedButtonsWindow.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

class PageLabel;
class PictureBox;
class QComboBox;
class QLineEdit;

// A chapter's button besides its label lbl(i): the frame it shows (PictureP's
// picture), that frame's number as text (PictureP's tag), its caption
// (Picture1's tag) and the chapter's objectID (empty for a title without chapters).
struct ChapterButton {
    QImage Frame;
    QString FrameTag;
    QString Caption;
    QString ChapterID;
};

class frmVisualMenuForChapters : public PagedButtonsWindow {
    Q_OBJECT

public:
    explicit frmVisualMenuForChapters(Form1& mainWindow);
    ~frmVisualMenuForChapters() override;

    QComboBox* Combo1;  // the titles: objectID "|" location
    Label* Label9;
    Label* Label10;         // "Motion in sec"
    QLineEdit* Text1;       // the motion length in seconds
    QPushButton* Command2;  // "Background"
    QPushButton* Command3;  // the border picture; its tag holds the picture's path
    // Command1 is "Create"; Command4 "Ok": while the wizard drives the window
    // (its title list disabled) the one is hidden and the other shown.

    PageLabel* Label11;  // "Setup"
    // The chapter buttons: element 0 the hidden template (the captions' font and colour).
    QList<PageLabel*> lbl;
    QList<ChapterButton> Chapters;  // by the same index

    bool SetupHiddenByPaging = false;  // Label11 hidden on a page after the first
    int32_t WhatOverlay = 0;           // 0 the button's shape, 1 its caption's text
    // Decodes the thumbnails still missing after a title is chosen, one at each
    // tick, so the window takes input between them.
    QTimer tmrThumbnails;

    // Lays the window out and draws the page into box (the window's PicCon):
    // the background, the chapter buttons of the page with their captions, the
    // shadows of the captions and free texts and the pictures of the picture items.
    void DrawChapterCanvas(PictureBox& box);
    // The border picture stretched to a button's size, kept while the border stays; null without one.
    QImage BorderPicture(const QSize& size);
    void LoadDefValues();
    void SaveDefValues();
    // The chapter menus of the chosen title, one per page, each with its menu
    // video (still, or moving thumbnails for Text1 seconds), its chapter buttons
    // playing their chapters, Previous and Next leading between the pages, and
    // the Main and Setup buttons handed back for the caller to link. Returns the
    // first page's menu, "" when the run stopped; MainMenusID gets every page's
    // Main button and MenuPagesID every page's menu, SetupID the Setup button.
    QString CreateFile(QString& UseThisName, QStringList* MainMenusID, QStringList* MenuPagesID, QString& SetupID,
                       bool ShowMsgAtEnd);

    void Combo1_Click();
    // Decodes the next missing thumbnail; stops the timer when none is left.
    void tmrThumbnails_Timer();
    // Decodes every missing thumbnail now (the creation and the wizard need them all).
    void CompleteThumbnails();
    // Whether the menu gets a Setup item: shown on page 1, and on a later page
    // kept for paging to show when it comes back to page 1.
    void ShowSetupItem(bool shown);
    QList<PageLabel*>& PictureButtons() override { return lbl; }

    void ResizeBorder1_AfterAction(bool IsMove);
    void mnuFrame_Click() override;
    void mnuSetCaption123_Click();
    void mnuSetMotionInSecs_Click() override;
    void mnuOverlay_Click() override;
    void mnuButtonFont_Click() override;
    void mnuButtonFontColor_Click() override;

    void Command1_Click() override;
    void Command2_Click();
    void Command3_Click();
    void Form_Resize() override;
    bool DrivenByWizard() const override;
    void PicCon_Click();
    void mnuSetSettings_Click() override { SaveDefValues(); }

protected:
    void Form_Unload() override { tmrThumbnails.stop(); }
    QList<QPointF> AutoPlaces() override;
    void SetPageControls(int32_t pages) override;
    QString ButtonCaption(int Index) override { return Chapters[Index].Caption; }
    void SetButtonCaption(int Index, const QString& caption) override { Chapters[Index].Caption = caption; }

private:
    void BuildToolbar();
    void BuildPage();
    void BuildMenus();
    void Form_Load();
    // Chapter button n, loaded as a copy of the template when missing.
    PageLabel& ChapterLabel(int n);
    // The border picture from a file; false (and nothing changed) when it holds none.
    bool LoadBorder(const QString& path);
    void ShowMessagePanel(bool on);

    ChapterFrames frames_;
    QList<int> pendingThumbnails_;
};

// The chapter-menu command of the main window: shows the window modally.
void ShowVisualMenuForChapters(Form1& form);
