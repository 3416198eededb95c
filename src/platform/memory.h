#pragma once

// Large blocks (a page's pictures, a file's bytes) taken from the system each
// time and given back as each is freed. The allocator otherwise raises
// the size it takes from the system to the largest block freed so far, and
// keeps that much in every thread's arena: a moving page's decoders would
// each hold megabytes they no longer use. An arena keeps a few megabytes freed
// at its top, which the decoder of the next group of pictures takes again.
// Called once, before threads start.
void GiveLargeBlocksBackWhenFreed();

// Gives the system back the memory freed and kept by the allocator's arenas,
// where the decoders of a while are closed (a moving page done, a dialog's
// movie closed); not as decoding goes, whose next group would fault it in again.
void GiveBackFreedMemory();
