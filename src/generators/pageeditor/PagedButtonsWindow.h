#pragma once
// What the title-menu and chapter-menu windows are alike in: a page of
// picture buttons that run over pages, 6 or 8 to a page, with the page's
// captions, its button menu "Button" and page menu "Menu", the page controls
// of the toolbar, the frame of the button pressed, the "Same size" switch and
// the picture every button is framed with; a button pressed, dragged (clinging
// to the guides) and renamed, and the current page's buttons put in their
// places. Each window makes its own controls and buttons, says where its
// automatic layout puts them and draws its page (Form_Resize).

#include "generators/pageeditor/GeneratorWindow.h"
#include "generators/pageeditor/PageHeadings.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/PictureButtons.h"

#include <cstdint>
#include <optional>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>

class LabelEx;
class PageLabel;
class QCheckBox;
class QRadioButton;

class PagedButtonsWindow : public GeneratorWindow, public PageHeadings, public ButtonMenu, public PagesMenu {
    Q_OBJECT

public:
    PagedButtonsWindow(Form1& mainWindow, const QString& name, const QString& title, PageEditorParams params);
    ~PagedButtonsWindow() override;

    QRadioButton* Option1 = nullptr;  // "6/page"
    QRadioButton* Option2 = nullptr;  // "8/page"
    LabelEx* Label8 = nullptr;        // page "/" pages
    QPushButton* cmdBef = nullptr;
    QPushButton* cmdNext = nullptr;
    QCheckBox* Check1 = nullptr;            // "Same size"
    ResizeBorder* ResizeBorder1 = nullptr;  // frames the picture button pressed
    QImage picTemp;                         // the picture every button is framed with
    QAction* mnuCreate = nullptr;
    QMenu* mnuHidden = nullptr;

    int32_t NumOfChapters = 0;
    int32_t ChaptersPerPage = 8;
    int32_t CurrentPage = 1;
    QList<float> ChapterLeft;  // 1 to NumOfChapters
    QList<float> ChapterTop;
    // Where the framed button was pressed, in pixels from its top-left corner.
    float GrabX = 0;
    float GrabY = 0;
    // The guides the dragged button clings to, 0 for none; they outlive a drag.
    int32_t SnappedGuideH = 0;
    int32_t SnappedGuideV = 0;

    // The picture buttons: element 0 the hidden template (the captions' font
    // and colour), element i the button of title or chapter i.
    virtual QList<PageLabel*>& PictureButtons() = 0;
    // Shows the current page's buttons at their places (AutoPlace: the
    // automatic layout's places first) and hides the others; a page beyond
    // the last becomes the last.
    void PlacePictures(bool AutoPlace, bool AlsoResizeForm);
    // What a Create makes of page: make's result, made with the page laid out
    // before the drawing fits the canvas to the window; the window is drawn
    // after, so that, painted while the run goes on, it shows the page being
    // made under that page's controls.
    template <typename Make>
    auto MadeFromPage(int32_t page, Make make) {
        CurrentPage = page;
        PlacePictures(false, false);
        auto made = make();
        Form_Resize();
        return made;
    }
    void Button_MouseDown(int Index, int Button, float X, float Y);
    void Button_MouseMove(int Button);
    // Asks for the button's caption.
    void Button_DblClick(int Index);
    // A step of a drag: the button clings to the guides it comes near.
    virtual void ResizeBorder1_OnAction(bool IsMove);
    // Makes the menus from the pages.
    virtual void Command1_Click() = 0;
    virtual void mnuFrame_Click() = 0;
    virtual void mnuOverlay_Click() = 0;
    virtual void mnuButtonFont_Click() = 0;
    virtual void mnuButtonFontColor_Click() = 0;
    virtual void mnuSetMotionInSecs_Click() = 0;
    virtual void mnuSetSettings_Click() = 0;
    void SetPage(int32_t page);
    void cmdBef_Click();
    void cmdNext_Click();
    void Check1_Click();
    void Option1_Click() { ChoosePerPage(6); }
    void Option2_Click() { ChoosePerPage(8); }
    void mnuSameSize_Click();
    void Form_Click();
    // F1 (112) opens the window's help page; other keys go on to the focused control.
    void Form_KeyDown(int KeyCode);

protected:
    // Button index: a copy of the template, its events connected.
    PageLabel* NewPictureButton(int index);
    // The automatic layout's places of buttons 1 to NumOfChapters (element 0 unused).
    virtual QList<QPointF> AutoPlaces() = 0;
    // The page counter, the page turns and what else a page shows.
    virtual void SetPageControls(int32_t pages) = 0;
    virtual QString ButtonCaption(int Index) = 0;
    virtual void SetButtonCaption(int Index, const QString& caption) = 0;

    // The toolbar's page controls, "Same size" and "Create" to their handlers.
    void ConnectToolbar();
    // The button menu, whose shape item runs shape and which holds the
    // window's own items before its same-size item; the page menu; "Create..."
    // (the caption of the tool label that runs the creation) and the hidden
    // menu holding the free items' menu.
    void BuildWindowMenus(const std::function<void()>& shape, const std::function<void(QMenu&)>& ownButtonItems = {});

    void mousePressEvent(QMouseEvent* event) override;

    // The pages of the buttons there are.
    int32_t Pages() const;
    void ChoosePerPage(int32_t perPage);
    void DropButtonSelection();
    // The buttons' picture from a file; false (and nothing changed) when it holds none.
    bool TakeButtonPicture(const QString& path);
    // A picture file for the buttons the user picks, starting at current;
    // nothing on cancel, or after its message for a file that holds no picture.
    std::optional<QString> ChooseButtonPicture(const QString& current);
    // The buttons' picture stretched to size, kept while the picture stays; null without one.
    QImage StretchedButtonPicture(const QSize& size);

private:
    QHash<quint64, QImage> stretched_;
};
