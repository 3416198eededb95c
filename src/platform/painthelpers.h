#pragma once
// Qt's raster painter, and its conversions and scalings of large pictures,
// share the work among helper threads of the global thread pool and wait until
// each has done its part. A helper that cannot start, as where the account has
// reached its limit of processes, never does its part, and the painter waits
// for ever: the window no longer answers, even once the limit is lifted.
//
// So every helper the pool may use is started once, as the program starts,
// and kept for the whole run: a paint never needs a thread that is not there.
void KeepPaintHelpersStarted();
