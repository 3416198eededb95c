#pragma once
// The chapter-menu window: the chapter menu of one title as pages of picture
// buttons, one per chapter (a thumbnail of the chapter's frame inside the
// border picture, with its caption below), 6 or 8 to a page, with the page's
// title, navigation items and free items edited with the generators' page
// editor. Every value belongs to one window instance: the new-project wizard
// drives several, hidden, with the title list disabled.

#include "generators/chaptermenu/ChapterFrames.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageHeadings.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/PictureButtons.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

class DesignerBar;
class Form1;
class Label;
class LabelEx;
class PageEditor;
class PageLabel;
class PictureBox;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class ResizeBorder;

// A chapter's button besides its label lbl(i): the frame it shows (PictureP's
// picture), that frame's number as text (PictureP's tag), its caption
// (Picture1's tag) and the chapter's objectID (empty for a title without chapters).
struct ChapterButton {
    QImage Frame;
    QString FrameTag;
    QString Caption;
    QString ChapterID;
};

// Its page captions, its button menu "Button" and its page menu "Menu" come with its bases.
class frmVisualMenuForChapters : public QDialog, public PageHeadings, public ButtonMenu, public PagesMenu {
    Q_OBJECT

public:
    explicit frmVisualMenuForChapters(Form1& mainWindow);
    ~frmVisualMenuForChapters() override;

    PageEditor* Editor;  // the canvas PicCon, rulers, guides, ResizeBorder2, free items, page state
    QFrame* Toolbar1;
    DesignerBar* Bar;   // the tool labels LabelEx1 0 to 2
    QComboBox* Combo1;  // the titles: objectID "|" location
    QPushButton* cmdBef;
    LabelEx* Label8;  // page "/" pages
    Label* Label9;
    QPushButton* cmdNext;
    QRadioButton* Option1;  // "6/page"
    QRadioButton* Option2;  // "8/page"
    QCheckBox* Check1;      // "Same size"
    Label* Label10;         // "Motion in sec"
    QLineEdit* Text1;       // the motion length in seconds
    QPushButton* Command1;  // "Create"
    QPushButton* Command2;  // "Background"
    QPushButton* Command3;  // the border picture; its tag holds the picture's path
    QPushButton* Command4;  // "Ok", shown while the wizard drives the window

    PageLabel* Label11;  // "Setup"
    // The chapter buttons: element 0 the hidden template (the captions' font and colour).
    QList<PageLabel*> lbl;
    QList<ChapterButton> Chapters;  // by the same index
    ResizeBorder* ResizeBorder1;    // frames the chapter button pressed
    QFrame* picMsg;
    Label* lblMsg;
    QImage picTemp;  // the border picture

    QAction* mnuCreate;
    QMenu* mnuHidden;

    int32_t NumOfChapters = 0;
    int32_t ChaptersPerPage = 8;
    int32_t CurrentPage = 1;
    QList<float> ChapterLeft;  // 1 to NumOfChapters
    QList<float> ChapterTop;
    bool SetupHiddenByPaging = false;  // Label11 hidden on a page after the first
    int32_t WhatOverlay = 0;           // 0 the button's shape, 1 its caption's text
    float ButtonPressX = 0;
    float ButtonPressY = 0;
    int32_t SnapGuideH = 0;
    int32_t SnapGuideV = 0;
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
    void PlacePictures(bool AutoPlace, bool AlsoResizeForm);
    void SetPage(int32_t page);
    void cmdBef_Click();
    void cmdNext_Click();
    void Check1_Click();
    void Option1_Click() { ChoosePerPage(6); }
    void Option2_Click() { ChoosePerPage(8); }

    void lbl_MouseDown(int Index, int Button, float X, float Y);
    void lbl_MouseMove(int Button);
    void lbl_DblClick(int Index);
    void ResizeBorder1_OnAction(bool IsMove);
    void ResizeBorder1_AfterAction(bool IsMove);
    void mnuFrame_Click();
    void mnuSetCaption123_Click();
    void mnuSetMotionInSecs_Click();
    void mnuOverlay_Click();
    void mnuSameSize_Click();
    void mnuButtonFont_Click();
    void mnuButtonFontColor_Click();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Form_Resize();
    void Form_Activate();
    void Form_Click();
    // F1 (112) opens the window's help; other keys pass on.
    void Form_KeyDown(int KeyCode);
    void PicCon_Click();
    void lblMsg_Change();
    void mnuSetSettings_Click() { SaveDefValues(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void BuildPage();
    void BuildMenus();
    void Form_Load();
    // Chapter button n, loaded as a copy of the template when missing.
    PageLabel& ChapterLabel(int n);
    void ChoosePerPage(int32_t perPage);
    void DropButtonSelection();
    void SetPageControls(int32_t pages);
    // The border picture from a file; false (and nothing changed) when it holds none.
    bool LoadBorder(const QString& path);
    void ShowMessagePanel(bool on);

    Form1& mainWindow_;
    ChapterFrames frames_;
    QList<int> pendingThumbnails_;
    PageSurface surface_;             // the renderer's
    QHash<quint64, QImage> borders_;  // the border picture stretched, by size
};

// The chapter-menu command of the main window: shows the window modally.
void ShowVisualMenuForChapters(Form1& form);
