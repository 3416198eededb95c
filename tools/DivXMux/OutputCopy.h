#pragma once
// The copy of an input into the final file, made of the bytes its check reads:
// a walk over the input reads into buffers this lends it, and a thread of its
// own writes each out while the walk reads on, so that the input is read once
// and its reading and writing overlap.

#include "AviRegion.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class OutputCopy final : public AviBytesSink {
public:
    // Writes the bytes taken to fd from at on.
    OutputCopy(int fd, uint64_t at);
    ~OutputCopy() override;
    OutputCopy(const OutputCopy&) = delete;
    OutputCopy& operator=(const OutputCopy&) = delete;

    char* Lend(size_t size) override;
    bool Take(const char* bytes, size_t size) override;

    // Waits until every byte taken is written: how many there were, or the
    // system's error number of the write that failed.
    struct Result {
        uint64_t size = 0;
        std::optional<int> error;
    };
    Result Finish();

private:
    // Enough buffers that the walk reads into one while the thread writes another.
    static constexpr size_t kBuffers = 4;

    struct Block {
        size_t buffer;
        const char* bytes;
        size_t size;
        uint64_t at;
    };

    void WriteBlocks();
    // Writes a block and gives its buffer back; false when it could not be written.
    bool Write(const Block& block);

    int fd_;
    uint64_t at_;
    uint64_t taken_ = 0;
    std::array<std::unique_ptr<char[]>, kBuffers> buffers_;
    std::array<size_t, kBuffers> sizes_{};
    size_t next_ = 0;  // the buffer to lend next; the one lent last is before it
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<bool, kBuffers> busy_{};  // lent, and not yet written out
    std::deque<Block> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<int> error_;
    std::thread writer_;
};
