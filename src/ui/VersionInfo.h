// The Windows version structure (VS_VERSIONINFO) read by the toolkit itself: a backend hands over
// the bytes of an executable's version resource (on Windows as the system reads them from the
// file, in the tests as the resource compiler put them into quorvel.exe), and the program's
// GetFileVersionInfo and VerQueryValue run on this parser alike on every backend, in UTF-8.
//
// The data is the 32-bit form: every node is wLength, wValueLength, wType, a UTF-16 key ending
// in NUL, DWORD padding, the value (wValueLength UTF-16 units when wType is 1, bytes otherwise),
// DWORD padding, then the child nodes; offsets are aligned from the start of the root node.
// Every read is bounded by the node that holds it, so truncated or corrupted data makes a
// lookup fail instead of reading past the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// The size of the buffer that LoadVersionBuffer fills from `resource`: the version data followed
// by room for the narrow copies that QueryVersionText makes, as the system's version API sizes
// its buffer. 0 when there is no data.
std::uint32_t VersionBufferSize(std::span<const std::uint8_t> resource);

// Copies the root node of `resource` into `buffer` and clears the room behind it. False when the
// root node is truncated or is not a VS_VERSION_INFO node, or when the buffer is smaller than
// VersionBufferSize(resource).
bool LoadVersionBuffer(std::span<const std::uint8_t> resource, std::span<std::uint8_t> buffer);

// The text value at `path` ("\StringFileInfo\041103A4\FileVersion"; keys compare without regard
// to ASCII case) in the version structure `root`, as UTF-8, up to its first NUL. Nothing when the
// path names no node, names a node without a text value, or passes a malformed node.
std::optional<std::string> FindVersionText(std::span<const std::uint8_t> root,
                                           std::string_view path);

// VerQueryValue on a buffer that LoadVersionBuffer filled: the text is written as NUL-terminated
// UTF-8 into the buffer's room behind the data and `value` points at it there, valid as long as
// the buffer and until the next query on it. False, with `value` unchanged, where
// FindVersionText finds nothing.
bool QueryVersionText(std::uint8_t* buffer, std::string_view path, const char*& value);

} // namespace ui
