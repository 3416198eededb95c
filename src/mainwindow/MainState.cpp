/*
 * Keeps one static MainWindowState that a reset overwrites in place, so references to it stay
 * valid.
 */
#include "mainwindow/MainState.h"

MainWindowState& MainState() {
    static MainWindowState state;
    return state;
}

void ResetMainState() { MainState() = MainWindowState{}; }
