/*
 * Keeps one program-wide state, built at the first call of Shared().
 */
#include "services/SharedState.h"

SharedState& Shared() {
    static SharedState state;
    return state;
}

void ResetShared() { Shared() = SharedState{}; }
