#include "canvas/AlignSize.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "overlays/TransPaint.h"

#include <functional>
#include <optional>

namespace {

// Every marked button in index order: changed against the anchor (read anew for
// each, since the anchor may be a member), framed, selected and written back as
// at the end of a move (IsMove) or a resize, its overlay placed again and shown
// as it was; the whole command is one undo step. The frame stays around the last
// member, which becomes the selected button, so that its grips change what the
// frame's handlers take them to.
void ForEachMember(Form1& form, bool IsMove, const std::function<void(QRect&, const QRect&)>& change) {
    CanvasState& state = Canvas();
    const int32_t selectedBefore = state.SelectedButtonIndex;
    int32_t last = 0;
    std::optional<UndoBatch> oneStep;  // taken before the first member changes
    for (LabelExBorder* member : CanvasButtons(form)) {
        if (member->Appearance() != 1) continue;
        if (!oneStep) oneStep.emplace(form);
        const int32_t index = member->property("Index").toInt();
        TransPaint* overlay = CanvasShape(form, index);
        const bool overlayShown = overlay && !overlay->isHidden();
        // Without an anchor nothing is changed, as with an unknown mode.
        if (const LabelExBorder* anchor = CanvasLabel(form, state.AnchorIndex)) {
            QRect place = member->geometry();
            change(place, anchor->geometry());
            member->setGeometry(place);
        }
        state.SelectedButtonIndex = index;
        form.ResizeBorder1->SetToControl(member);
        ResizeBorder1_AfterAction(form, IsMove);
        PlaceShapeFromTag(form, index, false);
        if (overlay) overlay->setVisible(overlayShown);
        last = index;
    }
    state.SelectedButtonIndex = 0;
    if (last == 0) return;
    // Selected as a click selects it (the earlier selection's overlay hidden), the anchor kept.
    state.SelectedButtonIndex = selectedBefore == last ? 0 : selectedBefore;
    const int32_t anchor = state.AnchorIndex;
    Label1_Click(form, static_cast<int16_t>(last));
    state.AnchorIndex = anchor;
    // A member whose element is gone cannot be selected: the frame lets it go.
    if (state.SelectedButtonIndex != last) {
        state.SelectedButtonIndex = 0;
        form.ResizeBorder1->SetToControl(nullptr);
    }
}

}  // namespace

void DoAlign(Form1& form, int32_t mode) {
    ForEachMember(form, true, [mode](QRect& place, const QRect& anchor) {
        switch (mode) {
        case 1: place.moveLeft(anchor.x()); break;
        case 2: place.moveTop(anchor.y()); break;
        case 3: place.moveLeft(anchor.x() + anchor.width() - place.width()); break;
        case 4: place.moveTop(anchor.y() + anchor.height() - place.height()); break;
        default: break;
        }
    });
}

void DoSameSize(Form1& form, int32_t mode) {
    ForEachMember(form, false, [mode](QRect& place, const QRect& anchor) {
        if (mode == 1 || mode == 3) place.setWidth(anchor.width());
        if (mode == 2 || mode == 3) place.setHeight(anchor.height());
    });
}
