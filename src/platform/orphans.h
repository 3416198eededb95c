#pragma once
// The processes that come to this program when their parent ends. While a
// guard of a run lives (process.h), this process is a child subreaper: what a
// killed guard leaves of its run comes here, not to the system's first
// process, so that the program can end it. Every other orphan of the program's
// own comes here meanwhile too: a program the user starts (its starter ends at
// once), what the desktop starts for a file, and what those leave in turn.
// Those are not the run's: each is watched from when it is seen here while
// every guard lives, since a run comes here only once its guard has ended, and
// gathered when it ends. One may come here unseen (the child of a user's
// program left here while the program looked at nothing): a killed guard's
// clean-up ends only what it can tie to the run.

#include "platform/files.h"

#include <sys/types.h>
#include <memory>
#include <QString>

// Held for one guard, from before its start until what it left is ended.
class TakingIn {
public:
    // This process takes orphans in from now on; null, with why, where the
    // system refuses.
    static std::shared_ptr<TakingIn> Begin(QString& why);
    ~TakingIn();
    TakingIn(const TakingIn&) = delete;
    TakingIn& operator=(const TakingIn&) = delete;

    // The guard, started: once it has ended, what comes here may be its run.
    void WatchGuard(pid_t guard);
    bool GuardEnded() const;
    // Ends what came here from the run of a guard that was ended before its
    // run: the group the leader leads, at once, while the leader or another of
    // the group is a child of this process not yet gathered (so that the id
    // names no other group); each other child that came here in this
    // process's session (a helper of the run that took a group of its own: the
    // user's and the desktop's programs run in sessions of their own); then
    // what comes here as those end, until none is left, as those of a child
    // killed come in their turn. Nothing else that came here is the run's: it
    // is gathered where it is ending (killed, as by a guard that then could
    // not wait for it), else watched from then on.
    void EndTheRun(pid_t leader) const;

private:
    TakingIn() = default;

    Descriptor guard_;
};

// Watches the children that came here since it was last called, where every
// guard lives: called once something of the program's own may have been left
// here (a program the user started, what the desktop started, a run's end).
void WatchWhatCameHere();
