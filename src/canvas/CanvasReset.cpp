/*
 * Unloads the buttons, then overwrites the shared canvas state with a fresh one that carries over
 * the few fields meant to outlive a project.
 */
#include "canvas/CanvasReset.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "menus/MenusState.h"

void ResetCanvas(Form1& form) {
    UnloadCanvasButtons(form);
    form.ResizeBorder1->SetToControl(nullptr);
    CanvasState& state = Canvas();
    // A field not copied below falls back to its initializer in CanvasState.
    CanvasState fresh;
    fresh.MenuColor1 = state.MenuColor1;
    fresh.MenuColor2 = state.MenuColor2;
    fresh.MenuColor3 = state.MenuColor3;
    fresh.CheckedOverlayItem = state.CheckedOverlayItem;
    fresh.Copies = state.Copies;
    fresh.MenuMovieOpen = state.MenuMovieOpen;
    fresh.AddButtonMode = state.AddButtonMode;
    fresh.ShownBackgrounds = std::move(state.ShownBackgrounds);  // belongs to the run that shows the menus
    state = fresh;
    Menus().MenuEnterActionID.clear();
    Menus().MenuExitActionID.clear();
}
