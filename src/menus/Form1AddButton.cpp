// Adding a button to the menu on the canvas: its elements, its canvas controls,
// its default overlay and its overlay track, in one call.

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "menus/MenuLookups.h"
#include "menus/MenusState.h"
#include "menus/MenuTracks.h"
#include "menus/NewButton.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/OverlayMenus.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QLabel>

namespace {

int Pixels(float value) { return static_cast<int>(RoundHalfEven(value)); }

// The label's rectangle less the overlay's: "dx dy dw dh".
QString MeasuredPosition(const QWidget& label, const QWidget& overlay) {
    const QRect a = label.geometry(), b = overlay.geometry();
    QStringList numbers;
    for (const int difference : {a.x() - b.x(), a.y() - b.y(), a.width() - b.width(), a.height() - b.height()})
        numbers << SingleText(static_cast<float>(difference));
    return numbers.join(' ');
}

// Link mode ends: the button it was linking is no longer the selected one.
void EndLinkMode(Form1& form) {
    Canvas().PickButtonMode = false;
    for (int line = 3; line <= 6; ++line) form.frmProp->Properties1->SetLabelForeColor(line, 0);
}

// The index of the first mnuOverlay item captioned as the bitmap file name without
// its ".bmp"; -1 when none is, or the name is too short to have that ending.
int OverlayItemOf(const Form1& form, const QString& bitmap) {
    const QAction* item = bitmap.size() < 4 ? nullptr : OverlayFileItem(form, QString(), bitmap.chopped(4));
    return item ? item->property("Index").toInt() : -1;
}

// The overlay the settings give new buttons: a generated shape, or a bitmap of the
// Overlay menu, applied to the new button alone and within the button's own undo step.
void ApplyDefaultOverlay(Form1& form, TreeNode& button, int32_t index) {
    const QString& defOverlay = Settings().DefOverlay;
    TransPaint* overlay = CanvasShape(form, index);
    const LabelExBorder* label = CanvasLabel(form, index);
    if (!defOverlay.startsWith('|')) {
        const int item = OverlayItemOf(form, defOverlay);
        if (item < 0) return;
        const SuppressUndoGuard noSnapshot;
        SetOverlayOfOneButton(form, item, index);
        return;
    }
    static const std::pair<const char*, const char*> shapes[] = {{"shape1", "Shape1"}, {"oval", "Oval"}};
    const QString kind = defOverlay.mid(1).toLower();
    if (kind == QLatin1String("rectangle")) SetOverlayCheckItem(form, QStringLiteral("*Rect.bmp"));
    for (const auto& [lower, shape] : shapes) {
        if (kind != QLatin1String(lower)) continue;
        const QString name = QStringLiteral("*") + QLatin1String(shape);
        overlay->SetDIBFromFunc(QStringLiteral("Create") + QLatin1String(shape), 3);
        SetOverlayCheckItem(form, name + QStringLiteral(".bmp"));
        button.SetTag(ButtonExtraInfo(name, MeasuredPosition(*label, *overlay)));
        Canvas().CurrentShapeName = name;
    }
}

// The button's highlight as a picture of the menu video's overlay stream, listed
// and counted in the menu video.
void AddOverlayTrack(TreeNode& menuTracks, int32_t buttonID) {
    CanvasState& state = Canvas();
    ProjectTree& project = Project();
    const int32_t overlayID = project.NextObjectID;
    const QString streamID = Format(state.MenuStreamCount, "00") + QStringLiteral("sb");
    TreeNode* video = state.MenuVideoTrackNode.Get();
    const TreeNode* source = video ? state.MenuVideoSourceNode.Get() : nullptr;
    const QString error = QStringLiteral("<error>");
    const QString sourceID = source ? source->Key().mid(1) : error;
    const QString fileName =
        source ? FileNameOfLocation(project.GetPropertyInNode(source, QStringLiteral("location"))) : error;
    AppendOverlayTrack(&menuTracks, overlayID, sourceID, streamID, state.ButtonsCount, buttonID + 1);
    const QString key = QString::number(overlayID);
    Menus().MenuTrackItems.Add(key, MenuTrackItem(key, sourceID, fileName, QStringLiteral("subtitle"), streamID));
    if (video) CountMenuVideoButtons(*video, 1, QString::number(state.CurrentMenuID));
    project.NextObjectID = overlayID + 1;
}

}  // namespace

QString Form1::AddButtonToMenu() {
    CanvasState& state = Canvas();
    TreeNode* menu = GetNodeByKey("k" + QString::number(state.CurrentMenuID));
    if (!IsElementNamed(menu, "divxmediamenu")) return QString();
    Shared().FileChanged = true;
    // Before the button takes its objectIDs, which its overlayID counts on.
    TreeNode* menuTracks = GetMenuTracksOrCreate();
    UndoAddUnlessSuppressed(*this);

    const ButtonPlace place = FindButtonPlace(menu);
    const int32_t index = LoadCanvasButton(*this);
    ProjectTree& project = Project();
    const int32_t id = project.NextObjectID;
    TreeNode* button = InsertButtonMenu(menu, place, id);
    const QString result = QString::number(id);
    if (!state.MenuButtonIDs.contains(result)) state.MenuButtonIDs << result;
    UpdateListsWithButtons(*this);
    if (place.first) {
        project.UpdatePropertyInNode(menu, QStringLiteral("startingMenuItemID"), result, true);
        frmPropMenu->Properties1->SetCaption(3, 2, result);
    }
    project.NextObjectID = id + 1;
    AppendMenuRectangle(button, id + 1, state.shB);
    LabelExBorder* label = CanvasLabel(*this, index);
    label->setGeometry(Pixels(state.shB.Left), Pixels(state.shB.Top), Pixels(state.shB.Width),
                       Pixels(state.shB.Height));
    SetControlTag(*label, result);
    label->SetCaption(result);
    label->show();
    project.NextObjectID = id + 2;

    TransPaint* overlay = CanvasShape(*this, index);
    const bool overlayOutside = Settings().DefOverlayPos == 0;
    overlay->Move(overlayOutside ? label->geometry().adjusted(-6, -6, 6, 6) : label->geometry());
    SetMenuColors(*overlay);
    overlay->SetDIBFromFunc(QStringLiteral("CreateRect"), 3);
    const QString position = overlayOutside ? MeasuredPosition(*label, *overlay) : QStringLiteral("0 0 0 0");
    button->SetTag(ButtonExtraInfo(QStringLiteral("*Rect"), position));
    SetControlTag(*overlay, position);

    if (state.PickButtonMode) EndLinkMode(*this);
    Label1_Click(*this, static_cast<int16_t>(index));
    ApplyDefaultOverlay(*this, *button, index);
    AddOverlayTrack(*menuTracks, id);
    ++state.ButtonsCount;
    return result;
}
