#pragma once
// What the guard of a run (tools/RunGuard, a C program) tells the program that
// started it on its report pipe (process.h): notes of one size, each written
// whole, far below what a pipe takes in one write.

#include <stdint.h>

enum GuardNoteKind {
    kGuardStarted = 1,    // value: the id of the program it started, the leader of the run's group
    kGuardRunEnded = 2,   // the run has ended whole: nothing of it lives; the guard's last note
    kGuardCannotRun = 3,  // nothing was started: step tells what failed, value the system's error number
    kGuardFailed = 4,     // the program started, and then a call the guard watches the run by failed: step
                          // tells which, value the system's error number; the guard ended the run, and its
                          // last note follows where it could wait for all of it to end
};

// What the guard could not do.
enum GuardStep {
    kGuardStepStart = 0,     // start the program itself
    kGuardStepLife = 1,      // watch the program's life: LIFE is no open descriptor
    kGuardStepReaper = 2,    // take in what leaves its group (prctl PR_SET_CHILD_SUBREAPER)
    kGuardStepChildren = 3,  // list its children (/proc/thread-self/children)
    kGuardStepSignals = 4,   // take its signals (signalfd)
    kGuardStepMask = 5,      // block the signals it takes, or give the program its own (sigprocmask)
    kGuardStepGroup = 6,     // make the program the leader of a group of its own (setpgid)
    kGuardStepWatch = 7,     // tell whether the program has ended (waitid)
    kGuardStepGather = 8,    // wait for the run's processes to end (wait4)
    kGuardStepWait = 9,      // wait for its signals and for the program's end (poll)
    kGuardStepRead = 10,     // read the signals it takes (read)
};

struct GuardNote {
    int32_t kind;
    int32_t step;
    int32_t value;
};
