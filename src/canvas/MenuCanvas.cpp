/*
 * Rebuilds the canvas and the menu property window for one menu node of the project tree.
 * ParceMenu clears what the previous menu left, loads the menu's settings, then walks its children
 * once: buttons become labels with overlays, and other leaves go to property lines or into a
 * MenuValues that is shown after the walk. Much of the result lives in the shared CanvasState,
 * which the helpers read and write, so the order of the steps in ParceMenu matters.
 */
#include "canvas/MenuCanvas.h"

#include "canvas/CanvasBackground.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/CanvasToolbar.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MenuColors.h"
#include "canvas/MoveResize.h"
#include "canvas/PageSelection.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "menus/MenuActionIDs.h"
#include "menus/MenusState.h"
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

#include <limits>
#include <optional>
#include <QListWidget>
#include <QLocale>

namespace {

// What the layout gathers from the menu's children for the property window.
struct MenuValues {
    QString videoID;
    QString audioID;
    QString startingItem;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
};

bool IsElement(const TreeNode* node, const char* name) { return TextEquals(node->Text(), QLatin1String(name)); }

// Only the start is compared, because a leaf's text carries its value after the name, as in
// "left=40".
bool IsLeaf(const TreeNode* node, const char* name) { return TextStartsWith(node->Text(), QLatin1String(name)); }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t WholeValue(const TreeNode* leaf) { return static_cast<int32_t>(RoundHalfEven(Val(LeafValue(leaf->Text())))); }

// A number of a record, rounded; none when it does not fit a 32-bit integer.
std::optional<int32_t> RecordNumber(const QString& text, bool mustBeNumber) {
    bool ok = true;
    // The strict reading refuses text that is not wholly a number; Val takes the leading number
    // and gives 0 when there is none, so ok stays true.
    const double value = mustBeNumber ? QLocale::c().toDouble(text.trimmed(), &ok) : Val(text);
    const double whole = RoundHalfEven(value);
    // Checked while still a double, since converting an out-of-range double to an integer is
    // undefined: 3000000000 gives none.
    if (!ok || whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

// The enter and exit lists of the menu property window and the choices of its lines 4 and 5.
void FillMenuActions(Form1& form) {
    const MenusState& menus = Menus();
    Properties& lines = *form.frmPropMenu->Properties1;
    const std::pair<QListWidget*, QString> actions[] = {{form.frmPropMenu->lstEnter, menus.MenuEnterActionID},
                                                        {form.frmPropMenu->lstExit, menus.MenuExitActionID}};
    int line = 4;
    for (const auto& [list, id] : actions) {
        list->clear();
        if (!id.isEmpty()) list->addItem(id);
        lines.ClearItemsInCombo(line);
        if (!id.isEmpty()) lines.AddItemsInCombo(line, id);
        ++line;
    }
}

// The menu's colours (those it has), its lock and the background frame it shows.
int32_t LoadMenuSettings(Form1& form, const TreeNode* menu) {
    CanvasState& state = Canvas();
    int32_t frame = -1;
    bool lock = false;
    const ExtraInfo record(menu->Tag());
    if (record.Parsed()) {
        // The pointers lead straight into the canvas state: a colour that is missing from the
        // record or does not fit keeps the value already there.
        const std::pair<const char*, int32_t*> colors[] = {
            {"Color1", &state.MenuColor1}, {"Color2", &state.MenuColor2}, {"Color3", &state.MenuColor3}};
        for (const auto& [name, color] : colors)
            if (record.Has(name)) *color = RecordNumber(record.Attr(name), false).value_or(*color);
        if (record.Has("lock")) lock = Val(record.Attr("lock")) != 0;
        // A frame that is not a number shows the first frame.
        if (record.Has("frame")) frame = RecordNumber(record.Attr("frame"), true).value_or(-1);
    }
    CreateColorButtons(form, state.MenuColor1, state.MenuColor2, state.MenuColor3);
    form.ToolbarPicButton(QStringLiteral("lock"))->setChecked(lock);
    return frame;
}

// The overlay of button k from its record: placed by its Position, else grown
// by 6 pixels around the button, in the menu's colours, with the picture its
// Shape names. Placed before it is drawn, so that it is drawn once at its size.
void LoadOverlay(Form1& form, int32_t k, const QString& tag) {
    TransPaint& overlay = *CanvasShape(form, k);
    const ExtraInfo record(tag);
    QString shape = QStringLiteral("*Rect");
    int32_t lineWidth = 3;
    bool placed = false;
    if (!tag.isEmpty() && record.Parsed()) {
        // The ending is added here and taken off again below: "heart" becomes "heart.bmp", and
        // chopped(4) passes "heart" to OverlayBitmapPath. A record without a Shape leaves the name
        // empty and gets the rectangle_ bitmap, whereas a button with no readable record keeps
        // *Rect and line width 3.
        shape = record.Has("Shape") ? record.Attr("Shape") + QStringLiteral(".bmp") : QString();
        if (record.Has("width")) lineWidth = RecordWhole(record.Attr("width"));
        if (record.Has("Position")) {
            SetControlTag(overlay, record.Attr("Position"));
            PlaceShapeFromTag(form, k, false);
            placed = true;
        }
    }
    // Relies on the label having its final geometry: a button at (50, 60) of 100 by 40 gets an
    // overlay at (44, 54) of 112 by 52.
    if (!placed) overlay.Move(CanvasLabel(form, k)->geometry().adjusted(-6, -6, 6, 6));
    SetMenuColors(overlay);
    if (shape.isEmpty()) {
        const QString frame = OverlayBitmapPath(QStringLiteral("rectangle_"));
        if (FileExists(frame)) overlay.SetFilename(frame);
    } else if (shape == QLatin1String("*Text.bmp")) {
        CreateTextOverlay(form, k, false, QString());
    } else if (shape.startsWith('*')) {
        overlay.SetDIBFromFunc(GetFuncToCallFromSpecialOverlay(shape), lineWidth);
    } else {
        overlay.SetFilename(OverlayBitmapPath(shape.chopped(4)));
    }
}

void LayOutButton(Form1& form, const TreeNode* button, const TreeNode* rectangle) {
    const int32_t k = LoadCanvasButton(form);
    LabelExBorder& label = *CanvasLabel(form, k);
    // Starts from the new label's own geometry, so a coordinate the rectangle lacks keeps that
    // value. The move calls keep the size and the set calls keep the corner, so the leaves may
    // come in any order.
    QRect place = label.geometry();
    for (const TreeNode* leaf = rectangle->Child(); leaf; leaf = leaf->Next()) {
        if (!leaf->Text().contains('=')) continue;
        const int32_t value = WholeValue(leaf);
        if (IsLeaf(leaf, "left")) place.moveLeft(value);
        else if (IsLeaf(leaf, "top"))
            place.moveTop(value);
        else if (IsLeaf(leaf, "width"))
            place.setWidth(value);
        else if (IsLeaf(leaf, "height"))
            place.setHeight(value);
    }
    // Must come before LoadOverlay, which sizes an overlay without a Position from this geometry.
    label.setGeometry(place);
    // A key is one letter followed by the ID: "k12" gives "12".
    const QString id = button->Key().mid(1);
    SetControlTag(label, id);
    LoadOverlay(form, k, button->Tag());
    QStringList& ids = Canvas().MenuButtonIDs;
    if (!ids.contains(id)) ids << id;
    label.SetCaption(id);
    label.show();
}

// The background video's track and source, its frames, and the track taking
// the source's ExtraInfo when it has none.
void LoadVideoTrack(const TreeNode* leaf, MenuValues& values) {
    CanvasState& state = Canvas();
    values.videoID = QString::number(WholeValue(leaf));
    TreeNode* track = GetNodeByKey("k" + values.videoID);
    state.MenuVideoTrackNode = TreeNodeRef(track);
    // The track stands in as its own source until a mediasourceid leaf names another node. If that
    // node does not exist, the source becomes null and the tag copy at the end is skipped.
    state.MenuVideoSourceNode = TreeNodeRef(track);
    if (!track) return;
    for (const TreeNode* child = track->Child(); child; child = child->Next()) {
        if (IsLeaf(child, "mediasourceid"))
            state.MenuVideoSourceNode = TreeNodeRef(GetNodeByKey("k" + QString::number(WholeValue(child))));
        else if (IsLeaf(child, "endframe"))
            values.endFrame = WholeValue(child);
        else if (IsLeaf(child, "startframe"))
            values.startFrame = WholeValue(child);
    }
    const TreeNode* source = state.MenuVideoSourceNode.Get();
    if (track->Tag().isEmpty() && source) track->SetTag(source->Tag());
}

// The first element MenuRectangle among the button's children.
const TreeNode* RectangleOf(const TreeNode* button) {
    for (const TreeNode* child = button->Child(); child; child = child->Next())
        if (IsElement(child, "menurectangle")) return child;
    return nullptr;
}

MenuValues LayOutChildren(Form1& form, const TreeNode* menu) {
    MenuValues values;
    Properties& lines = *form.frmPropMenu->Properties1;
    static const std::pair<const char*, int> valueLines[] = {
        {"enteraction", 4}, {"exitaction", 5}, {"menutype", 6}, {"menuname", 7}};
    for (const TreeNode* child = menu->Child(); child; child = child->Next()) {
        const QString& text = child->Text();
        if (IsElement(child, "buttonmenu")) {
            // Counts each button element, also one without a rectangle, which gets no label; the
            // count can therefore exceed the number of buttons on the canvas.
            ++Canvas().ButtonsCount;
            if (const TreeNode* rectangle = RectangleOf(child)) LayOutButton(form, child, rectangle);
        } else if (IsLeaf(child, "backgroundvideoid") && text.contains('=')) {
            LoadVideoTrack(child, values);
        } else if (IsLeaf(child, "backgroundaudioid") && text.contains('=')) {
            values.audioID = QString::number(WholeValue(child));
        } else if (IsLeaf(child, "startingmenuitemid")) {
            values.startingItem = LeafValue(text).trimmed();
        } else {
            for (const auto& [name, line] : valueLines)
                if (IsLeaf(child, name)) {
                    lines.SetCaption(line, 2, LeafValue(text).trimmed());
                    break;
                }
        }
    }
    return values;
}

// Lines 1 and 2: the track's entry of the menu track list as their only choice and value.
void ShowTrack(Properties& lines, int line, const QString& trackID) {
    lines.ClearItemsInCombo(line);
    // An ID that is zero, negative or not a number leaves the line without a choice, and so does a
    // track that has no entry in MenuTrackItems.
    if (Val(trackID) <= 0) return;
    const std::optional<QString> item = Menus().MenuTrackItems.Item(trackID);
    if (!item) return;
    lines.AddItemsInCombo(line, *item);
    lines.SetCaption(line, 2, *item);
}

}  // namespace

void ParceMenu(Form1& form, TreeNode* menu) {
    // A missing or childless menu changes nothing: the canvas goes on showing what it had.
    if (!menu || !menu->Child()) return;
    CanvasState& state = Canvas();
    state.SelectedCount = 0;
    state.ChangeSnapshotTaken = false;
    form.ResizeBorder1->hide();
    // Set ahead of LoadActionsFromMenu, which gets no argument naming the menu. FillMenuActions
    // follows that call because it reads the enter and exit IDs from the shared menu state.
    state.CurrentMenuID = static_cast<int32_t>(Val(menu->Key().mid(1)));
    LoadActionsFromMenu();
    CloseCanvasMovie(form);
    FillMenuActions(form);
    Picture1_MouseDown(form, 1, 0, 0, 0);
    UnloadCanvasButtons(form);
    form.EnableMenuProp(true);
    // Goes before LayOutChildren, since LoadOverlay colours each overlay from the state filled
    // here. The frame is only handed on to LoadMenuBackground.
    const int32_t frame = LoadMenuSettings(form, menu);

    // LayOutButton only appends to this list and LayOutChildren only counts up, so both the list
    // and ButtonsCount have to start empty for each menu.
    state.MenuButtonIDs.clear();
    state.MenuVideoSourceNode = TreeNodeRef();
    // Cleared too: a menu without a background video must not add its buttons' tracks to another menu's video.
    state.MenuVideoTrackNode = TreeNodeRef();
    state.ButtonsCount = 0;
    state.SelectedButtonIndex = 0;
    const MenuValues values = LayOutChildren(form, menu);

    Properties& lines = *form.frmPropMenu->Properties1;
    // Both frames read 0 when the menu has no background video or its track is not found.
    lines.SetCaption(8, 2, QString::number(values.startFrame));
    lines.SetCaption(9, 2, QString::number(values.endFrame));
    UpdateListsWithButtons(form);
    lines.SetCaption(3, 2, values.startingItem);
    // Possible only after LayOutChildren, which finds the source node; the frame is -1 when the
    // record names none or one that is not a number.
    LoadMenuBackground(form, state.MenuVideoSourceNode.Get(), frame);

    ShowTrack(lines, 1, values.videoID);
    ShowTrack(lines, 2, values.audioID);
    // These tools start disabled because the layout ends with no button selected.
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"})
        form.ToolbarPicButton(key)->setEnabled(false);
    form.frmPropText->hide();
}
