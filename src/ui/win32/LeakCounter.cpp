/*
 * Replaces the global operator new and delete so that blocks still allocated can be listed in a
 * leak report. Each block has a header in front of it; after Start, new blocks are also linked
 * into a list under a spin lock, and Free unlinks them. Report stops the counting, copies the
 * sizes out of the list and turns them into text. The new and delete forms must stay together,
 * because the address handed out is not the one the C runtime returned and only Free can find that
 * one again.
 */
#include "LeakCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <new>
#include <vector>

namespace {

// Lies just before every block handed out. Counted blocks are linked into one list, so the
// report can walk them; uncounted ones are only freed.
struct BlockHeader {
    BlockHeader* Prev;
    BlockHeader* Next;
    // What _aligned_malloc returned, kept because the distance from here to the block varies with
    // the alignment.
    void* Base;
    std::size_t Size;
    // Fixed when the block is allocated, so that Free unlinks exactly the blocks that were linked,
    // even if counting has been switched since.
    bool Counted;
};

constexpr std::size_t DefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
// Rounded up to a multiple of the default alignment: a 40-byte header with an alignment of 16
// takes 48 bytes.
constexpr std::size_t HeaderSpace =
    (sizeof(BlockHeader) + DefaultAlignment - 1) & ~(DefaultAlignment - 1);

// These three are initialised at compile time, so they are ready for allocations made by static
// constructors that run before main.
std::atomic<bool> counting{false};
std::atomic_flag listLock = ATOMIC_FLAG_INIT;
BlockHeader* counted = nullptr;

// Holds the list's lock for a scope. The lock is not recursive: allocating or freeing a counted
// block while holding it would spin for ever.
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

void* TryAllocate(std::size_t size, std::size_t alignment) {
    alignment = alignment < DefaultAlignment ? DefaultAlignment : alignment;
    const std::size_t space = HeaderSpace > alignment ? HeaderSpace : alignment;
    // The sum below would wrap round for a huge size and yield a block that is too small; this
    // makes it an ordinary failure instead.
    if (size > SIZE_MAX - space)
        return nullptr;
    void* base = _aligned_malloc(size + space, alignment);
    if (!base)
        return nullptr;
    void* block = static_cast<char*>(base) + space;
    // The header fills the last bytes before the block, so Free finds it from the block's address
    // alone.
    auto* header = static_cast<BlockHeader*>(block) - 1;
    *header = {nullptr, nullptr, base, size, counting.load(std::memory_order_relaxed)};
    if (header->Counted) {
        ListGuard guard;
        header->Next = counted;
        if (counted)
            counted->Prev = header;
        counted = header;
    }
    return block;
}

// Follows the standard's protocol for operator new: after a failure the installed new-handler runs
// and the allocation is tried again. A handler that returns without freeing memory or changing the
// handler keeps this loop going.
void* Allocate(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* block = TryAllocate(size, alignment))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void Free(void* block) noexcept {
    if (!block)
        return;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    if (header->Counted) {
        ListGuard guard;
        // A block without a predecessor is the head of the list, so the head itself has to move
        // on.
        if (header->Prev)
            header->Prev->Next = header->Next;
        else
            counted = header->Next;
        if (header->Next)
            header->Next->Prev = header->Prev;
    }
    _aligned_free(header->Base);
}

// Small blocks are reported by size class, the way a block allocator would group them; larger
// ones one by one.
constexpr std::size_t SmallLimit = 2044;

// Returns the largest size of the class that `size` falls in. Tops rise by 16 from 12 to 124, then
// by 32 to 252, by 64 to 508, by 128 to 1020 and by 256 to 2044, which is SmallLimit. A size of
// 100 gives 108, and 130 gives 156.
std::size_t SmallClassTop(std::size_t size) {
    std::size_t top = 12;
    std::size_t step = 16;
    while (top < size) {
        top += step;
        if (top + 4 == step * 8)
            step *= 2;
    }
    return top;
}

// Finds the last size that belongs to a lower class and returns the one after it: for 28 that is
// 13, as 12 still gives 12. `top` must be a value from SmallClassTop.
std::size_t SmallClassBottom(std::size_t top) {
    std::size_t bottom = 1;
    for (std::size_t probe = 1; probe < top; ++probe)
        if (SmallClassTop(probe) < top)
            bottom = probe + 1;
    return bottom;
}

} // namespace

namespace ui::win32::LeakCounter {

void Start() {
    counting.store(true);
}

std::string Report() {
    // Counting ends here: the report's own blocks must neither be listed nor take the list's
    // lock while it is walked.
    counting.store(false);
    std::vector<std::size_t> sizes;
    {
        // Only the sizes are copied under the lock; the text is built after it is released.
        ListGuard guard;
        for (const BlockHeader* header = counted; header; header = header->Next)
            sizes.push_back(header->Size);
    }
    if (sizes.empty())
        return {};
    // The map is ordered, so classes appear by rising size. Leaks of 5, 12 and 20 bytes give "1 -
    // 12 bytes: Unknown x 2" and "13 - 28 bytes: Unknown x 1".
    std::map<std::size_t, unsigned> smallClasses;
    std::vector<std::size_t> large;
    for (const std::size_t size : sizes)
        if (size <= SmallLimit)
            ++smallClasses[SmallClassTop(size == 0 ? 1 : size)];
        else
            large.push_back(size);
    std::string text = "An unexpected memory leak has occurred. ";
    if (!smallClasses.empty()) {
        text += "The unexpected small block leaks are:\r\n";
        for (const auto& [top, count] : smallClasses)
            text += std::to_string(SmallClassBottom(top)) + " - " + std::to_string(top) +
                    " bytes: Unknown x " + std::to_string(count) + "\r\n";
    }
    if (!large.empty()) {
        if (!smallClasses.empty())
            text += "\r\n";
        text += "The sizes of unexpected leaked medium and large blocks are: ";
        for (std::size_t i = 0; i < large.size(); ++i)
            text += (i ? ", " : "") + std::to_string(large[i]);
    }
    return text;
}

} // namespace ui::win32::LeakCounter

void* operator new(std::size_t size) {
    return Allocate(size, DefaultAlignment);
}
void* operator new[](std::size_t size) {
    return Allocate(size, DefaultAlignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, DefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, DefaultAlignment);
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

void operator delete(void* block) noexcept {
    Free(block);
}
void operator delete[](void* block) noexcept {
    Free(block);
}
// The size, and the alignment in the forms below, can be ignored because the header records what
// has to be freed.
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
