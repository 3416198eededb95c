#pragma once
// An AVI file as a run of bytes inside a larger file: how far its RIFF chunks
// reach, and the rewriting that embeds it elsewhere. Its OpenDML indexes (and
// an idx1 that counts from the file's start) hold positions in the file; when
// the AVI moves, they move with it, so that they stay true in the file that
// holds it. Its top-level chunks can be retagged, "RIFF" to "JUNK" and back.

#include <cstdint>
#include <optional>
#include <QString>
#include <QStringList>

// Whether every top-level RIFF ("AVI " first, then "AVIX") of the AVI at the
// start of the file behind fd lies within the file, and every chunk and list
// within the list that holds it; false, with the fault and its offset, when not.
// A file that does not start with an AVI has nothing to check.
bool CheckAviStructure(int fd, uint64_t fileSize, QString& error);

// CheckAviStructure of an input file; false with the reason
// "damaged input: PATH: FAULT" when it fails or the file cannot be read.
bool CheckAviInput(const QString& path, QStringList& reasons);

// The end of the last top-level RIFF chunk ("AVI " first, then "AVIX") of the
// AVI at the start of the file behind fd; nothing, with the reason, when the
// file does not start with one.
std::optional<uint64_t> AviExtent(int fd, uint64_t fileSize, QString& error);

// Rewrites the AVI lying at start (size bytes) in the file behind fd: each
// top-level chunk gets tag, and every position in its indexes that counts from
// oldBase comes to count from newBase.
bool RebaseAvi(int fd, uint64_t start, uint64_t size, uint64_t oldBase, uint64_t newBase, const char* tag,
               QString& error);

// pread and pwrite of exactly size bytes.
bool ReadAt(int fd, uint64_t position, void* data, size_t size);
bool WriteAt(int fd, uint64_t position, const void* data, size_t size);
