#pragma once
// The title-menu window: the title menu as pages of picture buttons, one per
// movie of the several-movies dialog's list (a frame of the movie inside the
// frame picture, its caption below), 6 or 8 to a page, with the page's title,
// navigation items and free items edited with the generators' page editor.
// The program has one instance, loaded on first use; a user's close only hides
// it, so it keeps its pages for the rest of the run.
//
// The page's name, sound, background and shadows live in Editor->Page:
// MenuBaseName is Page.NameForMenu, MenuSound Page.SoundForMenu,
// BackgroundPicture and the gradient colours Page.Background, the shadows
// Page.HeadingShadow (navigation texts) and Page.FreeItemShadow (free texts).

#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageHeadings.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/PictureButtons.h"

#include <cstdint>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class DesignerBar;
class Form1;
class Label;
class LabelEx;
class PageEditor;
class PageLabel;
class PictureBox;
class QAction;
class QCheckBox;
class QFrame;
class QMenu;
class QPushButton;
class QRadioButton;
class ResizeBorder;

// Its page captions, its button menu "Button" (mnuShape's tag holds the frame
// picture's path) and its page menu "Menu" come with its bases.
class frmPreviewMenu : public QDialog, public PageHeadings, public ButtonMenu, public PagesMenu {
    Q_OBJECT

public:
    explicit frmPreviewMenu(Form1& mainWindow);
    ~frmPreviewMenu() override;

    PageEditor* Editor;  // the canvas PicCon, rulers, guides, ResizeBorder2, free items, page state
    QFrame* Toolbar1;
    DesignerBar* Bar;       // the tool labels LabelEx1 0 to 2
    QRadioButton* Option1;  // "6/page"
    QRadioButton* Option2;  // "8/page"
    LabelEx* Label8;        // page "/" pages
    QPushButton* cmdBef;
    QPushButton* cmdNext;
    QCheckBox* Check1;      // "Same size"
    QPushButton* Command2;  // "?": help
    QPushButton* Command1;  // hidden "Create"
    QPushButton* Command4;  // "Ok" on the canvas: hides the window

    // The picture buttons: element 0 the hidden template (the captions' font
    // and colour), element i the button of movie i; its tag is the caption.
    QList<PageLabel*> Label4;
    // The hidden holders of the movies' frames, by the same index; each one's
    // tag is the movie's location as listed.
    QList<PictureBox*> Picture1;
    ResizeBorder* ResizeBorder1;  // frames the picture button pressed
    PictureBox* PictureP;         // the creation draws each page on it
    QFrame* picMsg;
    Label* lblMsg;
    QImage picTemp;  // the frame picture laid over every picture button

    QAction* mnuCreate;
    QMenu* mnuHidden;

    int32_t NumOfChapters = 0;
    int32_t ChaptersPerPage = 8;
    int32_t CurrentPage = 1;
    QList<float> ChapterLeft;  // 1 to NumOfChapters
    QList<float> ChapterTop;
    int32_t OverlayKind = 0;  // 0 the button's shape, 1 its caption's text
    float GrabX = 0;
    float GrabY = 0;
    int32_t SnappedGuideH = 0;
    int32_t SnappedGuideV = 0;

    QString& MenuBaseName();
    QString FramePicturePath() const;

    // The buttons from the several-movies dialog's list, laid out on their pages.
    void LoadImages();
    void LoadDefValues();
    void SaveDefValues();
    // The title menus from the pages (one menu per page); fills the lists
    // given, from index 1, with each page's Main button and menu.
    void CreateFile(QString& UseThisName, QStringList* MainMenusID, QStringList* MenuPagesID, bool ShowMsgAtEnd);

    void PlacePictures(bool AutoPlace, bool AlsoResizeForm);
    void SetPage(int32_t page);
    void cmdBef_Click();
    void cmdNext_Click();
    void Check1_Click();
    void Option1_Click() { ChoosePerPage(6); }
    void Option2_Click() { ChoosePerPage(8); }

    void Label4_MouseDown(int Index, int Button, float X, float Y);
    void Label4_MouseMove(int Button);
    void Label4_DblClick(int Index);
    void ResizeBorder1_OnAction(bool IsMove);
    void ResizeBorder1_AfterAction(bool IsMove);
    void mnuFrame_Click();
    void mnuShape_Click();
    void mnuOverlay_Click();
    void mnuButtonFont_Click();
    void mnuButtonFontColor_Click();
    void mnuSameSize_Click();
    void mnuSetMotionInSecs_Click();
    void mnuSetSettings_Click() { SaveDefValues(); }

    void Command1_Click();
    void Command4_Click() { hide(); }
    // Lays the window out and draws the page on the canvas.
    void Form_Resize();
    void Form_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void BuildPage();
    void BuildMenus();
    void Form_Load();
    // Picture button n and its holder, loaded as copies of the templates when missing.
    void LoadButton(int n);
    void ChoosePerPage(int32_t perPage);
    void DropButtonSelection();
    void SetPageControls(int32_t pages);
    // The frame picture from a file; false (and nothing changed) when it holds none.
    bool LoadFramePicture(const QString& path);
    void DrawPage();

    Form1& mainWindow_;
    PageSurface surface_;            // the renderer's
    QHash<quint64, QImage> frames_;  // the frame picture stretched, by size
};

// The program's title-menu window, loaded (hidden) when it is not.
frmPreviewMenu& LoadPreviewMenu(Form1& form);
// The loaded window, or nullptr.
frmPreviewMenu* LoadedPreviewMenu();
// Unloads the window from code.
void UnloadPreviewMenu();
