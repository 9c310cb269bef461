// A native Linux program carries its version structure in an ELF section of its own (see
// resources/EmbedVersion.cmake) and reads it back from its running file, as Windows reads an
// exe's version resource from the file. The file is data that the program does not control (a
// damaged or half-written copy, another file put at its path), so no field of it is trusted:
// every offset, size and index is checked against the file's size before anything is read
// there, and whatever does not hold gives no section rather than a read outside the file.
//
// ELF32 and ELF64, little- and big-endian. Extended section numbering (a count or string table
// index too large for the header, kept in section 0 instead) is not followed: such a file has
// more than 65279 sections, and reads as having none.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace ui::gtk {

// The bytes of the section called `name` in the ELF file at `path`, read afresh at each call.
// Empty when the file cannot be opened or read, is not ELF, is cut short, has no section of that
// name or one whose bytes are not in the file (SHT_NOBITS), or when any offset, size or index on
// the way points outside the file or its tables.
std::vector<std::uint8_t> ReadElfSection(const std::string& path, std::string_view name);

// The same on an opened file (or any seekable stream of a file's bytes, from its start).
std::vector<std::uint8_t> ReadElfSection(std::istream& file, std::string_view name);

} // namespace ui::gtk
