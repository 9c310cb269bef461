// The toolkit speaks UTF-8 and Windows' wide API UTF-16: every string crosses here, so Japanese
// texts show whatever the system's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

} // namespace ui::win32
