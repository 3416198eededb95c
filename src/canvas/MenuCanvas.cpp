#include "canvas/MenuCanvas.h"

#include "canvas/CanvasButtons.h"
#include "mainwindow/Form1.h"
#include "mainwindow/MainState.h"
#include "media/mAVIDecs.h"
#include "menus/MenuActionIDs.h"
#include "menus/MenuBackground.h"
#include "menus/MenusState.h"
#include "overlays/OverlayMenus.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TextOverlays.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/Module1.h"

#include <algorithm>
#include <QLabel>
#include <QListWidget>

namespace {

bool IsElement(const TreeNode* node, const char* name) { return TextEquals(node->Text(), QLatin1String(name)); }

int Pixels(const TreeNode* rectangle, const char* name) {
    return rectangle ? static_cast<int>(RoundHalfEven(Val(Project().GetPropertyInNode(rectangle, name)))) : 0;
}

// The overlay of laid-out button Index from its record: placed by its Position
// (else 6 pixels around the button), in the menu's colours, with its Shape's
// picture; a record without Shape shows "rectangle_.bmp" when there is one.
void LoadOverlay(Form1& form, int32_t Index, const ExtraInfo& record) {
    TransPaint& overlay = *CanvasShape(form, Index);
    QString shape = QStringLiteral("*Rect");
    int32_t lineWidth = 3;
    if (record.Parsed()) {
        shape = record.Has("Shape") ? record.Attr("Shape") : QString();
        if (record.Has("width")) lineWidth = RecordWhole(record.Attr("width"));
    }
    if (record.Has("Position")) {
        SetControlTag(overlay, record.Attr("Position"));
        PlaceShapeFromTag(form, Index, false);
    } else {
        overlay.Move(CanvasLabel(form, Index)->geometry().adjusted(-6, -6, 6, 6));
    }
    SetMenuColors(overlay);
    const QString generator = GetFuncToCallFromSpecialOverlay(shape.startsWith('*') ? shape : QString());
    if (shape.isEmpty()) {
        const QString frame = OverlayBitmapPath(QStringLiteral("rectangle_"));
        if (FileExists(frame)) overlay.SetFilename(frame);
    } else if (generator == QLatin1String("CreateText")) {
        CreateTextOverlay(form, Index, false, QString());
    } else if (!generator.isEmpty()) {
        overlay.SetDIBFromFunc(generator, lineWidth);
    } else if (!shape.startsWith('*')) {
        overlay.SetFilename(OverlayBitmapPath(shape));
    }
}

void LayOutButton(Form1& form, const TreeNode* button) {
    const int32_t index = LoadCanvasButton(form);
    QLabel* label = CanvasLabel(form, index);
    const TreeNode* rectangle = nullptr;
    for (const TreeNode* child = button->Child(); child && !rectangle; child = child->Next())
        if (IsElement(child, "menurectangle")) rectangle = child;
    label->setGeometry(Pixels(rectangle, "left"), Pixels(rectangle, "top"), Pixels(rectangle, "width"),
                       Pixels(rectangle, "height"));
    const QString id = Project().GetPropertyInNode(button, QStringLiteral("objectid"));
    SetControlTag(*label, id);
    label->setText(id);
    label->show();
    LoadOverlay(form, index, ExtraInfo(button->Tag()));
}

void LoadMenuColors(const TreeNode* menu) {
    const ExtraInfo record(menu->Tag());
    MainWindowState& state = MainState();
    const MainWindowState defaults;
    auto color = [&](const char* name, int32_t fallback) {
        return record.Has(name) ? static_cast<int32_t>(Val(record.Attr(name))) : fallback;
    };
    state.MenuColor1 = color("Color1", defaults.MenuColor1);
    state.MenuColor2 = color("Color2", defaults.MenuColor2);
    state.MenuColor3 = color("Color3", defaults.MenuColor3);
}

// The background video's track and source, and the streams of its file.
void LoadMenuVideo(const TreeNode* menu) {
    MainWindowState& state = MainState();
    const ProjectTree& project = Project();
    TreeNode* track = GetNodeByKey("k" + project.GetPropertyInNode(menu, QStringLiteral("backgroundvideoid")));
    state.MenuVideoTrackNode = TreeNodeRef(track);
    TreeNode* source = nullptr;
    if (track) {
        const QString sourceID = project.GetPropertyInNode(track, QStringLiteral("mediasourceid"));
        source = sourceID.isEmpty() ? track : GetNodeByKey("k" + sourceID);
    }
    state.MenuVideoSourceNode = TreeNodeRef(source);
    const QString file = FollowMenuBackground(menu->Key().mid(1)).file;
    const int32_t streams = FileExists(file) ? CountMediaStreams(file) : 0;
    state.MenuStreamCount = streams > 0 ? std::min(streams, 2) : 2;
}

// The enter and exit lists of the menu property window, and their lines 4 and 5.
void FillMenuActions(Form1& form) {
    const MenusState& menus = Menus();
    Properties& lines = *form.frmPropMenu->Properties1;
    const std::pair<QListWidget*, QString> actions[] = {{form.frmPropMenu->lstEnter, menus.MenuEnterActionID},
                                                        {form.frmPropMenu->lstExit, menus.MenuExitActionID}};
    int line = 4;
    for (const auto& [list, id] : actions) {
        list->clear();
        lines.ClearItemsInCombo(line);
        if (!id.isEmpty()) {
            list->addItem(id);
            lines.AddItemsInCombo(line, id);
            lines.SetCaption(line, 2, id);
        }
        ++line;
    }
}

}  // namespace

void ParceMenu(Form1& form, TreeNode* menu) {
    ClearCanvasButtons(form);
    MainWindowState& state = MainState();
    const ProjectTree& project = Project();
    state.CurrentMenuID = static_cast<int32_t>(Val(project.GetPropertyInNode(menu, QStringLiteral("objectid"))));
    LoadActionsFromMenu();
    FillMenuActions(form);
    LoadMenuColors(menu);
    state.MenuButtonIDs.clear();
    state.ButtonsCount = 0;
    for (const TreeNode* child = menu->Child(); child; child = child->Next()) {
        if (!IsElement(child, "buttonmenu")) continue;
        LayOutButton(form, child);
        const QString id = ControlTag(*CanvasLabel(form, HighestCanvasIndex(form)));
        if (!state.MenuButtonIDs.contains(id)) state.MenuButtonIDs << id;
        ++state.ButtonsCount;
    }
    UpdateListsWithButtons(form);
    form.frmPropMenu->Properties1->SetCaption(3, 2,
                                              project.GetPropertyInNode(menu, QStringLiteral("startingmenuitemid")));
    LoadMenuVideo(menu);
    form.EnableMenuProp(true);
}

void Label1_Click(Form1& form, int16_t Index) {
    MainWindowState& state = MainState();
    QLabel* label = CanvasLabel(form, Index);
    if (state.PickButtonMode || !label) return;
    if (TransPaint* previous = CanvasShape(form, state.SelectedButtonIndex)) previous->hide();
    WrapSelectionFrame(form, label);
    AddPropertiesButton(form, Index, true);
    state.SelectedButtonIndex = Index;
    if (TransPaint* overlay = CanvasShape(form, Index)) {
        overlay->show();
        overlay->raise();
    }
    const TreeNode* button = GetNodeByKey("k" + ControlTag(*label));
    const ExtraInfo record(button ? button->Tag() : QString());
    if (!record.Parsed()) state.CurrentShapeName = QStringLiteral("*Rect");
    else if (record.Has("Shape"))
        state.CurrentShapeName = record.Attr("Shape");
    SetOverlayCheckItem(form, state.CurrentShapeName + QStringLiteral(".bmp"));
    form.ToolbarPicButton(QStringLiteral("shapeLineWidth"))
        ->setEnabled(state.CurrentShapeName.startsWith('*') && state.CurrentShapeName != QLatin1String("*Text"));
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel"}) form.ToolbarPicButton(key)->setEnabled(true);
    form.Item(QStringLiteral("mnuRemoveButton"))->setEnabled(true);
    if (state.CurrentShapeName == QLatin1String("*Text")) {
        form.frmPropText->show();
        CreateTextOverlay(form, Index, true, QString());
    } else {
        form.frmPropText->hide();
    }
}

void PlaceShapeFromTag(Form1& form, int32_t Index, bool IsMove) {
    TransPaint* overlay = CanvasShape(form, Index);
    const QLabel* label = CanvasLabel(form, Index);
    if (!overlay || !label) return;
    if (ControlTag(*overlay).isEmpty()) SetControlTag(*overlay, QStringLiteral("6 6 -12 -12"));
    const QRect place = PlaceOverlay(label->geometry(), ParseOverlayPosition(ControlTag(*overlay)));
    overlay->Move(place.x(), place.y(), IsMove ? overlay->width() : place.width(),
                  IsMove ? overlay->height() : place.height());
}

QList<QWidget*> CanvasButtons(const Form1& form) {
    QList<QWidget*> buttons = form.Picture1->findChildren<QWidget*>("Label1", Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(),
              [](QWidget* a, QWidget* b) { return a->property("Index").toInt() < b->property("Index").toInt(); });
    return buttons;
}

void SetOverlayCheckItem(Form1& form, const QString& path) {
    if (QAction* item = OverlayMenuItem(form, path.size() > 4 ? path.chopped(4) : path)) CheckOverlayItem(*item);
}
