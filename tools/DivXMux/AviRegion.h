#pragma once
// An AVI file as a run of bytes inside a larger file: how far its RIFF chunks
// reach, and the rewriting that embeds it elsewhere. Its OpenDML indexes (and
// an idx1 that counts from the file's start) hold positions in the file; when
// the AVI moves, they move with it, so that they stay true in the file that
// holds it. Its top-level chunks can be retagged, "RIFF" to "JUNK" and back.

#include "platform/avifile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

// Sees each chunk header of a walk over an AVI, in file order.
using ChunkVisitor = std::function<void(const AviChunkHeader& chunk)>;

// Whether every top-level RIFF ("AVI " first, then "AVIX") of the AVI at the
// start of the file behind fd lies within the file, and every chunk and list
// within the list that holds it; false, with the fault and its offset, when not.
// A file that does not start with an AVI has nothing to check. seen, when
// given, sees every chunk header met.
bool CheckAviStructure(int fd, uint64_t fileSize, QString& error, const ChunkVisitor& seen = {});

// An input AVI, opened by the reader once CheckAviStructure has passed and every
// entry of the indexes it takes has been held against the chunks that walk
// found: an entry that names bytes must name a chunk of its id and size where
// the file holds one, past the one named before it of its stream. nullptr,
// with the reason "damaged input: PATH: FAULT" (a fault of either check),
// "unreadable input: PATH: WHY" (a file that cannot be opened) or
// "unreadable stream: PATH: WHAT" (the reader's refusal of another kind), otherwise.
std::unique_ptr<AviFile> OpenAviInput(const QString& path, QStringList& reasons);

// The end of the last top-level RIFF chunk ("AVI " first, then "AVIX") of the
// AVI at the start of the file behind fd; nothing, with the reason, when the
// file does not start with one.
std::optional<uint64_t> AviExtent(int fd, uint64_t fileSize, QString& error);

// Rewrites the AVI lying at start (size bytes) in the file behind fd: each
// top-level chunk gets tag, and every position in its indexes that counts from
// oldBase comes to count from newBase. False with the fault in error, and in
// systemError, when given, the system's error number where the file itself
// could not be read or written (0 for a fault of the AVI's chunks).
bool RebaseAvi(int fd, uint64_t start, uint64_t size, uint64_t oldBase, uint64_t newBase, const char* tag,
               QString& error, int* systemError = nullptr);

// pread and pwrite of exactly size bytes.
bool ReadAt(int fd, uint64_t position, void* data, size_t size);
bool WriteAt(int fd, uint64_t position, const void* data, size_t size);
