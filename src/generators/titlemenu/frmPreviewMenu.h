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

#include "generators/pageeditor/PagedButtonsWindow.h"

#include <cstdint>
#include <QList>
#include <QString>
#include <QStringList>

class PageLabel;
class PictureBox;

// Its button menu's mnuShape has the frame picture's path as its tag.
class frmPreviewMenu : public PagedButtonsWindow {
    Q_OBJECT

public:
    explicit frmPreviewMenu(Form1& mainWindow);
    ~frmPreviewMenu() override;

    QPushButton* Command2;  // "?": help
    // Command1 is hidden; Command4 on the canvas hides the window.

    // The picture buttons: element 0 the hidden template (the captions' font
    // and colour), element i the button of movie i; its tag is the caption.
    QList<PageLabel*> Label4;
    // The hidden holders of the movies' frames, by the same index; each one's
    // tag is the movie's location as listed.
    QList<PictureBox*> Picture1;
    PictureBox* PictureP;  // the creation draws each page on it

    int32_t OverlayKind = 0;  // 0 the button's shape, 1 its caption's text

    QString& MenuBaseName();
    QString FramePicturePath() const;

    // The buttons from the several-movies dialog's list, laid out on their pages.
    void LoadImages();
    void LoadDefValues();
    void SaveDefValues();
    // The title menus from the pages (one menu per page); fills the lists
    // given, from index 1, with each page's Main button and menu.
    void CreateFile(QString& UseThisName, QStringList* MainMenusID, QStringList* MenuPagesID, bool ShowMsgAtEnd);

    QList<PageLabel*>& PictureButtons() override { return Label4; }

    void ResizeBorder1_OnAction(bool IsMove) override;
    void ResizeBorder1_AfterAction(bool IsMove);
    void mnuFrame_Click() override;
    void mnuShape_Click();
    void mnuOverlay_Click() override;
    void mnuButtonFont_Click() override;
    void mnuButtonFontColor_Click() override;
    void mnuSetMotionInSecs_Click() override;
    void mnuSetSettings_Click() override { SaveDefValues(); }

    void Command1_Click() override;
    void Form_Resize() override;
    // The wizard hides its "Create...".
    bool DrivenByWizard() const override;
    // The program's one title window stays loaded.
    bool KeptLoaded() const override { return true; }

private:
    void BuildToolbar();
    void BuildPage();
    void BuildMenus();
    void Form_Load();
    // Picture button n and its holder, loaded as copies of the templates when missing.
    void LoadButton(int n);
    QList<QPointF> AutoPlaces() override;
    void SetPageControls(int32_t pages) override;
    QString ButtonCaption(int Index) override;
    void SetButtonCaption(int Index, const QString& caption) override;
    // The frame picture from a file; false (and nothing changed) when it holds none.
    bool LoadFramePicture(const QString& path);
};

// The program's title-menu window, loaded (hidden) when it is not.
frmPreviewMenu& LoadPreviewMenu(Form1& form);
// The loaded window, or nullptr.
frmPreviewMenu* LoadedPreviewMenu();
// Unloads the window from code.
void UnloadPreviewMenu();
