/*
 * Holds the one build state, made on first use, and a guard that takes the three menu colours when
 * built and puts them back when destroyed.
 */
#include "build/BuildState.h"

#include "mainwindow/MainState.h"

BuildState& DivXBuild() {
    static BuildState state;
    return state;
}

void ResetBuildState() { DivXBuild() = BuildState{}; }

SavedMenuColors::SavedMenuColors()
    : color1_(MainState().MenuColor1), color2_(MainState().MenuColor2), color3_(MainState().MenuColor3) {}

SavedMenuColors::~SavedMenuColors() {
    MainWindowState& state = MainState();
    state.MenuColor1 = color1_;
    state.MenuColor2 = color2_;
    state.MenuColor3 = color3_;
}
