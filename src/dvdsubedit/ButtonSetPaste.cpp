#include "dvdsubedit/ButtonSetPaste.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "dvdsubedit/ButtonSetStore.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayFromPicture.h"
#include "overlays/OverlayMenus.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <optional>

namespace {

constexpr int32_t kPastedColor = 255;  // red, whatever the default button colour
const char* const kPastedPosition = "3 4 0 0";

// Frame n of the set scaled from the captured picture to the canvas picture,
// each direction on its own; fractions stay.
CanvasRect ScaledFrame(const ButtonRect& header, const ButtonRect& frame, float W, float H) {
    const double width = header.Left, height = header.Top;
    return {static_cast<float>(frame.Left / width * W), static_cast<float>(frame.Top / height * H),
            static_cast<float>((frame.Right - frame.Left) / width * W),
            static_cast<float>((frame.Bottom - frame.Top) / height * H)};
}

void SetMark(LabelExBorder& label, int32_t appearance) {
    label.SetAppearance(appearance);
    label.SetForeColor(kPastedColor);
}

void Report(const QString& text) { MsgBox(text, vbOKOnly | vbExclamation); }

// The overlays folder and its "DVDSubEdit" made when missing; false, said once,
// when they cannot be (a read-only folder, a file of that name).
bool OverlayFolderReady() {
    const QString folder = DVDSubEditOverlayFolder();
    if (MakeFolder(folder)) return true;
    Report("The folder for the pasted overlays could not be made:\r\n" + folder);
    return false;
}

// The button at index gets picture as its overlay, placed 3 pixels left of and 4
// above the button at the button's size. A picture that cannot be written is
// said by name, and the button keeps the overlay every new button gets.
void PasteOverlay(Form1& form, int32_t index, cDIB& picture, const QString& file) {
    if (!picture.Save(file)) {
        Report("The overlay picture could not be saved:\r\n" + file);
        return;
    }
    CanvasState& state = Canvas();
    state.SelectedButtonIndex = index;
    state.SelectedCount = 0;
    CreateOverlayFromPic(form, file, false);
    SetControlTag(*CanvasShape(form, index), kPastedPosition);
    PlaceShapeFromTag(form, index, false);
    // A record that does not parse is kept as it is.
    if (TreeNode* button = GetNodeByKey("k" + ControlTag(*CanvasLabel(form, index))))
        SetExtraInfoAttr(*button, "Position", kPastedPosition);
}

}  // namespace

QString DVDSubEditOverlayFolder() { return JoinPath(OverlaysFolder(), "DVDSubEdit"); }

QString DVDSubEditOverlayFile(int32_t menuID, int32_t n) {
    return JoinPath(DVDSubEditOverlayFolder(), QString::number(menuID) + "_" + QString::number(n) + ".bmp");
}

int32_t PasteButtonSet(Form1& form, int32_t s, bool withOverlays) {
    ButtonSetStore& store = ButtonSets();
    CanvasState& state = Canvas();
    for (LabelExBorder* label : CanvasButtons(form)) SetMark(*label, 0);

    const ButtonRect& header = store.ButtonSetRects[s][0];
    const auto W = static_cast<float>(form.Picture1->Width()), H = static_cast<float>(form.Picture1->Height());
    int32_t added = 0;
    {
        const UndoBatch oneStep(form);
        const bool overlays = withOverlays && state.CurrentMenuID != 0;
        std::optional<bool> folderReady;  // looked at with the first button added
        for (int32_t n = 1; n <= header.Right; ++n) {
            state.shB = ScaledFrame(header, store.ButtonSetRects[s][n], W, H);
            if (form.AddButtonToMenu().isEmpty()) continue;
            ++added;
            cDIB* picture = store.ButtonSetPictures[s][n].get();
            if (!overlays || !picture) continue;
            if (!folderReady) folderReady = OverlayFolderReady();
            if (*folderReady)
                PasteOverlay(form, HighestCanvasIndex(form), *picture, DVDSubEditOverlayFile(state.CurrentMenuID, n));
        }
    }

    state.SelectedCount = added;
    const int32_t highest = HighestCanvasIndex(form);
    for (int32_t i = highest - added + 1; i <= highest; ++i) SetMark(*CanvasLabel(form, i), 1);
    form.ResizeBorder1->SetToControl(nullptr);
    form.ResizeBorder1->hide();
    return added;
}
