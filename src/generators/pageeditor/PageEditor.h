#pragma once
// The page editor the three generator windows share (setup, chapter and title
// menus): the page canvas PicCon with its rulers and guide lines, the page
// elements pressed, framed with ResizeBorder2 and dragged with snapping to the
// guides, the free texts and pictures lNew, the fonts, colours and shadows of
// the two text groups, the page's size, name, sound and background, and the
// commands of the pop-up menu of the elements (mnuOtherButtons). The window
// that holds it owns its own fixed elements, menus and drawing: it hands its
// caption group over (SetHeadingGroup), connects its elements (ConnectElement)
// and repaints when the editor asks (the repaint callback, its Form_Resize).
//
// The window measures in pixels; element positions are canvas pixels.

#include "canvas/RulerGuides.h"
#include "generators/pageeditor/PagePictures.h"
#include "generators/pageeditor/PageState.h"

#include <cstdint>
#include <functional>
#include <QList>
#include <QObject>
#include <QPointer>

class PageLabel;
class PageSection;
class PictureBox;
class QAction;
class QLineEdit;
class QMenu;
class QPainter;
class ResizeBorder;
class Ruler;

class PageEditor : public QObject {
    Q_OBJECT

public:
    PageEditor(QWidget& window, PageEditorParams params, std::function<void()> repaint);
    ~PageEditor() override;

    const PageEditorParams& Params() const { return params_; }
    QWidget& Window() const { return window_; }

    Ruler* rullerL;
    Ruler* rullerT;
    Ruler* rullerHide;
    PictureBox* PicCon;
    ResizeBorder* ResizeBorder2;
    QLineEdit* txtMenuName;  // hidden; mirrors the menu name
    // The free items: element 0 the hidden template of their font and colour, 1 on the items.
    QList<PageLabel*> lNew;
    RulerGuides Guides;
    int32_t RulerSize = 27;

    QMenu* mnuOtherButtons;
    QAction* mnuOtherText;
    QAction* mnuOtherPicture;
    QAction* mnuFontOther;
    QAction* mnuColorOther;
    QAction* mnuTextShadowColor;
    QAction* mnuTextShadowDepth;
    QAction* mnuAddText;
    QAction* mnuRemoveText;

    PageState Page;
    // The element pressed last (none before the first press); the element commands act on it.
    QPointer<PageLabel> SelectedLabel;
    float GrabX = 0;
    float GrabY = 0;
    int32_t SnappedLineH = 0;
    int32_t SnappedLineV = 0;
    PagePictures Pictures;

    // The caption group: the holder carries the group's font and colour; the
    // font followers take its font, the colour followers its colour.
    void SetHeadingGroup(PageLabel* holder, QList<PageLabel*> fontFollowers, QList<PageLabel*> colorFollowers);
    PageLabel* HeadingHolder() const { return heading_; }
    // The element's press, move and (with a double-click command) double click;
    // a right press opens menu, or mnuOtherButtons when menu is null.
    void ConnectElement(PageLabel& element, QMenu* menu = nullptr, std::function<void()> doubleClick = {});
    // The page menu the canvas opens on a right press.
    void SetPageMenu(QMenu* menu) { pageMenu_ = menu; }

    // Lays the rulers and the canvas out below a caption bar of that height.
    void PlaceRulers(int top);
    // The canvas fills the window's client area right of and below its top-left
    // corner; the rulers run along it. Returns the canvas size.
    QSize FitCanvas();

    // Element events.
    void ElementMouseDown(PageLabel& element, int Button, float X, float Y, QMenu* menu);
    void ElementMouseMove(int Button);
    // Snaps the control a frame moves to the guides, rows then columns, with
    // the grab offset of its press and the window's snapping memories (the
    // picture buttons' frame of the title and chapter windows uses it too).
    void SnapFramedControl(ResizeBorder& frame, const QPointF& grab, int32_t& snappedH, int32_t& snappedV);
    void ResizeBorder2_BeforeAction();
    void ResizeBorder2_OnAction(bool IsMove);
    void ResizeBorder2_AfterAction();
    // A click on the bare canvas: no element framed any more.
    void PicCon_Click();
    // A press on the bare canvas: the right button drops the selection and
    // opens the page menu; another drops it where the window says so.
    void PicCon_MouseDown(int Button);
    void rullerL_MouseDown(int Button, float Y);
    void rullerL_MouseMove(int Button, float Y);
    void rullerL_MouseUp(int Button, float Y);
    void rullerT_MouseDown(int Button, float X);
    void rullerT_MouseMove(int Button, float X);
    void rullerT_MouseUp(int Button, float X);
    void rullerL_Paint(QPainter& painter);
    void rullerT_Paint(QPainter& painter);

    // The commands of mnuOtherButtons.
    void CheckOtherButtonsSubMenu();
    void mnuOtherText_Click();
    void mnuOtherPicture_Click();
    void mnuFontOther_Click();
    void mnuColorOther_Click();
    void mnuTextShadowColor_Click();
    void mnuTextShadowDepth_Click();
    void mnuAddText_Click();
    void mnuRemoveText_Click();

    // The page commands.
    void mnuBackground_Click();
    void mnuWidth_Click();
    void mnuHeight_Click();
    void mnuName_Click();
    void txtMenuName_Change();
    void mnuSound_Click();
    void mnuClearSound_Click();
    void mnuHelp_Click();

    // The two text groups in the window's settings: the caption group's font
    // set "2" (read into its holder and handed to its followers; written from
    // heading, one of its labels), the free items' set "3", and their shadows.
    void ReadTextGroups(PageSection& section);
    void WriteTextGroups(PageSection& section, const PageLabel& heading) const;

    // The menu name as loaded: a blank appended unless it ends in one, shown in txtMenuName.
    void SetLoadedMenuName(const QString& name);
    // A free item is a member of lNew.
    static bool IsFreeItem(const PageLabel* element);
    // Draws an element's picture when it is a picture item: empty caption, a tag
    // naming a file that holds a picture (anything else draws nothing).
    void DrawElementPicture(QPainter& painter, const PageLabel& element);

    // A text or picture command of an element (also the track buttons').
    void SelectText(PageLabel& element);
    void SelectPicture(PageLabel& element);
    // The font and colour commands of a group of elements: the holder's font
    // or colour preset, the choice given to the holder and then to the followers.
    bool ChooseFont(PageLabel& holder, const QList<PageLabel*>& followers);
    bool ChooseColor(PageLabel& holder, const QList<PageLabel*>& followers);

signals:
    // The bare canvas dropped the selection: the window drops its own frames too.
    void SelectionDropped();

private:
    RulerAxis LeftAxis();
    RulerAxis TopAxis();
    void PaintRuler(QPainter& painter, const GuideLineArray& lines, const Ruler& ruler);
    void SnapAxis(ResizeBorder& frame, bool horizontal, float grab, int32_t& snapped);
    // The group of the selected element: the free items or the caption group.
    bool FreeGroup() const { return IsFreeItem(SelectedLabel); }
    TextShadow& GroupShadow() { return FreeGroup() ? Page.FreeItemShadow : Page.HeadingShadow; }
    void ResizeWindowBy(int dWidth, int dHeight);
    void Repaint() { repaint_(); }

    QWidget& window_;
    PageEditorParams params_;
    std::function<void()> repaint_;
    QMenu* pageMenu_ = nullptr;
    PageLabel* heading_ = nullptr;
    QList<PageLabel*> headingFont_;
    QList<PageLabel*> headingColor_;
};
