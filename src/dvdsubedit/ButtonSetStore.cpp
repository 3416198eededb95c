/*
 * Keeps the program's single button-set store; a reset replaces it whole.
 */
#include "dvdsubedit/ButtonSetStore.h"

namespace {
ButtonSetStore store;
}

ButtonSetStore& ButtonSets() { return store; }

void ResetButtonSets() { store = ButtonSetStore(); }
