// The program's global operator new and delete keep count of every block allocated once the
// platform exists, so that at the very end whatever is still allocated can be reported. Blocks
// from before (static initialisation, the runtime's own) are never counted: each block carries a
// small header that says whether it is.
#pragma once

#include <cstddef>
#include <string>

namespace ui::win32 {

namespace LeakCounter {

// From now on, new blocks are counted.
void Start();
// The report's text for the counted blocks still allocated; empty when there are none.
std::string Report();

} // namespace LeakCounter

} // namespace ui::win32
