/*
 * Keeps one menu state, built on first use, reset by assignment.
 */
#include "menus/MenusState.h"

MenusState& Menus() {
    static MenusState state;
    return state;
}

void ResetMenusState() { Menus() = MenusState{}; }
