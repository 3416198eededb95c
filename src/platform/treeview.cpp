#include "platform/treeview.h"

#include "platform/vbcompat.h"

#include <sys/mman.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <QAbstractItemModel>
#include <QShowEvent>
#include <QStringEncoder>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void RaiseTreeError(int number, const char* description) {
    throw VbError(number, QStringLiteral("TreeView"), QString::fromLatin1(description));
}

[[noreturn]] void RaiseOutOfMemory() { throw VbError(7, QStringLiteral("TreeView"), QStringLiteral("Out of memory")); }

// The image keys in use in the program, each held once; nodes keep its number
// (0 for none). Trees are made on several threads at once (a project file is
// read into a tree of its own on a thread of its own): keys are found and added
// under a lock, and a key's text never moves, so that the key of a number a
// node holds is read without one.
class ImageKeys {
public:
    ImageKeys() { Add(QString()); }

    const QString& operator[](quint32 number) const {
        return chunks_[number >> kShift].load(std::memory_order_acquire)[number & kMask];
    }

    // The number of the key, which is added when it is new.
    quint32 NumberOf(const QString& image) {
        std::lock_guard lock(mutex_);
        for (quint32 number = 0; number < count_; ++number)
            if ((*this)[number] == image) return number;
        if (count_ >= quint32(1) << kTreeImageBits) RaiseOutOfMemory();  // nodes keep the number in so many bits
        Add(image);
        return count_ - 1;
    }

    // Forgets every key; no node may hold one. The texts stay until their places are taken again.
    void Forget() {
        std::lock_guard lock(mutex_);
        count_ = 1;
        generation_.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts the forgettings, so that what each thread remembers of the keys goes with them.
    quint64 Generation() const { return generation_.load(std::memory_order_relaxed); }

private:
    static constexpr int kShift = 10;
    static constexpr quint32 kMask = (1u << kShift) - 1;
    static constexpr size_t kChunks = (size_t(1) << kTreeImageBits) >> kShift;

    void Add(const QString& image) {
        std::atomic<QString*>& chunk = chunks_[count_ >> kShift];
        QString* texts = chunk.load(std::memory_order_relaxed);
        if (!texts) {
            owned_.push_back(std::make_unique<QString[]>(kMask + 1));
            texts = owned_.back().get();
            chunk.store(texts, std::memory_order_release);
        }
        texts[count_ & kMask] = image;
        ++count_;
    }

    std::mutex mutex_;
    std::array<std::atomic<QString*>, kChunks> chunks_{};
    std::vector<std::unique_ptr<QString[]>> owned_;
    quint32 count_ = 0;
    std::atomic<quint64> generation_{0};
};

ImageKeys& Images() {
    static ImageKeys& keys = *new ImageKeys;  // never freed: trees may outlive other statics
    return keys;
}

// The trees that hold nodes; the image keys may be forgotten only when there are none.
std::atomic<int> treesWithNodes{0};

// The images come mostly from a few constant texts: one is found by where the
// characters of the name held lie, which stay put as long as it is held, so the
// same place and length are the same text; only other texts are compared. Each
// thread remembers its own.
struct RecentImage {
    const QChar* data = nullptr;
    qsizetype size = 0;
    quint32 number = 0;
};
struct RecentImages {
    std::array<RecentImage, 64> places{};
    quint64 generation = 0;  // of the image keys
};
thread_local RecentImages recentImages;

// Constant texts lie close together: every bit of the place counts.
RecentImage& RecentSlot(const QString& image) {
    if (const quint64 generation = Images().Generation(); recentImages.generation != generation)
        recentImages = {{}, generation};
    return recentImages.places[(reinterpret_cast<quintptr>(image.constData()) >> 1) % recentImages.places.size()];
}

quint32 ImageNumber(const QString& image) {
    RecentImage& recent = RecentSlot(image);
    if (recent.data == image.constData() && recent.size == image.size()) return recent.number;
    const quint32 number = Images().NumberOf(image);
    const QString& held = Images()[number];
    if (held.constData() == image.constData()) recent = {held.constData(), held.size(), number};
    return number;
}

// New nodes start as copies of this one rather than being blanked in place:
// the compiler blanks a node with a string instruction whose slow start, and
// the wait of the reads that follow it, showed in every node added.
TreeNode blankNode;

// Values by a number from 1, in chunks that never move, so that references to
// them stay valid; found with a shift and a mask.
template <typename T>
class Slots {
public:
    T& operator[](quint32 number) const { return chunks_[(number - 1) >> kShift][(number - 1) & kMask]; }
    quint32 Add() {
        if ((count_ & kMask) == 0) chunks_.push_back(std::make_unique<T[]>(kMask + 1));
        return ++count_;
    }
    // Makes count slots at once; the number of the first. Slots made so far
    // may then be filled on several threads at once, each slot by one.
    quint32 AddMany(quint32 count) {
        const quint32 first = count_ + 1;
        count_ += count;
        while (chunks_.size() << kShift < count_) chunks_.push_back(std::make_unique<T[]>(kMask + 1));
        return first;
    }

private:
    static constexpr quint32 kShift = 10, kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<T[]>> chunks_;
    quint32 count_ = 0;
};

// A tree's range of addresses, aligned to its size: a header naming the store,
// then the nodes by number from the start up, and the texts the nodes were
// added with from the end down. Only the range's two ends are mapped at first,
// each as large as the largest project we load needs; a front that outgrows
// its end maps the addresses next to it. Pages are made usable as the two
// fronts reach them and come from the system when first written.
class Region {
public:
    Region() = default;
    Region(Region&& other) noexcept { *this = std::move(other); }
    Region& operator=(Region&& other) noexcept {
        std::swap(start_, other.start_);
        std::swap(nodeEnd_, other.nodeEnd_);
        std::swap(textStart_, other.textStart_);
        std::swap(nodeMapped_, other.nodeMapped_);
        std::swap(textMapped_, other.textMapped_);
        return *this;
    }
    ~Region() {
        if (!start_) return;
        // Only what the region mapped: another mapping may lie between its ends.
        munmap(start_, nodeMapped_);
        if (textMapped_ < kTreeRegionBytes) munmap(start_ + textMapped_, kTreeRegionBytes - textMapped_);
    }

    static Region Reserve() {
        Region region;
        if (!region.MapEnds()) region.MapWhole();
        // A large tree's pages come from the system in large pages: faulting
        // in half a million nodes page by page was most of a load. The first
        // pages of each front stay small, so that small trees stay small.
        const size_t nodes = std::min(region.nodeMapped_, kTreeRegionBytes - kStep);
        madvise(region.start_ + kStep, nodes - kStep, MADV_HUGEPAGE);
        if (region.textMapped_ < kTreeRegionBytes - kStep)
            madvise(region.start_ + region.textMapped_, kTreeRegionBytes - kStep - region.textMapped_, MADV_HUGEPAGE);
        return region;
    }

    // The number of bytes of a large page: where the nodes of a large tree start.
    static constexpr size_t LargePage() { return kStep; }
    // A large tree's first texts take large pages too (its first nodes are put
    // past the first large page, whose small pages the tree's header took).
    void LargePagesForFirstTexts() {
        if (textMapped_ <= kTreeRegionBytes - kStep) madvise(start_ + kTreeRegionBytes - kStep, kStep, MADV_HUGEPAGE);
    }

    char* Start() const { return start_; }
    // Makes room for the bytes up to end; false when the nodes would meet the
    // texts or another mapping.
    bool GrowNodes(size_t end) {
        if (end <= nodeEnd_) [[likely]]
            return true;
        const size_t grown = std::min(Round(std::max(end, 2 * nodeEnd_)), textStart_);
        if (end > grown || !Map(nodeEnd_, grown) ||
            mprotect(start_ + nodeEnd_, grown - nodeEnd_, PROT_READ | PROT_WRITE) != 0)
            return false;
        nodeEnd_ = grown;
        return true;
    }
    bool GrowTexts(size_t start) {
        if (start >= textStart_) [[likely]]
            return true;
        const size_t room = kTreeRegionBytes - textStart_;
        const size_t grown = std::max(RoundDown(std::min(start, kTreeRegionBytes - 2 * room)), nodeEnd_);
        if (start < grown || !Map(grown, textStart_) ||
            mprotect(start_ + grown, textStart_ - grown, PROT_READ | PROT_WRITE) != 0)
            return false;
        textStart_ = grown;
        return true;
    }

    // Gives back to the system the pages beyond the first kept bytes of each front.
    void Trim(size_t nodeBytes, size_t textBytes) {
        if (nodeEnd_ > nodeBytes) madvise(start_ + nodeBytes, nodeEnd_ - nodeBytes, MADV_DONTNEED);
        const size_t textKeep = kTreeRegionBytes - textBytes;
        if (textStart_ < textKeep) madvise(start_ + textStart_, textKeep - textStart_, MADV_DONTNEED);
    }
    size_t UsableBytes() const { return nodeEnd_ + (kTreeRegionBytes - textStart_); }

private:
    static constexpr size_t kStep = size_t(2) << 20;  // a large page
    // The ends mapped at first: the nodes and the texts of a 10 MB project of
    // half a million nodes, the largest we load, fit.
    static constexpr size_t kNodeEnd = size_t(32) << 20;
    static constexpr size_t kTextEnd = size_t(16) << 20;
    // How far below the mappings made so far a range is placed: the system
    // places later mappings in the highest gap that fits them, which is then
    // the gap above the range and not the one between its ends.
    static constexpr quintptr kDistance = quintptr(64) << 30;
    static constexpr int kPlaces = 256;  // ranges tried, each below the one before
    static size_t Round(size_t bytes) { return (bytes + kStep - 1) & ~(kStep - 1); }
    static size_t RoundDown(size_t bytes) { return bytes & ~(kStep - 1); }

    // Maps bytes at the address at, unusable for now; false when anything lies
    // there (a system that does not know the flag places it elsewhere: undone).
    static bool MapAt(char* at, size_t bytes) {
        void* mapped =
            mmap(at, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
        if (mapped == at) return true;
        if (mapped != MAP_FAILED) munmap(mapped, bytes);
        return false;
    }

    // Maps the two ends of an aligned range that lies far enough below where
    // the system maps now; false when no such range is free.
    bool MapEnds() {
        void* probe = mmap(nullptr, kNodeEnd, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (probe == MAP_FAILED) throw std::bad_alloc();
        munmap(probe, kNodeEnd);
        const quintptr top = reinterpret_cast<quintptr>(probe) & ~(kTreeRegionBytes - 1);
        for (int place = 1; place <= kPlaces && top > kDistance + place * kTreeRegionBytes; ++place) {
            char* start = reinterpret_cast<char*>(top - kDistance - place * kTreeRegionBytes);
            if (!MapAt(start, kNodeEnd)) continue;
            if (MapAt(start + kTreeRegionBytes - kTextEnd, kTextEnd)) {
                start_ = start;
                nodeMapped_ = kNodeEnd;
                textMapped_ = kTreeRegionBytes - kTextEnd;
                return true;
            }
            munmap(start, kNodeEnd);
        }
        return false;
    }

    // Maps the whole range, wherever the system finds room for it.
    void MapWhole() {
        // Twice the size, so that an aligned range lies within; the rest goes back.
        void* wide = mmap(nullptr, 2 * kTreeRegionBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (wide == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<quintptr>(wide);
        const quintptr aligned = (at + kTreeRegionBytes - 1) & ~(kTreeRegionBytes - 1);
        if (aligned > at) munmap(wide, aligned - at);
        if (const quintptr after = at + 2 * kTreeRegionBytes - (aligned + kTreeRegionBytes))
            munmap(reinterpret_cast<void*>(aligned + kTreeRegionBytes), after);
        start_ = reinterpret_cast<char*>(aligned);
        nodeMapped_ = kTreeRegionBytes;
        textMapped_ = kTreeRegionBytes;
    }

    // Maps what is not yet mapped of the bytes from `from` to `to`, which
    // continue an end; false when another mapping lies there.
    bool Map(size_t from, size_t to) {
        from = std::max(from, nodeMapped_);
        to = std::min(to, textMapped_);
        if (from >= to) return true;
        if (!MapAt(start_ + from, to - from)) return false;
        madvise(start_ + from, to - from, MADV_HUGEPAGE);
        if (from == nodeMapped_) nodeMapped_ = to;
        if (to == textMapped_) textMapped_ = from;
        return true;
    }

    char* start_ = nullptr;
    size_t nodeEnd_ = 0;                    // usable from the start to here
    size_t textStart_ = kTreeRegionBytes;   // and from here to the end
    size_t nodeMapped_ = 0;                 // mapped from the start to here
    size_t textMapped_ = kTreeRegionBytes;  // and from here to the end
};

// Leaves the numbers a vector grows by unset unless given a value: a large
// tree's collection is made at once and each of its numbers written once.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    template <typename U, typename... Values>
    void construct(U* at, Values&&... values) {
        if constexpr (sizeof...(Values) == 0) ::new (static_cast<void*>(at)) U;
        else
            ::new (static_cast<void*>(at)) U(std::forward<Values>(values)...);
    }
    // A vector of whole large pages (as InWholeLargePages sizes a large
    // tree's collection and key tables) takes them, as the tree's nodes do;
    // any other takes the heap's pages, none of which it leaves empty.
    T* allocate(size_t count) {
        if (!IsLargePages(count * sizeof(T))) return std::allocator<T>::allocate(count);
        return static_cast<T*>(MapLargePages(count * sizeof(T)));
    }
    void deallocate(T* at, size_t count) {
        if (!IsLargePages(count * sizeof(T))) std::allocator<T>::deallocate(at, count);
        else
            munmap(at, count * sizeof(T));
    }

private:
    static bool IsLargePages(size_t bytes) { return bytes > 0 && bytes % Region::LargePage() == 0; }
    static void* MapLargePages(size_t size) {
        const size_t page = Region::LargePage();
        // A large page more, so that a range aligned to one lies within; the rest goes back.
        void* mapped = mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<quintptr>(mapped);
        const quintptr aligned = (at + page - 1) & ~quintptr(page - 1);
        if (aligned > at) munmap(mapped, aligned - at);
        if (const quintptr after = at + page - aligned) munmap(reinterpret_cast<void*>(aligned + size), after);
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
};

using Numbers = std::vector<quint32, UnsetAllocator<quint32>>;

// Memory of freed trees, kept for the trees made next: a program opens one
// project after another, and memory given back to the system must be faulted
// in again page by page. One region keeps the pages of some 20 MB of nodes and
// texts, and a few vectors of node numbers keep their room; what a larger
// project used beyond it goes back to the system when the project closes.
class SpareMemory {
public:
    static SpareMemory& Get() {
        static SpareMemory& spare = *new SpareMemory;  // never freed: trees may outlive other statics
        return spare;
    }

    // Runs release on a thread of its own once the release before it has
    // ended; on the caller's once the program is ending. release must not wait
    // for a release.
    template <typename Release>
    void ReleaseApart(Release&& release) {
        std::lock_guard lock(releaseMutex_);
        if (releasing_.joinable()) releasing_.join();
        if (ending_) release();
        else
            releasing_ = std::jthread(std::forward<Release>(release));
    }
    void WaitForRelease() {
        std::lock_guard lock(releaseMutex_);
        if (releasing_.joinable()) releasing_.join();
    }

    Region TakeRegion() {
        WaitForRelease();  // its region is the one to take
        std::unique_lock lock(mutex_);
        if (regions_.empty()) {
            lock.unlock();
            return Region::Reserve();
        }
        Region region = std::move(regions_.back());
        regions_.pop_back();
        return region;
    }
    void Give(Region&& region) {
        std::unique_lock lock(mutex_);
        if (regions_.size() >= kRegions) return;
        region.Trim(kNodeBytes, kTextBytes);
        regions_.push_back(std::move(region));
    }

    // The smallest spare vector with room for size numbers, or a new one.
    Numbers TakeVector(size_t size) {
        std::lock_guard lock(mutex_);
        auto best = vectors_.end();
        for (auto it = vectors_.begin(); it != vectors_.end(); ++it)
            if (it->capacity() >= size && (best == vectors_.end() || it->capacity() < best->capacity())) best = it;
        Numbers vector;
        if (best != vectors_.end()) {
            vector = std::move(*best);
            vectors_.erase(best);
        }
        vector.reserve(size);
        return vector;
    }
    // Keeps the largest vectors of the sizes worth keeping.
    void Give(Numbers&& vector) {
        if (vector.capacity() < kSmallestVector || vector.capacity() > kLargestVector) return;
        std::lock_guard lock(mutex_);
        vector.clear();
        vectors_.push_back(std::move(vector));
        std::sort(vectors_.begin(), vectors_.end(),
                  [](const auto& a, const auto& b) { return a.capacity() > b.capacity(); });
        if (vectors_.size() > kVectors) vectors_.pop_back();
    }

    // Gives everything back to the system.
    void Clear() {
        WaitForRelease();
        std::lock_guard lock(mutex_);
        regions_.clear();
        vectors_.clear();
    }

    size_t Bytes() {
        WaitForRelease();
        std::lock_guard lock(mutex_);
        size_t bytes = 0;
        for (const Region& region : regions_) bytes += std::min(region.UsableBytes(), kNodeBytes + kTextBytes);
        for (const auto& vector : vectors_) bytes += vector.capacity() * sizeof(quint32);
        return bytes;
    }

private:
    static constexpr size_t kRegions = 1;
    static constexpr size_t kNodeBytes = size_t(16) << 20;  // some 250 000 nodes
    static constexpr size_t kTextBytes = size_t(6) << 20;
    static constexpr size_t kVectors = 4;
    static constexpr size_t kSmallestVector = 1 << 14;
    static constexpr size_t kLargestVector = 1 << 19;

    SpareMemory() {
        // No release may still run while the program's statics go.
        std::atexit([] {
            SpareMemory& spare = Get();
            std::lock_guard lock(spare.releaseMutex_);
            if (spare.releasing_.joinable()) spare.releasing_.join();
            spare.ending_ = true;
        });
    }

    std::mutex mutex_;
    std::vector<Region> regions_;
    std::vector<Numbers> vectors_;
    std::mutex releaseMutex_;
    std::jthread releasing_;
    bool ending_ = false;
};

void Grow(Numbers& vector, size_t size) {
    Numbers larger = SpareMemory::Get().TakeVector(std::max(size, 2 * vector.capacity()));
    larger.assign(vector.begin(), vector.end());
    SpareMemory::Get().Give(std::move(vector));
    vector = std::move(larger);
}

// Makes room for size numbers in vector, growing it twofold at least; asked
// for every node added, so only the growing is a call.
inline void Reserve(Numbers& vector, size_t size) {
    if (size > vector.capacity()) [[unlikely]]
        Grow(vector, size);
}

// Room for count numbers of a table a large tree fills at once: whole large
// pages from a megabyte on, which the allocator takes as such.
size_t InWholeLargePages(size_t count) {
    constexpr size_t perPage = Region::LargePage() / sizeof(quint32);
    return count * sizeof(quint32) < Region::LargePage() / 2 ? count : (count + perPage - 1) / perPage * perPage;
}

quint64 FarNumberKey(char letter, qint64 number) { return (quint64(uchar(letter)) << 56) | quint64(number); }
quint64 FarNumberKey(const TreeKey& key) { return FarNumberKey(key.Letter(), key.Number()); }

// A text in the region (a node's text or tag as added) lies after its size,
// written in 7-bit groups, the lowest first, each but the last with the top bit
// set: most texts are short, and the size then takes one byte instead of a
// field in every node.
struct SizePrefix {
    explicit SizePrefix(size_t size) {
        do {
            bytes[length++] = static_cast<char>((size & 0x7f) | (size > 0x7f ? 0x80 : 0));
            size >>= 7;
        } while (size);
    }
    char bytes[10];
    size_t length = 0;
};

// The text whose size prefix starts at at.
std::string_view SizedText(const char* at) {
    size_t size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<uchar>(*at++);
        size |= size_t(byte & 0x7f) << shift;
        if (!(byte & 0x80)) break;
    }
    return {at, size};
}

}  // namespace

// ---- TreeKey ----

TreeKey::TreeKey(const QString& text) {
    // A letter and up to 15 digits without leading zeros; anything else is kept as text.
    const qsizetype size = text.size();
    bool numbered =
        size >= 2 && size <= 16 && text[0].unicode() < 128 && text[0].isLetter() && (text[1] != '0' || size == 2);
    qint64 number = 0;
    for (qsizetype i = 1; numbered && i < size; ++i) {
        numbered = text[i] >= '0' && text[i] <= '9';
        number = number * 10 + (text[i].unicode() - '0');
    }
    if (numbered) {
        letter_ = static_cast<char>(text[0].unicode());
        number_ = number;
    } else {
        text_ = text;
    }
}

QString TreeKey::Text() const { return letter_ ? QLatin1Char(letter_) + QString::number(number_) : text_; }

// ---- TreeStore ----

static_assert(sizeof(TreeNode) == 48, "half a million nodes: every field counts");
static_assert(std::is_trivially_destructible_v<TreeNode>, "regions are freed without visiting their nodes");

// Everything a tree holds, apart from its observer, so that two trees swap their
// content by swapping one pointer. Nodes and the texts they were added with live
// in the store's region; removed nodes are used again. The region and the
// vectors of node numbers go to the spare memory with the store.
class TreeStore : public std::enable_shared_from_this<TreeStore> {
public:
    explicit TreeStore(TreeView* owner) : owner(owner), region_(SpareMemory::Get().TakeRegion()) {
        static_assert(sizeof(TreeStore*) <= sizeof(TreeNode), "the header fits in the place of node 0");
        if (!region_.GrowNodes(2 * sizeof(TreeNode))) throw std::bad_alloc();
        *reinterpret_cast<TreeStore**>(region_.Start()) = this;
        top = At(kTop);
        *top = blankNode;
    }
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    // The tree's memory goes to the spare memory (a large tree's on another
    // thread: closing a project need not wait for its pages to go back); its
    // nodes are gone at once for the references.
    ~TreeStore() {
        if (live > 0) treesWithNodes.fetch_sub(1, std::memory_order_relaxed);
        auto release = [region = std::move(region_), nodes = std::move(nodes), byNumber = std::move(byNumber_),
                        sides = std::move(sides_), extras = std::move(extras_)]() mutable {
            SpareMemory& spare = SpareMemory::Get();
            spare.Give(std::move(region));
            spare.Give(std::move(nodes));
            for (auto& numbers : byNumber) spare.Give(std::move(numbers));
        };
        if (live >= kReleasedApart) SpareMemory::Get().ReleaseApart(std::move(release));
        else
            release();
    }

    static constexpr quint32 kTop = 1;              // the hidden parent of the top-level nodes
    static constexpr int kReleasedApart = 1 << 16;  // nodes of a tree whose memory goes back on another thread

    TreeView* owner;
    TreeNode* top = nullptr;
    TreeNode* selected = nullptr;

    TreeNode* At(quint32 number) const {
        return reinterpret_cast<TreeNode*>(region_.Start() + quintptr(number) * sizeof(TreeNode));
    }
    TreeNode* NodeOrNone(quint32 number) const { return number ? At(number) : nullptr; }
    quint32 NumberOf(const TreeNode* node) const {
        return static_cast<quint32>((reinterpret_cast<const char*>(node) - region_.Start()) / sizeof(TreeNode));
    }

    // The collection in add order. A removed node leaves a gap (0) that is
    // closed when an index is next asked for, so that removals cost nothing more
    // than their own nodes; until then a node's index is its place with the gaps.
    mutable Numbers nodes;
    int live = 0;
    mutable bool hasGaps = false;

    void CloseGaps() const {
        if (!hasGaps) return;
        nodes.erase(std::remove(nodes.begin(), nodes.end(), 0u), nodes.end());
        for (size_t i = 0; i < nodes.size(); ++i) At(nodes[i])->index_ = static_cast<int>(i) + 1;
        hasGaps = false;
    }

    TreeViewObserver* Observer() const { return owner->Observer(); }

    // A blank node with the given key and image, not yet linked. Its fields are
    // written one by one and not read back, so that nothing waits on the writes.
    // This and the other steps of adding a node are forced into their callers:
    // a load adds half a million nodes, and the calls were some 8 % of its work.
    [[gnu::always_inline]] TreeNode* NewNode(const TreeKey& key, quint32 image) {
        TreeNode* node = nullptr;
        if (!freeNodes_.empty()) {
            node = At(freeNodes_.back());
            freeNodes_.pop_back();
            // Its slots are kept, emptied, for the node that takes its place.
            const quint32 side = node->side_;
            if (side) {
                NodeSide& slot = sides_[side];
                slot.text = QString();
                slot.tagUtf8 = 0;
                if (slot.extra) extras_[slot.extra] = NodeExtra();
            }
            *node = blankNode;
            node->side_ = side;
            ++reuses_[NumberOf(node)];
        } else {
            const size_t end = (size_t(nodeCount_) + 2) * sizeof(TreeNode);
            if (!region_.GrowNodes(end)) [[unlikely]]
                RaiseOutOfMemory();
            node = At(++nodeCount_);
            *node = blankNode;
        }
        node->image_ = image;
        WriteKey(node, key);
        return node;
    }

    // Keeps a removed node for the next one added, which blanks it.
    void FreeNode(TreeNode* node) { freeNodes_.push_back(NumberOf(node)); }

    // Gives node the key; a key that is not numbered, or whose number does not
    // fit the node, is held apart.
    [[gnu::always_inline]] void WriteKey(TreeNode* node, const TreeKey& key) {
        node->keyLetter_ = key.Letter();
        node->keyNumber_ = static_cast<quint32>(key.Number());
        node->hasTextKey_ = !key.IsEmpty() && !key.IsNumbered();
        node->hasLargeNumber_ = quint64(key.Number()) > std::numeric_limits<quint32>::max();
        if (node->hasTextKey_) [[unlikely]]
            Extra(node).textKey = key.Text();
        if (node->hasLargeNumber_) [[unlikely]]
            Extra(node).largeNumber = key.Number();
    }

    void SetKeyOf(TreeNode* node, const TreeKey& key) {
        if (node->hasTextKey_) Extra(node).textKey = QString();
        WriteKey(node, key);
    }

    TreeKey KeyOf(const TreeNode* node) const {
        if (node->hasTextKey_) return TreeKey(Extra(node).textKey);
        if (!node->keyLetter_) return TreeKey();
        return TreeKey(node->keyLetter_, node->hasLargeNumber_ ? Extra(node).largeNumber : node->keyNumber_);
    }

    // What few nodes hold apart from the nodes, made when first needed: the text
    // once it is asked for or set, and the tag and a key held apart.
    QString& Text(const TreeNode* node) const { return Side(node).text; }

    struct NodeExtra {
        QString tag;
        QString textKey;
        qint64 largeNumber = 0;
    };

    // The text is asked for of many nodes, the rest of few; a project's tags
    // come in UTF-8 and most are never asked for.
    struct NodeSide {
        QString text;
        quint32 extra = 0;    // number from 1 of the node's NodeExtra
        quint32 tagUtf8 = 0;  // where a tag set in UTF-8 lies in the region, as a text, until it is asked for
    };

    NodeSide& Side(const TreeNode* node) const {
        if (!node->side_) node->side_ = sides_.Add();
        return sides_[node->side_];
    }

    NodeExtra& Extra(const TreeNode* node) const {
        NodeSide& side = Side(node);
        if (!side.extra) side.extra = extras_.Add();
        return extras_[side.extra];
    }

    // How often the memory of the node of a number served a new node.
    quint32 Reuses(const TreeNode* node) const { return reuses_.value(NumberOf(node)); }

    std::string_view Utf8(const TreeNode* node) const { return SizedText(region_.Start() + node->utf8_); }

    // Joins the pieces, size bytes, below the texts stored so far, in one pass:
    // the pieces were just written by the caller, and reading them twice,
    // summed in wide reads by the compiler, stalled on every node added. Where
    // the text lies, its size first.
    [[gnu::always_inline]] quint32 PutUtf8(std::initializer_list<std::string_view> pieces, size_t size) {
        const SizePrefix prefix(size);
        size += prefix.length;
        if (size > textStart_ || !region_.GrowTexts(textStart_ - size)) [[unlikely]]
            RaiseOutOfMemory();
        textStart_ -= size;
        CopyPieces(region_.Start() + textStart_, prefix, pieces);
        return static_cast<quint32>(textStart_);
    }

    static void CopyPieces(char* out, const SizePrefix& prefix, std::initializer_list<std::string_view> pieces) {
        if (prefix.length == 1) [[likely]] {  // most texts are short
            *out++ = prefix.bytes[0];
        } else {
            std::memcpy(out, prefix.bytes, prefix.length);
            out += prefix.length;
        }
        for (std::string_view piece : pieces) {
            std::memcpy(out, piece.data(), piece.size());
            out += piece.size();
        }
    }

    // A large tree built in parts takes large pages from its first node and
    // text on. Faulting in its first two megabytes page by page took as long
    // as building a tenth of it.
    void ExpectLarge() {
        region_.LargePagesForFirstTexts();
        nodeCount_ = std::max(nodeCount_, static_cast<quint32>(Region::LargePage() / sizeof(TreeNode)));
    }

    // Room for parts built on several threads: count node numbers in a row
    // (the first of them), and size bytes of text room (where it starts).
    quint32 TakeNodes(quint32 count) {
        std::lock_guard lock(growth_);
        const size_t end = (size_t(nodeCount_) + count + 1) * sizeof(TreeNode);
        if (!region_.GrowNodes(end)) RaiseOutOfMemory();
        const quint32 first = nodeCount_ + 1;
        nodeCount_ += count;
        return first;
    }
    size_t TakeText(size_t size) {
        std::lock_guard lock(growth_);
        if (size > textStart_ || !region_.GrowTexts(textStart_ - size)) RaiseOutOfMemory();
        textStart_ -= size;
        return textStart_;
    }
    char* Bytes(size_t at) const { return region_.Start() + at; }

    [[gnu::always_inline]] void StoreUtf8(TreeNode* node, std::initializer_list<std::string_view> pieces) {
        size_t size = 0;
        for (std::string_view piece : pieces) size += piece.size();
        if (size == 0) return;
        node->utf8_ = PutUtf8(pieces, size);
    }

    // Gives node the tag put at `at` in the region (none for 0).
    void PlaceTagUtf8(TreeNode* node, quint32 at) {
        node->hasTag_ = at != 0;
        NodeSide& side = Side(node);
        side.tagUtf8 = at;
        if (side.extra) extras_[side.extra].tag = QString();
    }

    // The tag as it was set in UTF-8, until it is asked for as a text; empty otherwise.
    std::string_view TagUtf8(const TreeNode* node) const {
        const quint32 at = node->side_ ? sides_[node->side_].tagUtf8 : 0;
        return at ? SizedText(region_.Start() + at) : std::string_view();
    }

    const QString& Tag(const TreeNode* node) const {
        NodeSide& side = Side(node);
        NodeExtra& extra = Extra(node);
        if (side.tagUtf8) {
            const std::string_view utf8 = SizedText(region_.Start() + side.tagUtf8);
            extra.tag = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            side.tagUtf8 = 0;
        }
        return extra.tag;
    }

    // Links node, of the given number, into parent's children before `before`
    // (at the end when none).
    void Link(TreeNode* node, quint32 number, TreeNode* parent, TreeNode* before) {
        node->parent_ = NumberOf(parent);
        node->next_ = before ? NumberOf(before) : 0;
        node->previous_ = before ? before->previous_ : parent->lastChild_;
        (node->previous_ ? At(node->previous_)->next_ : parent->firstChild_) = number;
        (before ? before->previous_ : parent->lastChild_) = number;
        node->row_ = parent->children_++;
        if (before) parent->rowsStale_ = true;  // renumbered when next asked for
        ForgetCursor();
    }

    void Unlink(TreeNode* node) {
        TreeNode* parent = At(node->parent_);
        (node->previous_ ? At(node->previous_)->next_ : parent->firstChild_) = node->next_;
        (node->next_ ? At(node->next_)->previous_ : parent->lastChild_) = node->previous_;
        --parent->children_;
        if (node->next_) parent->rowsStale_ = true;
        ForgetCursor();
    }

    // Numbers the rows of parent's children again after an insertion or removal
    // in their midst: one walk for any number of changes.
    void RenumberChildren(const TreeNode* parent) const {
        int row = 0;
        for (TreeNode* child = parent->Child(); child; child = child->Next()) child->row_ = row++;
        parent->rowsStale_ = false;
    }

    // Children by row, walking from the nearest of the first, the last and the
    // child found last time, so that a view reading rows in order takes one step each.
    TreeNode* ChildAt(const TreeNode* parent, int row) const {
        if (row < 0 || row >= parent->children_) return nullptr;
        if (parent->rowsStale_) RenumberChildren(parent);
        TreeNode* from = parent->Child();
        if (parent->children_ - 1 - row < row) from = parent->LastChild();
        if (cursorParent_ == parent && std::abs(cursorNode_->row_ - row) < std::abs(from->row_ - row))
            from = cursorNode_;
        while (from->row_ < row) from = from->Next();
        while (from->row_ > row) from = from->Previous();
        cursorParent_ = parent;
        cursorNode_ = from;
        return from;
    }

    void ForgetCursor() { cursorParent_ = nullptr; }

    [[gnu::always_inline]] TreeNode* Find(const TreeKey& key) const {
        if (!key.IsNumbered()) return byText_.value(key.Text(), nullptr);
        const auto& numbers = byNumber_[uchar(key.Letter())];
        if (key.Number() < static_cast<qint64>(numbers.size()) && numbers[key.Number()])
            return At(numbers[key.Number()]);
        return byFarNumber_.value(FarNumberKey(key), nullptr);
    }

    // Finds the node of the given number by its key from now on.
    [[gnu::always_inline]] void IndexKey(const TreeKey& key, quint32 number) {
        if (key.IsEmpty()) return;
        if (!key.IsNumbered()) {
            byText_.insert(key.Text(), At(number));
            return;
        }
        // A vector grows only as far as keeps it about half full at least.
        auto& numbers = byNumber_[uchar(key.Letter())];
        const qint64 size = static_cast<qint64>(numbers.size());
        if (key.Number() >= size && key.Number() <= 2 * size + 1024) {
            Reserve(numbers, key.Number() + 1);
            numbers.resize(numbers.capacity(), 0);  // all the room at once: numbers mostly come counted up
        }
        if (key.Number() < static_cast<qint64>(numbers.size())) numbers[key.Number()] = number;
        else
            byFarNumber_.insert(FarNumberKey(key), At(number));
    }

    void UnindexKey(const TreeKey& key) {
        if (key.IsEmpty()) return;
        if (!key.IsNumbered()) {
            byText_.remove(key.Text());
            return;
        }
        auto& numbers = byNumber_[uchar(key.Letter())];
        if (key.Number() < static_cast<qint64>(numbers.size()) && numbers[key.Number()]) numbers[key.Number()] = 0;
        else
            byFarNumber_.remove(FarNumberKey(key));
    }

private:
    friend class ::TreeBulkBuild;
    Region region_;
    std::mutex growth_;                    // of the region, by parts built at once
    quint32 nodeCount_ = kTop;             // the numbers given so far
    size_t textStart_ = kTreeRegionBytes;  // where the texts stored so far start
    Numbers freeNodes_;
    QHash<quint32, quint32> reuses_;  // of the nodes' memory, by node number; most nodes are never reused
    mutable Slots<NodeSide> sides_;
    mutable Slots<NodeExtra> extras_;

    // Numbered keys by letter in vectors indexed by the number while the numbers
    // are dense, far-off numbers by letter and number, other keys by text.
    std::array<Numbers, 128> byNumber_;
    QHash<quint64, TreeNode*> byFarNumber_;
    QHash<QString, TreeNode*> byText_;

    mutable const TreeNode* cursorParent_ = nullptr;
    mutable TreeNode* cursorNode_ = nullptr;
};

// ---- TreeNode ----

const QString& TreeNode::Text() const {
    static const QString none;
    if (!utf8_ && !side_) return none;
    QString& text = Store()->Text(this);
    if (utf8_ && text.isNull()) {
        const std::string_view utf8 = Store()->Utf8(this);
        text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    return text;
}

void TreeNode::SetText(const QString& text) {
    if (Removed()) return;
    Store()->Text(this) = text;
    utf8_ = 0;
    if (auto* observer = Store()->Observer()) observer->NodeChanged(this);
}

namespace {

std::string_view EncodedUtf8(const QString& text, std::string& buffer) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    buffer.resize(static_cast<size_t>(encoder.requiredSpace(text.size())));
    const char* end = encoder.appendToBuffer(buffer.data(), text);
    buffer.resize(static_cast<size_t>(end - buffer.data()));
    return buffer;
}

}  // namespace

std::string_view TreeNode::Utf8Text(std::string& buffer) const {
    if (utf8_) return Store()->Utf8(this);
    return EncodedUtf8(Text(), buffer);
}

namespace {

enum class AsciiAnswer { Yes, No, Unknown };

// Compares UTF-8 text with name, or its beginning, without regard to ASCII case
// while both are ASCII; past that, ASCII says nothing (a letter beyond it may
// fold to an ASCII one).
AsciiAnswer CompareAscii(std::string_view text, const QString& name, bool whole) {
    const char16_t* const wanted = reinterpret_cast<const char16_t*>(name.constData());
    const size_t size = static_cast<size_t>(name.size());
    const size_t common = std::min(size, text.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t c = static_cast<uchar>(text[i]), n = wanted[i];
        if ((c | n) >= 0x80) return AsciiAnswer::Unknown;
        if (c == n) continue;
        const char16_t lower = c | 0x20;  // of a letter
        if (lower != (n | 0x20) || lower < 'a' || lower > 'z') return AsciiAnswer::No;
    }
    if (common < size) return AsciiAnswer::No;  // the text is shorter
    return !whole || text.size() == size ? AsciiAnswer::Yes : AsciiAnswer::No;
}

}  // namespace

bool TreeNode::TextEquals(const QString& name) const {
    if (utf8_) {
        const AsciiAnswer answer = CompareAscii(SizedText(RegionStart() + utf8_), name, true);
        if (answer != AsciiAnswer::Unknown) return answer == AsciiAnswer::Yes;
    }
    return ::TextEquals(Text(), name);
}

bool TreeNode::TextStartsWith(const QString& name) const {
    if (utf8_) {
        const AsciiAnswer answer = CompareAscii(SizedText(RegionStart() + utf8_), name, false);
        if (answer != AsciiAnswer::Unknown) return answer == AsciiAnswer::Yes;
    }
    return ::TextStartsWith(Text(), name);
}

TreeKey TreeNode::KeyOf() const { return Store()->KeyOf(this); }

void TreeNode::SetKey(const TreeKey& key) {
    if (Removed()) return;
    TreeStore* store = Store();
    const TreeKey old = KeyOf();
    if (old == key) return;
    if (!key.IsEmpty() && store->Find(key)) RaiseTreeError(tvwErrKeyNotUnique, "Key is not unique in collection");
    store->UnindexKey(old);
    store->SetKeyOf(this, key);
    store->IndexKey(key, store->NumberOf(this));
}

const QString& TreeNode::Image() const { return Images()[image_]; }

void TreeNode::SetImage(const QString& image) {
    if (Removed()) return;
    image_ = ImageNumber(image);
    if (auto* observer = Store()->Observer()) observer->NodeChanged(this);
}

QString TreeNode::StoredTag() const { return Store()->Tag(this); }

std::string_view TreeNode::Utf8Tag(std::string& buffer) const {
    if (!hasTag_) return {};
    if (const std::string_view utf8 = Store()->TagUtf8(this); !utf8.empty()) return utf8;
    return EncodedUtf8(Store()->Tag(this), buffer);
}

void TreeNode::SetTag(const QString& tag) {
    if (Removed()) return;
    if (!hasTag_ && tag.isEmpty()) return;
    hasTag_ = !tag.isEmpty();
    Store()->Side(this).tagUtf8 = 0;
    Store()->Extra(this).tag = tag;
}

void TreeNode::SetTagUtf8(std::string_view utf8) {
    if (Removed()) return;
    if (!hasTag_ && utf8.empty()) return;
    TreeStore* store = Store();
    store->PlaceTagUtf8(this, utf8.empty() ? 0 : store->PutUtf8({utf8}, utf8.size()));
}

TreeNode* TreeNode::Parent() const { return parent_ == TreeStore::kTop ? nullptr : At(parent_); }

TreeNode* TreeNode::ChildAt(int row) const { return Store()->ChildAt(this, row); }

int TreeNode::Index() const {
    if (index_ > 0) Store()->CloseGaps();
    return index_;
}

int TreeNode::Row() const {
    const TreeNode* parent = At(parent_);
    if (parent->rowsStale_) Store()->RenumberChildren(parent);
    return row_;
}

void TreeNode::SetExpanded(bool expanded) {
    if (Removed()) return;
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    if (auto* observer = Store()->Observer()) observer->ExpandedChanged(this);
}

bool TreeNode::Selected() const { return Store()->selected == this; }

void TreeNode::SetSelected(bool selected) {
    if (Removed()) return;
    if (selected) Tree().SetSelectedItem(this);
    else if (Selected())
        Tree().SetSelectedItem(nullptr);
}

TreeView& TreeNode::Tree() const { return *Store()->owner; }

// ---- TreeNodeRef ----

TreeNodeRef::TreeNodeRef(TreeNode* node)
    : store_(node ? node->Store()->weak_from_this() : std::weak_ptr<TreeStore>()),
      node_(node),
      reuses_(node ? node->Store()->Reuses(node) : 0) {}

TreeNode* TreeNodeRef::Get() const {
    if (!node_ || store_.expired()) return nullptr;
    return !node_->Removed() && node_->Store()->Reuses(node_) == reuses_ ? node_ : nullptr;
}

// ---- TreeView ----

TreeView::TreeView() : store_(std::make_shared<TreeStore>(this)) {}

TreeView::~TreeView() = default;

TreeNode* TreeView::Add(TreeNode* relative, TreeRelationship relationship, const TreeKey& key, const QString& text,
                        const QString& image) {
    TreeNode* node = NewNode(relative, relationship, key, ImageNumber(image));
    if (!text.isNull()) store_->Text(node) = text;
    return Place(node, key, relative, relationship);
}

TreeNode* TreeView::AddUtf8(TreeNode* relative, TreeRelationship relationship, const TreeKey& key,
                            std::initializer_list<std::string_view> text, const QString& image) {
    return AddUtf8(relative, relationship, key, text, TreeImage(image));
}

TreeNode* TreeView::AddUtf8(TreeNode* relative, TreeRelationship relationship, const TreeKey& key,
                            std::initializer_list<std::string_view> text, TreeImage image) {
    TreeNode* node = NewNode(relative, relationship, key, image.number_);
    store_->StoreUtf8(node, text);
    return Place(node, key, relative, relationship);
}

[[gnu::always_inline]] inline TreeNode* TreeView::NewNode(TreeNode* relative, TreeRelationship relationship,
                                                          const TreeKey& key, quint32 image) {
    if (relative && relationship != tvwNext && relationship != tvwPrevious && relationship != tvwChild)
        throw VbError(5, QStringLiteral("TreeView"), QStringLiteral("Invalid procedure call or argument"));
    if (!key.IsEmpty() && store_->Find(key)) RaiseTreeError(tvwErrKeyNotUnique, "Key is not unique in collection");
    return store_->NewNode(key, image);
}

[[gnu::always_inline]] inline TreeNode* TreeView::Place(TreeNode* node, const TreeKey& key, TreeNode* relative,
                                                        TreeRelationship relationship) {
    TreeNode* parent = store_->top;
    TreeNode* before = nullptr;
    if (relative) {
        parent = relationship == tvwChild ? relative : store_->At(relative->parent_);
        before = relationship == tvwNext ? relative->Next() : relationship == tvwPrevious ? relative : nullptr;
    }
    const quint32 number = store_->NumberOf(node);
    Reserve(store_->nodes, store_->nodes.size() + 1);
    store_->nodes.push_back(number);
    node->index_ = static_cast<int>(store_->nodes.size());
    if (store_->live++ == 0) treesWithNodes.fetch_add(1, std::memory_order_relaxed);
    store_->IndexKey(key, number);

    if (observer_)
        observer_->NodeAboutToBeInserted(parent == store_->top ? nullptr : parent,
                                         before ? before->Row() : parent->children_);
    store_->Link(node, number, parent, before);
    if (observer_) observer_->NodeInserted();
    return node;
}

void TreeView::Remove(TreeNode* node) {
    if (observer_) observer_->NodeAboutToBeRemoved(node->Parent(), node->Row());

    std::vector<TreeNode*> subtree{node};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (TreeNode* child = subtree[i]->Child(); child; child = child->Next()) subtree.push_back(child);
    bool selectionGone = false;
    for (TreeNode* gone : subtree) {
        store_->UnindexKey(gone->KeyOf());
        store_->nodes[gone->index_ - 1] = 0;
        gone->index_ = 0;
        selectionGone = selectionGone || gone == store_->selected;
    }
    if (selectionGone) store_->selected = nullptr;
    store_->Unlink(node);

    store_->live -= static_cast<int>(subtree.size());
    if (store_->live == 0) treesWithNodes.fetch_sub(1, std::memory_order_relaxed);
    store_->hasGaps = true;
    if (store_->nodes.size() > 2 * static_cast<size_t>(store_->live) + 1024) store_->CloseGaps();  // bounds the gaps
    for (TreeNode* gone : subtree) store_->FreeNode(gone);

    if (observer_) {
        observer_->NodeRemoved();
        if (selectionGone) observer_->SelectionChanged(nullptr);
    }
}

void TreeView::Remove(int index) { Remove(Item(index)); }

void TreeView::Remove(const TreeKey& key) { Remove(Item(key)); }

void TreeView::Clear() {
    if (observer_) observer_->TreeAboutToBeReset();
    store_ = std::make_shared<TreeStore>(this);
    if (observer_) observer_->TreeReset();
}

int TreeView::Count() const { return store_->live; }

TreeNode* TreeView::Item(int index) const {
    if (index < 1 || index > Count()) RaiseTreeError(tvwErrIndexOutOfBounds, "Index out of bounds");
    store_->CloseGaps();
    return store_->At(store_->nodes[index - 1]);
}

TreeNode* TreeView::Item(const TreeKey& key) const {
    TreeNode* node = Find(key);
    if (!node) RaiseTreeError(tvwErrElementNotFound, "Element not found");
    return node;
}

TreeNode* TreeView::Find(const TreeKey& key) const { return store_->Find(key); }

int TreeView::TopCount() const { return store_->top->children_; }

TreeNode* TreeView::TopNode(int row) const { return store_->ChildAt(store_->top, row); }

TreeNode* TreeView::SelectedItem() const { return store_->selected; }

void TreeView::SetSelectedItem(TreeNode* node) {
    if (store_->selected == node) return;
    store_->selected = node;
    if (observer_) observer_->SelectionChanged(node);
}

void TreeView::Swap(TreeView& other) {
    if (observer_) observer_->TreeAboutToBeReset();
    if (other.observer_) other.observer_->TreeAboutToBeReset();
    store_.swap(other.store_);
    std::swap(counters_, other.counters_);
    store_->owner = this;
    other.store_->owner = &other;
    if (observer_) observer_->TreeReset();
    if (other.observer_) other.observer_->TreeReset();
}

// ---- Trees built in parts ----

namespace {

// The helper threads of RunOnThreads: starting three threads took some 0.2 ms
// here, a tenth of a large load's work after its parse. Never freed: the
// helpers only wait while the program ends.
class HelperThreads {
public:
    static HelperThreads& Get() {
        static HelperThreads& helpers = *new HelperThreads;
        return helpers;
    }

    void Run(int count, const std::function<void()>& job) {
        std::lock_guard run(runMutex_);  // one run at a time
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(threads_.size()) < count) threads_.emplace_back([this] { Serve(); });
            job_ = &job;
            wanted_ = running_ = count;
            ++generation_;
        }
        wake_.notify_all();
        job();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return running_ == 0; });
    }

private:
    // Takes at most one place in each run.
    void Serve() {
        quint64 served = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != served && wanted_ > 0; });
            served = generation_;
            --wanted_;
            const std::function<void()>& job = *job_;
            lock.unlock();
            job();
            lock.lock();
            if (--running_ == 0) done_.notify_one();
        }
    }

    std::mutex runMutex_, mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void()>* job_ = nullptr;
    quint64 generation_ = 0;
    int wanted_ = 0, running_ = 0;
};

}  // namespace

void RunOnThreads(int threads, const std::function<void()>& worker) {
    if (threads > 1) HelperThreads::Get().Run(threads - 1, worker);
    else
        worker();
}

int32_t LoadCounters::*LoadCounters::CounterOf(char letter) {
    switch (letter) {
    case 'n': return &LoadCounters::elements;
    case 'a': return &LoadCounters::attributes;
    case 't': return &LoadCounters::texts;
    case 'c': return &LoadCounters::comments;
    default: return nullptr;
    }
}

namespace {

// Parts take node numbers and text room in chunks, so that they seldom wait on
// each other; a small tree's parts take fewer numbers at a time, as those a
// part leaves unused are written blank for later nodes.
constexpr quint32 kNodeChunk = 1024, kSmallTreeNodeChunk = 64;
constexpr size_t kTextChunk = size_t(64) << 10;

constexpr char kLoadKeyLetters[] = {'n', 'a', 't', 'c'};

}  // namespace

void TreeBulkPart::TakeNodes() {
    room_.nextNode = store_->TakeNodes(nodeChunk_);
    room_.nodesEnd = room_.nextNode + nodeChunk_;
}

// The part's nodes went on elsewhere: a new chunk, or the room handed on by
// another part. The run before is counted now, the last one by Finish.
void TreeBulkPart::StartRun() {
    if (!runs_.empty()) runs_.back().count = runNext_ - runs_.back().first;
    runs_.push_back({room_.nextNode, 0});
}

char* TreeBulkPart::TextRoom(size_t size, quint32& at) {
    const SizePrefix prefix(size);
    const size_t whole = size + prefix.length;
    if (whole > kTextChunk / 4) {
        at = static_cast<quint32>(store_->TakeText(whole));  // a long text gets room of its own
    } else {
        if (room_.textEnd - room_.textStart < whole) {
            room_.textStart = store_->TakeText(kTextChunk);
            room_.textEnd = room_.textStart + kTextChunk;
        }
        at = static_cast<quint32>(room_.textStart);
        room_.textStart += whole;
    }
    char* out = store_->Bytes(at);
    std::memcpy(out, prefix.bytes, prefix.length);
    return out + prefix.length;
}

[[gnu::always_inline]] inline quint32 TreeBulkPart::PutUtf8(std::initializer_list<std::string_view> pieces,
                                                            size_t size) {
    quint32 at = 0;
    char* out = ShortTextRoom(size, at);
    if (!out) out = TextRoom(size, at);
    for (std::string_view piece : pieces) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    return at;
}

// As ImageNumber, with the part's own memory of the last images in front. It
// keeps images by where their characters lie while those stay put: the texts
// held, and constant texts (which hold no allocated data).
[[gnu::always_inline]] inline quint32 TreeBulkPart::ImageNumberOf(const QString& image) {
    const auto at = reinterpret_cast<quintptr>(image.constData());
    RecentImage& recent = room_.images[((at >> 1) ^ (at >> 7)) % room_.images.size()];
    if (recent.data == image.constData() && recent.size == image.size()) [[likely]]
        return recent.number;
    const quint32 number = ImageNumber(image);
    const bool constant = !const_cast<QString&>(image).data_ptr().d_ptr();
    if (constant || Images()[number].constData() == image.constData())
        recent = {image.constData(), image.size(), number};
    return number;
}

TreeNode* TreeBulkPart::AddUtf8(TreeNode* parent, const TreeKey& key, std::initializer_list<std::string_view> text,
                                const QString& image) {
    size_t size = 0;
    for (std::string_view piece : text) size += piece.size();
    // The text first: running out of room then leaves no half-made node behind.
    const quint32 utf8 = size ? PutUtf8(text, size) : 0;
    return NewNode(parent, key.Letter(), static_cast<quint32>(key.Number()), utf8, ImageNumberOf(image));
}

void TreeBulkPart::SetImage(TreeNode* node, const QString& image) { node->image_ = ImageNumberOf(image); }

void TreeBulkPart::SetTagUtf8(TreeNode* node, std::string_view utf8) {
    (node == parent_ ? parentTags_ : tags_).push_back({node, utf8.empty() ? 0 : PutUtf8({utf8}, utf8.size())});
}

TreeImage::TreeImage(const QString& image) : number_(ImageNumber(image)) {}

TreeBulkBuild::TreeBulkBuild(TreeView& tree, size_t parts, Size size) : tree_(tree), parts_(parts) {
    if (size == Size::Large) tree.store_->ExpectLarge();
    for (TreeBulkPart& part : parts_) {
        part.store_ = tree.store_.get();
        part.regionStart_ = part.store_->Bytes(0);
        part.nodeChunk_ = size == Size::Large ? kNodeChunk : kSmallTreeNodeChunk;
    }
}

// Numbers taken and not used: those after the last node used go back, so that
// their memory is never touched; any other serves the nodes added later.
void TreeBulkBuild::GiveBackUnusedNumbers() {
    TreeStore& store = *tree_.store_;
    std::vector<TreeBulkPart::Room*> rooms;
    for (TreeBulkPart& part : parts_)
        if (part.room_.nextNode < part.room_.nodesEnd) rooms.push_back(&part.room_);
    std::sort(rooms.begin(), rooms.end(), [](auto* a, auto* b) { return a->nodesEnd > b->nodesEnd; });
    for (TreeBulkPart::Room* room : rooms) {
        if (room->nodesEnd == store.nodeCount_ + 1) {
            store.nodeCount_ = room->nextNode - 1;
            continue;
        }
        for (quint32 number = room->nextNode; number < room->nodesEnd; ++number) {
            *store.At(number) = blankNode;
            store.FreeNode(store.At(number));
        }
    }
}

std::vector<TreeBulkBuild::TopChain> TreeBulkBuild::ChainTopNodes() {
    TreeStore& store = *tree_.store_;
    std::vector<TopChain> chains(parts_.size());
    QHash<TreeNode*, size_t> lastPartOf;  // of each parent, so far
    for (size_t p = 0; p < parts_.size(); ++p) {
        const std::vector<quint32>& tops = parts_[p].topNodes_;
        if (tops.empty()) continue;
        TreeNode* parent = parts_[p].parent_ ? parts_[p].parent_ : store.top;
        chains[p].parent = store.NumberOf(parent);
        auto last = lastPartOf.find(parent);
        if (last == lastPartOf.end()) {  // after the children the parent's own part gave it
            chains[p].previous = parent->lastChild_;
            chains[p].firstRow = parent->children_;
            (parent->lastChild_ ? store.At(parent->lastChild_)->next_ : parent->firstChild_) = tops.front();
            lastPartOf.insert(parent, p);
        } else {
            const size_t before = *last;
            chains[p].previous = parts_[before].topNodes_.back();
            chains[p].firstRow = chains[before].firstRow + static_cast<int>(parts_[before].topNodes_.size());
            chains[before].next = tops.front();
            *last = p;
        }
    }
    for (auto last = lastPartOf.begin(); last != lastPartOf.end(); ++last) {
        TreeNode* parent = last.key();
        const TreeBulkPart& part = parts_[*last];
        parent->lastChild_ = part.topNodes_.back();
        parent->children_ = chains[*last].firstRow + static_cast<int>(part.topNodes_.size());
    }
    return chains;
}

void TreeBulkBuild::Finish(int threads) { Finish(threads, NumberedKeys()); }

bool TreeBulkBuild::Finish(int threads, const NumberedKeys& keys) {
    if (auto* observer = tree_.Observer()) observer->TreeAboutToBeReset();
    TreeStore& store = *tree_.store_;
    // Where each part's nodes start in the collection, its keys' numbers and
    // the first slot for its own nodes' tags.
    std::vector<size_t> firstIndex;
    std::vector<LoadCounters> keyBase;
    std::vector<quint32> firstSide;
    size_t total = store.nodes.size(), ownTags = 0;
    LoadCounters counted = tree_.counters_;
    for (TreeBulkPart& part : parts_) {
        if (!part.runs_.empty()) part.runs_.back().count = part.runNext_ - part.runs_.back().first;
        firstIndex.push_back(total);
        keyBase.push_back(counted);
        firstSide.push_back(static_cast<quint32>(ownTags));
        for (const TreeBulkPart::Run& run : part.runs_) total += run.count;
        ownTags += part.tags_.size();
        for (char letter : kLoadKeyLetters)
            counted.*LoadCounters::CounterOf(letter) += part.counters_.*LoadCounters::CounterOf(letter);
    }
    const size_t added = total - store.nodes.size();
    Reserve(store.nodes, InWholeLargePages(total));
    store.nodes.resize(total);  // each part writes its own range
    auto makeRoom = [&](char letter, size_t needed) {
        Numbers& numbers = store.byNumber_[uchar(letter)];
        Reserve(numbers, InWholeLargePages(needed));
        numbers.resize(std::max(numbers.size(), needed), 0);
    };
    for (char letter : kLoadKeyLetters) makeRoom(letter, size_t(counted.*LoadCounters::CounterOf(letter)) + 1);
    size_t keyCount = 0;
    if (!keys.byPart.empty()) {
        makeRoom(keys.letter, size_t(keys.denseUpTo) + 1);
        for (const auto& list : keys.byPart) keyCount += list.size();
    }
    std::vector<size_t> farKeys(keys.byPart.size());  // by part
    const quint32 sideBase = ownTags ? store.sides_.AddMany(static_cast<quint32>(ownTags)) : 0;

    const std::vector<TopChain> chains = ChainTopNodes();
    std::atomic<size_t> next{0};
    RunOnThreads(threads, [&] {
        for (size_t p = next++; p < parts_.size(); p = next++) {
            const TreeBulkPart& part = parts_[p];
            std::array<quint32, 256> base{};    // of the part's load keys, by letter
            std::array<quint32*, 256> keyed{};  // the tables of the load keys, by letter
            for (char letter : kLoadKeyLetters) {
                base[uchar(letter)] = keyBase[p].*LoadCounters::CounterOf(letter);
                keyed[uchar(letter)] = store.byNumber_[uchar(letter)].data();
            }
            size_t index = firstIndex[p];
            for (const TreeBulkPart::Run& run : part.runs_) {
                std::iota(store.nodes.begin() + static_cast<ptrdiff_t>(index),
                          store.nodes.begin() + static_cast<ptrdiff_t>(index + run.count), run.first);
                TreeNode* node = store.At(run.first);
                for (quint32 number = run.first; number < run.first + run.count; ++number, ++node) {
                    node->index_ = static_cast<int>(++index);
                    const uchar letter = node->keyLetter_;
                    node->keyNumber_ += base[letter];
                    keyed[letter][node->keyNumber_] = number;
                }
            }
            quint32 previous = chains[p].previous;
            int row = chains[p].firstRow;
            for (auto top = part.topNodes_.begin(); top != part.topNodes_.end(); ++top) {
                TreeNode* node = store.At(*top);
                node->parent_ = chains[p].parent;
                node->previous_ = previous;
                node->next_ = top + 1 != part.topNodes_.end() ? top[1] : chains[p].next;
                node->row_ = row++;
                previous = *top;
            }
            quint32 side = sideBase + firstSide[p];
            for (const TreeBulkPart::Tag& tag : part.tags_) {
                if (!tag.node->hasTag_ && !tag.at) continue;
                if (!tag.node->side_) tag.node->side_ = side++;
                store.PlaceTagUtf8(tag.node, tag.at);
            }
            if (keys.byPart.empty()) continue;
            size_t far = 0;
            for (const auto& [node, number] : keys.byPart[p]) {
                store.byNumber_[uchar(node->keyLetter_)][node->keyNumber_] = 0;  // the load key goes
                node->keyLetter_ = keys.letter;
                node->keyNumber_ = number;
                if (number > keys.denseUpTo) {
                    ++far;
                    continue;
                }
                // Two parts may give one number: the table then holds fewer nodes than were keyed.
                std::atomic_ref(store.byNumber_[uchar(keys.letter)][number])
                    .store(store.NumberOf(node), std::memory_order_relaxed);
            }
            farKeys[p] = far;
        }
    });
    // The far keys on this thread alone, into a hash grown once; one number given twice leaves it smaller.
    const qsizetype farBefore = store.byFarNumber_.size();
    const size_t farCount = std::accumulate(farKeys.begin(), farKeys.end(), size_t(0));
    if (farCount) {
        store.byFarNumber_.reserve(farBefore + static_cast<qsizetype>(farCount));
        for (const auto& list : keys.byPart)
            for (const auto& [node, number] : list)
                if (number > keys.denseUpTo) store.byFarNumber_.insert(FarNumberKey(keys.letter, number), node);
    }

    store.ForgetCursor();
    for (TreeBulkPart& part : parts_)
        for (const TreeBulkPart::Tag& tag : part.parentTags_)
            if (tag.node->hasTag_ || tag.at) store.PlaceTagUtf8(tag.node, tag.at);
    GiveBackUnusedNumbers();
    if (store.live == 0 && added > 0) treesWithNodes.fetch_add(1, std::memory_order_relaxed);
    store.live += static_cast<int>(added);
    tree_.counters_ = counted;
    if (auto* observer = tree_.Observer()) observer->TreeReset();
    const Numbers& keyed = store.byNumber_[uchar(keys.letter)];
    return keys.byPart.empty() ||
           (static_cast<size_t>(std::count_if(keyed.begin(), keyed.end(), [](quint32 n) { return n != 0; })) ==
                keyCount - farCount &&
            store.byFarNumber_.size() == farBefore + static_cast<qsizetype>(farCount));
}

// ---- The widget ----

// A row shows the beginning of a text longer than any screen is wide: laying
// out a whole attribute of megabytes would hold the window at every paint.
static QString ShownText(const QString& text) {
    constexpr qsizetype kLongestShown = 2000;
    return text.size() > kLongestShown ? text.left(kLongestShown) + QChar(0x2026) : text;
}

class TreeItemModel : public QAbstractItemModel, public TreeViewObserver {
public:
    explicit TreeItemModel(TreeViewWidget& widget) : QAbstractItemModel(&widget), widget_(widget) {}

    void SetTree(TreeView* tree) {
        beginResetModel();
        if (tree_) tree_->SetObserver(nullptr);
        tree_ = tree;
        if (tree_) tree_->SetObserver(this);
        endResetModel();
    }

    QModelIndex IndexOf(const TreeNode* node) const {
        return node ? createIndex(node->Row(), 0, const_cast<TreeNode*>(node)) : QModelIndex();
    }

    static TreeNode* NodeAt(const QModelIndex& index) {
        return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (!tree_ || column != 0 || row < 0 || row >= rowCount(parent)) return {};
        const TreeNode* parentNode = NodeAt(parent);
        return createIndex(row, 0, parentNode ? parentNode->ChildAt(row) : tree_->TopNode(row));
    }

    QModelIndex parent(const QModelIndex& child) const override {
        const TreeNode* node = NodeAt(child);
        return node ? IndexOf(node->Parent()) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override {
        if (!tree_ || parent.column() > 0) return 0;
        const TreeNode* node = NodeAt(parent);
        return node ? node->Children() : tree_->TopCount();
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    QVariant data(const QModelIndex& index, int role) const override {
        const TreeNode* node = NodeAt(index);
        if (!node) return {};
        if (role == Qt::DisplayRole) return ShownText(node->Text());
        if (role == Qt::DecorationRole) return widget_.images_.value(node->Image());
        return {};
    }

    void NodeAboutToBeInserted(TreeNode* parent, int row) override { beginInsertRows(IndexOf(parent), row, row); }
    void NodeInserted() override { endInsertRows(); }
    // Qt moves the current item off removed rows by itself; the model decides the selection.
    void NodeAboutToBeRemoved(TreeNode* parent, int row) override {
        widget_.syncing_ = true;
        beginRemoveRows(IndexOf(parent), row, row);
    }
    void NodeRemoved() override {
        endRemoveRows();
        widget_.syncing_ = false;
    }
    void NodeChanged(TreeNode* node) override {
        const QModelIndex at = IndexOf(node);
        emit dataChanged(at, at);
    }
    void TreeAboutToBeReset() override {
        widget_.syncing_ = true;
        beginResetModel();
    }
    void TreeReset() override {
        endResetModel();
        widget_.syncing_ = false;
        widget_.ShowAllExpanded();
    }
    void ExpandedChanged(TreeNode* node) override { widget_.ShowExpanded(node); }
    void SelectionChanged(TreeNode* node) override { widget_.ShowSelected(node); }

private:
    TreeViewWidget& widget_;
    TreeView* tree_ = nullptr;
};

TreeViewWidget::TreeViewWidget(QWidget* parent, ViewModel when) : QTreeView(parent), model_(new TreeItemModel(*this)) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    if (when == ViewModel::AtOnce) TakeModel();
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (TreeNode* node = NodeAt(index); node && !syncing_) node->SetExpanded(true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (TreeNode* node = NodeAt(index); node && !syncing_) node->SetExpanded(false);
    });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (TreeNode* node = NodeAt(index)) emit NodeClick(node);
    });
}

void TreeViewWidget::TakeModel() {
    if (model()) return;
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (tree_ && !syncing_) tree_->SetSelectedItem(NodeAt(current));
    });
    ShowAllExpanded();
}

void TreeViewWidget::showEvent(QShowEvent* event) {
    TakeModel();
    QTreeView::showEvent(event);
}

TreeViewWidget::~TreeViewWidget() {
    if (tree_) tree_->SetObserver(nullptr);
}

void TreeViewWidget::SetTree(TreeView* tree) {
    tree_ = tree;
    model_->SetTree(tree);
    ShowAllExpanded();
}

QModelIndex TreeViewWidget::IndexOf(const TreeNode* node) const { return model_->IndexOf(node); }

TreeNode* TreeViewWidget::NodeAt(const QModelIndex& index) const { return TreeItemModel::NodeAt(index); }

void TreeViewWidget::EnsureVisible(TreeNode* node) {
    if (!node) return;
    TakeModel();
    for (TreeNode* up = node->Parent(); up; up = up->Parent()) up->SetExpanded(true);
    scrollTo(IndexOf(node));
}

void TreeViewWidget::keyPressEvent(QKeyEvent* event) {
    const TreeNode* before = NodeAt(currentIndex());
    QTreeView::keyPressEvent(event);
    if (!keyboardClicks_) return;
    if (TreeNode* after = NodeAt(currentIndex()); after && after != before) emit NodeClick(after);
}

// Without its model yet, the view takes the tree's state when it takes the model.
void TreeViewWidget::ShowExpanded(TreeNode* node) {
    if (!model()) return;
    syncing_ = true;
    setExpanded(IndexOf(node), node->Expanded());
    syncing_ = false;
}

void TreeViewWidget::ShowSelected(TreeNode* node) {
    if (!model()) return;
    syncing_ = true;
    if (node) setCurrentIndex(IndexOf(node));
    else
        selectionModel()->clear();
    syncing_ = false;
}

void TreeViewWidget::ShowAllExpanded() {
    if (!tree_) return;
    for (int i = 1; i <= tree_->Count(); ++i) {
        TreeNode* node = tree_->Item(i);
        if (node->Expanded()) ShowExpanded(node);
    }
    ShowSelected(tree_->SelectedItem());
}

size_t SpareTreeMemory() { return SpareMemory::Get().Bytes(); }

void ResetTreeViewState() {
    SpareMemory::Get().Clear();
    if (treesWithNodes.load(std::memory_order_relaxed) > 0) return;  // the image keys are in use
    Images().Forget();
}
