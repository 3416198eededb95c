#include "canvas/CanvasReset.h"

#include "canvas/CanvasButtons.h"
#include "mainwindow/MainState.h"
#include "menus/MenusState.h"

void ResetCanvas(Form1& form) {
    UnloadCanvasButtons(form);
    WrapSelectionFrame(form, nullptr);
    MainWindowState& state = MainState();
    state.CurrentMenuID = 0;
    state.SelectedButtonIndex = 0;
    state.SelectedShapeIndex = 0;
    state.SelectedCount = 0;
    state.ButtonsCount = 0;
    state.MenuVideoTrackNode = TreeNodeRef();
    state.MenuVideoSourceNode = TreeNodeRef();
    state.MenuButtonIDs.clear();
    Menus().MenuEnterActionID.clear();
    Menus().MenuExitActionID.clear();
}
