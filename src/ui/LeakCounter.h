// The program's heap, counted: a global operator new and delete that keep every block allocated
// after Start() in one list, so that at the very end whatever the program left allocated can be
// reported. Blocks from before (static initialisation, the platform's own set-up) are never
// counted: each block carries a small header that says whether it is.
//
// Linking this unit replaces the global operator new and delete of the whole executable: the
// Windows program links it, and so does every program on the headless backend, whose leak
// report counts the very same way.
#pragma once

#include <cstddef>
#include <vector>

namespace ui::LeakCounter {

// From now on new blocks are counted; blocks counted before are forgotten.
void Start();

// Ends the count: the sizes of the counted blocks still allocated, in no particular order.
std::vector<std::size_t> Finish();

// From now on a request for a block of at least `size` bytes is refused (std::bad_alloc, once
// the new-handler has nothing to give), as a system out of memory refuses it; 0 lifts it. For
// tests of what the program does when its memory runs out.
void RefuseFrom(std::size_t size);

// While one of these lives, new blocks are not counted: for what a platform keeps for itself
// (its own records and lists, the loop of a toolkit of its own), which is no part of the
// program's heap.
class Uncounted {
  public:
    Uncounted();
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;
    ~Uncounted();
};

// While one of these lives, new blocks are counted again, even inside an Uncounted one: for the
// program's own work that an uncounted loop calls (a backend's callbacks into the toolkit).
class Counted {
  public:
    Counted();
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted();

  private:
    int FPaused;
};

} // namespace ui::LeakCounter
