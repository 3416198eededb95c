#include "platform/xmlmemory.h"

#include <sys/mman.h>
#include <unistd.h>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

namespace {

// Documents of smaller files keep to the heap: a large page would be mostly empty.
constexpr size_t kXmlLargeDocumentBytes = size_t(1) << 20;
constexpr size_t kXmlLargePage = size_t(2) << 20;
// Ranges of one reservation, found from an address by arithmetic alone. What
// a document needs beyond its range comes from the heap.
constexpr int kXmlRanges = 4;
constexpr size_t kXmlRangeBytes = size_t(4) << 30;
// pugixml's pages hold pointers and sizes; the heap's alignment suffices.
constexpr size_t kXmlAlignment = alignof(std::max_align_t);

struct XmlRange {
    std::atomic<bool> taken{false};
    // What was allocated and is not yet freed, and one more while its scope lives.
    std::atomic<size_t> references{0};
    size_t used = 0;  // written only by the thread of its scope, read once the references are gone
};

// kXmlRanges ranges; never given back, so that the heap never lies there.
std::atomic<char*> xmlReservation{nullptr};
XmlRange xmlRanges[kXmlRanges];
thread_local int xmlCurrentRange = -1;

char* XmlRangeStart(int range) {
    return xmlReservation.load(std::memory_order_relaxed) + size_t(range) * kXmlRangeBytes;
}

void ReleaseXmlRange(int range) {
    XmlRange& taken = xmlRanges[range];
    const size_t pages = (taken.used + kXmlLargePage - 1) & ~(kXmlLargePage - 1);
    madvise(XmlRangeStart(range), pages, MADV_DONTNEED);
    taken.used = 0;
    taken.taken.store(false, std::memory_order_release);
}

void* AllocateXml(size_t size) {
    if (xmlCurrentRange >= 0) {
        XmlRange& range = xmlRanges[xmlCurrentRange];
        const size_t at = (range.used + kXmlAlignment - 1) & ~(kXmlAlignment - 1);
        if (at <= kXmlRangeBytes && size <= kXmlRangeBytes - at) {
            range.used = at + size;
            range.references.fetch_add(1, std::memory_order_relaxed);
            return XmlRangeStart(xmlCurrentRange) + at;
        }
    }
    return std::malloc(size);
}

void DeallocateXml(void* memory) {
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    const auto start = reinterpret_cast<std::uintptr_t>(xmlReservation.load(std::memory_order_acquire));
    if (!start || at < start || at - start >= kXmlRanges * kXmlRangeBytes) return std::free(memory);
    const int range = static_cast<int>((at - start) / kXmlRangeBytes);
    if (xmlRanges[range].references.fetch_sub(1, std::memory_order_acq_rel) == 1) ReleaseXmlRange(range);
}

// Reserves the ranges and hands pugixml the functions above, once; false when
// the system would not reserve them. Memory pugixml took before stays the heap's.
bool ReserveXmlRanges() {
    static const bool reserved = [] {
        const size_t bytes = kXmlRanges * kXmlRangeBytes + kXmlLargePage;
        void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) return false;
        const auto at = reinterpret_cast<std::uintptr_t>(mapped);
        char* const start = reinterpret_cast<char*>((at + kXmlLargePage - 1) & ~(kXmlLargePage - 1));
        madvise(start, kXmlRanges * kXmlRangeBytes, MADV_HUGEPAGE);
        xmlReservation.store(start, std::memory_order_release);
        pugi::set_memory_management_functions(AllocateXml, DeallocateXml);
        return true;
    }();
    return reserved;
}

}  // namespace

XmlLargePages::XmlLargePages(size_t textBytes) : previous_(xmlCurrentRange) {
    if (textBytes < kXmlLargeDocumentBytes || !ReserveXmlRanges()) return;
    for (int range = 0; range < kXmlRanges; ++range) {
        if (xmlRanges[range].taken.exchange(true, std::memory_order_acquire)) continue;
        xmlRanges[range].references.store(1, std::memory_order_relaxed);
        range_ = xmlCurrentRange = range;
        return;
    }
}

XmlLargePages::~XmlLargePages() {
    xmlCurrentRange = previous_;
    if (range_ < 0) return;
    // Nothing more is allocated there: what the last large page holds beyond
    // the document goes back, a small page at a time.
    XmlRange& range = xmlRanges[range_];
    static const auto smallPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t used = (range.used + smallPage - 1) & ~(smallPage - 1);
    const size_t end = (range.used + kXmlLargePage - 1) & ~(kXmlLargePage - 1);
    if (end > used) madvise(XmlRangeStart(range_) + used, end - used, MADV_DONTNEED);
    if (range.references.fetch_sub(1, std::memory_order_acq_rel) == 1) ReleaseXmlRange(range_);
}
