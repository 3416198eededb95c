// The controls of the main window as they stand before start-up places them.

#include "mainwindow/Form1.h"

#include "canvas/CanvasButtons.h"
#include "canvas/Ruler.h"
#include "canvas/RulerGuides.h"
#include "helpviewer/TextFormat.h"
#include "mainwindow/ResourceIcons.h"
#include "mainwindow/Splitter.h"
#include "menus/MenuLanguages.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/treeview.h"
#include "project/ProjectTree.h"
#include "project/SimpleView.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/LangDoc.h"
#include "services/PropertyBag.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <utility>

namespace {

// A button of the toolbar, not laid on it yet.
QAction* NewButton(Toolbar& toolbar, const QString& key, const QString& toolTip, bool check = false) {
    auto* button = new QAction(toolTip, &toolbar);
    button->setObjectName(key);
    button->setToolTip(toolTip);
    button->setCheckable(check);
    return button;
}

QAction* AddButton(Toolbar& toolbar, const QString& key, const QString& toolTip, bool check = false) {
    QAction* button = NewButton(toolbar, key, toolTip, check);
    toolbar.addAction(button);
    return button;
}

// An empty gap of the given width between toolbar buttons, not laid on it yet.
QWidget* NewGap(Toolbar& toolbar, int width) {
    auto* gap = new QWidget(&toolbar);
    gap->setFixedWidth(width);
    return gap;
}

QFrame* HorizontalLine(QWidget* parent, const char* name, QPalette::ColorRole role) {
    auto* line = Named(new QFrame(parent), name);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, palette.color(role));
    line->setPalette(palette);
    return line;
}

}  // namespace

void Form1::BuildToolbar1() {
    Toolbar1 = Named(new Toolbar(client_), "Toolbar1");
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(16, 16));
    AddButton(*Toolbar1, "newXml", "New project");
    AddButton(*Toolbar1, "openXml", "Open project");
    AddButton(*Toolbar1, "save", "Save");
    AddButton(*Toolbar1, "saveAs", "Save As");
    Toolbar1->addSeparator();
    AddButton(*Toolbar1, "addTitle", "Add titles");
    AddButton(*Toolbar1, "addLang", "Add language menus");
    AddButton(*Toolbar1, "addMenu", "Add menu");
    Toolbar1->addSeparator();
    AddButton(*Toolbar1, "DivX", "Create DivX");
    AddButton(*Toolbar1, "NoCreateOverlays", "Do not create the overlays again", true);
    Toolbar1->addSeparator();
    AddButton(*Toolbar1, "options", "Options");
    AddButton(*Toolbar1, "help", "Help");
    Toolbar1->resize(Toolbar1->sizeHint());
    Line1 = HorizontalLine(client_, "Line1", QPalette::Light);
    Line2 = HorizontalLine(client_, "Line2", QPalette::Dark);
}

// The canvas toolbar shows with the canvas, which no project shows at start:
// its buttons are laid on it when it is first shown. Until then it is as high
// as the command toolbar, whose buttons of the same icon size make it so.
void Form1::BuildToolbarPic() {
    ToolbarPic = Named(new Toolbar(PicCon), "ToolbarPic");
    ToolbarPic->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolbarPic->setIconSize(QSize(16, 16));
    Toolbar& bar = *ToolbarPic;
    QWidget* colours = Named(NewGap(bar, 100), "plColors");
    canvasTools_ = {NewButton(bar, "buttonAdd", "New button", true),
                    NewButton(bar, "buttonDel", "Delete button"),
                    NewGap(bar, 20),
                    NewButton(bar, "shapeSelect", "Select the shape (overlayID) of active button"),
                    NewGap(bar, 10),
                    NewButton(bar, "shapeName", "Select overlay shape"),
                    NewButton(bar, "shapeLineWidth", "Select line width for special overlays"),
                    colours,
                    NewButton(bar, "color1", "color1"),
                    NewButton(bar, "color2", "color2"),
                    NewButton(bar, "color3", "color3"),
                    NewGap(bar, 30),
                    NewButton(bar, "lock", "Lock/unlock button position", true),
                    NewGap(bar, 30),
                    NewButton(bar, "previous", "Previous frame (right click to select manually)"),
                    NewButton(bar, "next", "Next frame (right click to select manually)"),
                    NewGap(bar, 15),
                    NewButton(bar, "play", "Play"),
                    NewButton(bar, "stop", "Stop"),
                    NewGap(bar, 5),
                    NewButton(bar, "closemovie", "Close movie, so buttons will be visible again"),
                    NewGap(bar, 20),
                    NewButton(bar, "help", "Help for menus")};
    ToolbarPic->resize(ToolbarPic->width(), Toolbar1->height());
    ToolbarPic->installEventFilter(this);
    // The label lies on the gap "plColors" and moves with it.
    lblOverlayColors = Named(new QLabel("Overlay colors", colours), "lblOverlayColors");
    lblOverlayColors->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QList<QAction*> Form1::CanvasToolbarButtons() const {
    if (canvasTools_.isEmpty()) return ToolbarPic->actions();
    QList<QAction*> buttons;
    for (QObject* tool : canvasTools_)
        if (auto* button = qobject_cast<QAction*>(tool)) buttons << button;
    return buttons;
}

// The buttons and gaps in their order, then the language's texts of the
// buttons, which go by their places on the toolbar.
void Form1::LayOnCanvasTools() {
    for (QObject* tool : std::exchange(canvasTools_, {})) {
        if (auto* button = qobject_cast<QAction*>(tool)) ToolbarPic->addAction(button);
        else
            ToolbarPic->addWidget(static_cast<QWidget*>(tool))->setObjectName(tool->objectName());
    }
    LoadTextForDesign(*this, *ToolbarPic);
}

void Form1::BuildStatus1() {
    Status1 = Named(new StatusBar(client_), "Status1");
    Status1->AddPanel("movie", 150);
    Status1->AddPanel("menu", 250, 1);
    Status1->AddPanel("last", 250);
    Status1->resize(Status1->sizeHint());
}

void Form1::BuildPanes() {
    TreeView1 = Named(new TreeViewWidget(client_), "TreeView1");
    TreeView1->SetTree(&Project().Tree());
    for (const char* key : {"attribute", "comment2", "node", "text", "procinstr"}) imlIcons.Add(key, LoadResIcon(key));
    lblDiax = new Splitter("lblDiax", client_);
    lblDiax2 = new Splitter("lblDiax2", client_);
    lblDiax->setGeometry(263, 0, 6, 400);
    lblDiax2->setGeometry(692, 0, 6, 400);
    connect(lblDiax, &Splitter::MouseDown, this, &Form1::lblDiax_MouseDown);
    connect(lblDiax, &Splitter::MouseMove, this, &Form1::lblDiax_MouseMove);
    connect(lblDiax, &Splitter::MouseUp, this, &Form1::lblDiax_MouseUp);
    connect(lblDiax2, &Splitter::MouseDown, this, &Form1::lblDiax2_MouseDown);
    connect(lblDiax2, &Splitter::MouseMove, this, &Form1::lblDiax2_MouseMove);
    connect(lblDiax2, &Splitter::MouseUp, this, &Form1::lblDiax2_MouseUp);

    PicCon = Named(new Container(client_), "PicCon");
    BuildToolbarPic();
    Picture1 = Named(new PictureBox(PicCon), "Picture1");
    Picture1->setGeometry(27, 56, 360, 288);
    Picture1->SetBackColor(0x404040);
    Picture1->Cls();
    Picture1->setFocusPolicy(Qt::ClickFocus);
    LoadCanvasTemplates(*this);
    rullerL = Named(new Ruler(QPalette::Base, PicCon), "rullerL");
    rullerL->setToolTip("Left click and drag on the ruler to create/move horizontal guide lines");
    rullerT = Named(new Ruler(QPalette::Base, PicCon), "rullerT");
    rullerT->setToolTip("Left click and drag on the ruler to create/move vertical guide lines");
    rullerHide = Named(new Ruler(QPalette::Button, PicCon), "rullerHide");
    rullerHide->setToolTip("Right click to clear all guide lines");
    rullerL->resize(27, 300);
    rullerT->resize(400, 27);
    LoadGuideLines();
    HScroll1 = Named(new QScrollBar(Qt::Horizontal, PicCon), "HScroll1");
    HScroll1->setGeometry(1, 400, 390, 17);
    VScroll1 = Named(new QScrollBar(Qt::Vertical, PicCon), "VScroll1");
    VScroll1->setGeometry(400, 30, 17, 370);
    lblMovieInfo = Named(new Label(PicCon), "lblMovieInfo");
    lblMovieInfo->hide();
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(500);

    PicCon2 = Named(new QFrame(client_), "PicCon2");
    PicCon2->setFrameShape(QFrame::StyledPanel);
    lblPropFor = Named(new QLabel(PicCon2), "lblPropFor");
    lblPropFor->setGeometry(4, 0, 300, 20);
    Properties1 = Named(new Properties(PicCon2), "Properties1");
    Properties1->Move(0, 20, 300, 160);
    TextFormat1 = Named(new TextFormat(PicCon2), "TextFormat1");
    TextFormat1->Move(0, 185, 300, 200);
    TextFormat1->DrawFirstWhenShown();           // the pane is hidden until a project is open
    TextFormat1->ReadProperties(PropertyBag());  // draws from here on

    lblWizard = Named(new Label(client_), "lblWizard");
    lblWizard->hide();
    Combo2 = Named(new QComboBox(client_), "Combo2");
    Combo2->hide();
}

// The property windows start as tool windows of their own; start-up makes them
// child windows of the client area.
void Form1::BuildPropertyWindows() {
    frmProp = new class frmProp(client_, MakingControls::WhenNeeded);
    frmPropMenu = new class frmPropMenu(client_, MakingControls::WhenNeeded);
    frmPropText = new class frmPropText(client_, MakingControls::WhenNeeded);
    for (QWidget* window : PropertyWindows()) window->setWindowFlags(Qt::Tool);
}

// The guide arrays, their templates in the guide colour of the settings, drawn
// over the page, and the rulers they are made on.
void Form1::LoadGuideLines() {
    guides_ = std::make_unique<RulerGuides>();
    guides_->rullerL = rullerL;
    guides_->rullerT = rullerT;
    guides_->rullerHide = rullerHide;
    guides_->View = Named(new GuideLinesView(guides_->lineH, guides_->lineV, Picture1), "GuideLines");
    guides_->View->resize(Picture1->size());
}

// Made as start-up would have left it: hidden over TreeView1, with its
// pictures, right above it and after it in the tab order.
TreeViewWidget* Form1::tv2() {
    if (simpleView_) return simpleView_;
    simpleView_ = Named(new TreeViewWidget(client_, ViewModel::WhenShown), "tv2");
    simpleView_->SetTree(&SimpleTree());
    simpleView_->hide();
    simpleView_->setGeometry(TreeView1->geometry());
    simpleView_->ImageList() = imlIcons.Icons();
    simpleView_->stackUnder(TreeView1);
    TreeView1->stackUnder(simpleView_);
    setTabOrder(TreeView1, simpleView_);
    connect(simpleView_, &TreeViewWidget::NodeClick, this, &Form1::tv2_NodeClick);
    LoadTextForDesign(*this, *simpleView_);
    return simpleView_;
}

QComboBox* Form1::MenuLanguageCodes() {
    if (Combo2->count() == 0) AddLanguages(*this);
    return Combo2;
}

QList<QWidget*> Form1::PropertyWindows() const {
    return {frmPropText.Unmade(), frmProp.Unmade(), frmPropMenu.Unmade()};
}
