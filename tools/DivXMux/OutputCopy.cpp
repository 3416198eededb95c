/*
 * Writes blocks of bytes to a file descriptor on a second thread while the caller fills the next
 * buffer. Lend and Take alternate on the caller's side: Lend hands out the buffers in a ring, and
 * Take queues the one lent last. WriteBlocks empties the queue in order, and Finish waits for
 * that. The first write error is kept and ends the lending.
 */
#include "OutputCopy.h"

#include <cerrno>
#include <system_error>

OutputCopy::OutputCopy(int fd, uint64_t at) : fd_(fd), at_(at) {
    // Without a thread to spare, Take writes each block itself.
    try {
        writer_ = std::thread([this] { WriteBlocks(); });
    } catch (const std::system_error&) {}
}

OutputCopy::~OutputCopy() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

char* OutputCopy::Lend(size_t size) {
    std::unique_lock lock(mutex_);
    const size_t lent = next_;
    changed_.wait(lock, [&] { return !busy_[lent] || error_; });
    if (error_) return nullptr;
    if (sizes_[lent] < size) {
        buffers_[lent] = std::make_unique_for_overwrite<char[]>(size);
        sizes_[lent] = size;
    }
    busy_[lent] = true;
    next_ = (lent + 1) % kBuffers;
    return buffers_[lent].get();
}

bool OutputCopy::Take(const char* bytes, size_t size) {
    // The buffer lent last, one step back in the ring: with next_ at 0 this is (0 + 4 - 1) % 4 =
    // 3.
    const size_t lent = (next_ + kBuffers - 1) % kBuffers;
    const Block block{lent, bytes, size, at_ + taken_};
    taken_ += size;
    if (!writer_.joinable()) return Write(block);
    {
        const std::lock_guard lock(mutex_);
        if (error_) return false;
        pending_.push_back(block);
    }
    changed_.notify_all();
    return true;
}

OutputCopy::Result OutputCopy::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (pending_.empty() && !writing_) || error_; });
    return {taken_, error_};
}

void OutputCopy::WriteBlocks() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !pending_.empty() || stopping_; });
        // Empty here only once stopping_ is set, so blocks still queued are written before the
        // thread ends.
        if (pending_.empty()) return;
        const Block block = pending_.front();
        pending_.pop_front();
        writing_ = true;
        // Write takes the mutex itself, so it must be released here.
        lock.unlock();
        Write(block);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

bool OutputCopy::Write(const Block& block) {
    errno = 0;
    const bool written = block.size == 0 || WriteAt(fd_, block.at, block.bytes, block.size);
    // Saved before the lock below can change errno.
    const int error = errno;
    const std::lock_guard lock(mutex_);
    busy_[block.buffer] = false;
    if (!written && !error_) error_ = error;
    return written;
}
