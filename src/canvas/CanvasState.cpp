/*
 * Holds the one canvas state, built on the first Canvas() call.
 */
#include "canvas/CanvasState.h"

CanvasState& Canvas() {
    static CanvasState state;
    return state;
}

void ResetCanvasState() { Canvas() = CanvasState{}; }
