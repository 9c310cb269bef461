/*
 * Replaces the global allocation operators with ones that put a header before each block and,
 * while counting is on and not paused, link that header into a global list. The forms of new meet
 * in TryAllocate and the forms of delete in Free, which learns from the header how to undo the
 * allocation. Start empties the list and turns counting on; Finish turns it off and walks what
 * remains. A spin lock guards the list, while the switches are atomics read without it.
 */
#include "LeakCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Lies just before every block handed out. Counted blocks are linked into one list, so the
// report can walk them; uncounted ones are only freed.
struct BlockHeader {
    // Null at the head of the list, which is how Unlink knows that `counted` itself must move.
    BlockHeader* Prev;
    BlockHeader* Next;
    void* Base; // what malloc returned
    std::size_t Size;
    // Set at allocation and cleared only by Start, so Free goes by the block's own state, whether
    // or not counting is on by then.
    bool Counted;
};

constexpr std::size_t kDefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::atomic<bool> counting{false};
std::atomic<std::size_t> refusedFrom{0};
std::atomic<int> paused{0};
// Needs no dynamic initialisation, so operator new can use it while other statics are still being
// constructed. It is not recursive: allocating or freeing a counted block under a ListGuard would
// spin forever.
std::atomic_flag listLock = ATOMIC_FLAG_INIT;
BlockHeader* counted = nullptr;

class ListGuard {
  public:
    ListGuard() {
        while (listLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ListGuard(const ListGuard&) = delete;
    ListGuard& operator=(const ListGuard&) = delete;
    ~ListGuard() { listLock.clear(std::memory_order_release); }
};

std::size_t RoundUp(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The block starts `offset` bytes into what malloc gives, the header right before it. Where
// malloc's own alignment suffices the block ends exactly where the malloc'd area does, so that a
// checker of the C heap (the tests' address sanitizer) still sees a write past its end.
void* TryAllocate(std::size_t size, std::size_t alignment) {
    alignment = alignment < kDefaultAlignment ? kDefaultAlignment : alignment;
    const std::size_t refused = refusedFrom.load(std::memory_order_relaxed);
    if (refused != 0 && size >= refused)
        return nullptr;
    const std::size_t offset = RoundUp(sizeof(BlockHeader), alignment);
    // Bounds the larger of the two requests below, offset + size + alignment - 1, so that neither
    // sum wraps round to a small block.
    if (size > SIZE_MAX - offset - alignment)
        return nullptr;
    void* base = std::malloc(offset + size);
    // An aligned base needs no padding, as offset is a multiple of alignment. Otherwise the second
    // request leaves room to round up: with alignment 64, offset 64 and a base at 0x1010, the
    // start 0x1050 moves to 0x1080, using 48 of the 63 spare bytes.
    if (base != nullptr && reinterpret_cast<std::uintptr_t>(base) % alignment != 0) {
        std::free(base);
        base = std::malloc(offset + size + alignment - 1);
    }
    if (base == nullptr)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base) + offset;
    auto* block = reinterpret_cast<void*>(RoundUp(start, alignment));
    auto* header = static_cast<BlockHeader*>(block) - 1;
    const bool count =
        counting.load(std::memory_order_relaxed) && paused.load(std::memory_order_relaxed) == 0;
    *header = {nullptr, nullptr, base, size, count};
    if (count) {
        const ListGuard guard;
        header->Next = counted;
        if (counted != nullptr)
            counted->Prev = header;
        counted = header;
    }
    return block;
}

// Tries again after each call of the new-handler, which must therefore free memory, change the
// handler, throw or not return; one that does nothing keeps this looping.
void* Allocate(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* block = TryAllocate(size, alignment))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// An exception from the new-handler itself also ends here as a null pointer.
void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// The caller must hold a ListGuard.
void Unlink(BlockHeader* header) {
    if (header->Prev != nullptr)
        header->Prev->Next = header->Next;
    else
        counted = header->Next;
    if (header->Next != nullptr)
        header->Next->Prev = header->Prev;
}

void Free(void* block) noexcept {
    if (block == nullptr)
        return;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    if (header->Counted) {
        const ListGuard guard;
        Unlink(header);
    }
    std::free(header->Base);
}

} // namespace

namespace ui::LeakCounter {

void Start() {
    {
        const ListGuard guard;
        // Each header is marked uncounted as it leaves the list; otherwise a later Free would
        // unlink it a second time and overwrite `counted`.
        while (counted != nullptr) {
            BlockHeader* header = counted;
            counted = header->Next;
            *header = {nullptr, nullptr, header->Base, header->Size, false};
        }
    }
    counting.store(true);
}

std::vector<std::size_t> Finish() {
    // Counting ends first: the result's own block must neither be listed nor take the list's
    // lock while it is walked.
    counting.store(false);
    std::vector<std::size_t> sizes;
    const ListGuard guard;
    // A growing vector also frees its older blocks here, which takes no lock because they are
    // uncounted. The list stays linked, so the reported blocks can still be freed afterwards.
    for (const BlockHeader* header = counted; header != nullptr; header = header->Next)
        sizes.push_back(header->Size);
    return sizes;
}

void RefuseFrom(std::size_t size) {
    refusedFrom.store(size);
}

Uncounted::Uncounted() {
    ++paused;
}

Uncounted::~Uncounted() {
    --paused;
}

// Saves the depth of pauses and zeroes it: inside two Uncounted scopes, 2 is kept and put back at
// the end. Scopes must close in reverse order, and the depth is shared by all threads.
Counted::Counted() : FPaused(paused.exchange(0)) {}

Counted::~Counted() {
    paused.store(FPaused);
}

} // namespace ui::LeakCounter

void* operator new(std::size_t size) {
    return Allocate(size, kDefaultAlignment);
}
void* operator new[](std::size_t size) {
    return Allocate(size, kDefaultAlignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, kDefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, static_cast<std::size_t>(alignment));
}

// Every form of delete must come here: the block lies inside the malloc'd area, so only the
// header's Base can go to std::free. Size and alignment arguments are not needed for that.
void operator delete(void* block) noexcept {
    Free(block);
}
void operator delete[](void* block) noexcept {
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Free(block);
}
