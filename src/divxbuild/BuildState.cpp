/*
 * Keeps the program's one build state, which a reset overwrites in place, and a guard over the
 * canvas's colours.
 */
#include "divxbuild/BuildState.h"

#include "canvas/CanvasState.h"

BuildState& DivXBuild() {
    static BuildState state;
    return state;
}

void ResetBuildState() { DivXBuild() = BuildState{}; }

SavedMenuColors::SavedMenuColors()
    : color1_(Canvas().MenuColor1), color2_(Canvas().MenuColor2), color3_(Canvas().MenuColor3) {}

// Runs too when a raised stop unwinds the stack.
SavedMenuColors::~SavedMenuColors() {
    CanvasState& state = Canvas();
    state.MenuColor1 = color1_;
    state.MenuColor2 = color2_;
    state.MenuColor3 = color3_;
}
