#pragma once
// What the guard of a run (tools/RunGuard, a C program) tells the program that
// started it on its report pipe (process.h): notes of one size, each written
// whole, far below what a pipe takes in one write.

#include <stdint.h>

enum GuardNoteKind {
    kGuardStarted = 1,    // value: the id of the program it started, the leader of the run's group
    kGuardRunEnded = 2,   // the run has ended whole: nothing of it lives; the guard's last note
    kGuardCannotRun = 3,  // nothing was started: step tells what failed, value the system's error number
};

// What a guard that cannot run its program could not do.
enum GuardStep {
    kGuardStepStart = 0,     // start the program itself
    kGuardStepLife = 1,      // watch the program's life: LIFE is no open descriptor
    kGuardStepReaper = 2,    // take in what leaves its group (prctl PR_SET_CHILD_SUBREAPER)
    kGuardStepChildren = 3,  // list its children (/proc/thread-self/children)
    kGuardStepSignals = 4,   // take its signals (signalfd)
};

struct GuardNote {
    int32_t kind;
    int32_t step;
    int32_t value;
};
