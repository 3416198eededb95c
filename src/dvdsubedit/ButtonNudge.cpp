/*
 * Moves or resizes the marked canvas buttons by a step. Each new rectangle is worked out first,
 * then set on the label, and the selection frame is put on that label so that
 * ResizeBorder1_AfterAction can carry the change on as after a change by hand.
 */
#include "dvdsubedit/ButtonNudge.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"

#include <optional>

namespace {

// The button's rectangle with the step added to one side; none below one pixel.
std::optional<QRect> Nudged(QRect place, NudgedSide side, int32_t step) {
    switch (side) {
    case NudgedSide::Left: place.translate(step, 0); break;
    case NudgedSide::Top: place.translate(0, step); break;
    case NudgedSide::Width: place.setWidth(place.width() + step); break;
    case NudgedSide::Height: place.setHeight(place.height() + step); break;
    }
    // A width of 1 with step -1 gives 0, so that button is skipped and the loop goes on with the
    // next.
    if (place.width() < 1 || place.height() < 1) return std::nullopt;
    return place;
}

}  // namespace

void NudgeMarkedButtons(Form1& form, NudgedSide side, int32_t step) {
    const bool moved = side == NudgedSide::Left || side == NudgedSide::Top;
    std::optional<UndoBatch> oneStep;  // taken before the first button changes
    for (int32_t i = 1; i <= HighestCanvasIndex(form); ++i) {
        LabelExBorder* label = CanvasLabel(form, i);
        if (!label || label->Appearance() != 1) continue;
        const std::optional<QRect> place = Nudged(label->geometry(), side, step);
        if (!place) continue;
        // Opened only once a change is certain, so a click that alters nothing opens no batch;
        // later buttons share it.
        if (!oneStep) oneStep.emplace(form);
        label->setGeometry(*place);
        Canvas().SelectedButtonIndex = i;
        form.ResizeBorder1->SetToControl(label);
        ResizeBorder1_AfterAction(form, moved);
        form.ResizeBorder1->hide();
    }
}
