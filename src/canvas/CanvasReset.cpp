#include "canvas/CanvasReset.h"

#include "canvas/CanvasButtons.h"
#include "mainwindow/MainState.h"
#include "menus/MenusState.h"

void ResetCanvas(Form1& form) {
    ClearCanvasButtons(form);
    MainWindowState& state = MainState();
    state.CurrentMenuID = 0;
    state.ButtonsCount = 0;
    state.MenuVideoTrackNode = TreeNodeRef();
    state.MenuVideoSourceNode = TreeNodeRef();
    state.MenuButtonIDs.clear();
    Menus().MenuEnterActionID.clear();
    Menus().MenuExitActionID.clear();
}
