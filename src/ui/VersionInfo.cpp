/*
 * Walks a version structure in place, without building a tree. FindNode reads the root and
 * descends one key at a time through FindChild; both rely on ReadNode, which checks a node's
 * extents against its parent before they are used. FindVersionText turns the value found into
 * UTF-8. LoadVersionBuffer has to fill a buffer before QueryVersionText may use it, because the
 * query takes the data's length from the root's first word and writes its result behind that data.
 */
#include "VersionInfo.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

constexpr std::size_t kHeaderSize = 6; // wLength, wValueLength, wType
// wLength is a 16-bit word, so no node can be longer, however much data follows.
constexpr std::size_t kMaxNodeSize = 0xFFFF;
constexpr std::uint16_t TextType = 1;

std::size_t Align4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

std::uint16_t Word(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

// A node's parts as offsets from the start of the root node; all lie within [Begin, End).
struct Node {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::u16string Key;
    bool Text = false;
    std::size_t ValueBegin = 0;
    std::size_t ValueEnd = 0;
    std::size_t ChildrenBegin = 0;
};

// The node at `at`, which must end by `limit` (the end of its parent). A node is malformed when
// it runs past its parent, when its key has no NUL inside it, or when its value runs past its
// end; the padding after the key or the value may be missing at the node's end.
std::optional<Node> ReadNode(std::span<const std::uint8_t> root, std::size_t at,
                             std::size_t limit) {
    // Tested before the subtraction, which is unsigned and would wrap.
    if (at > limit || limit - at < kHeaderSize)
        return std::nullopt;
    Node node;
    node.Begin = at;
    const std::size_t length = Word(root, at);
    // The lower bound also keeps FindChild moving: a node of length 0 would end where it began and
    // be read again without end.
    if (length < kHeaderSize || length > limit - at)
        return std::nullopt;
    node.End = at + length;
    const std::size_t valueLength = Word(root, at + 2);
    node.Text = Word(root, at + 4) == TextType;
    std::size_t p = at + kHeaderSize;
    for (;;) {
        // p never passes End, since it grows by 2 only after this test.
        if (node.End - p < 2)
            return std::nullopt;
        const char16_t unit = Word(root, p);
        p += 2;
        if (unit == 0)
            break;
        node.Key.push_back(unit);
    }
    // A one-letter key in a node at 0 ends at 10, so its value begins at 12; if the node itself
    // ends at 10, only an empty value fits, placed at 10.
    node.ValueBegin = std::min(Align4(p), node.End);
    const std::size_t valueBytes = node.Text ? valueLength * 2 : valueLength;
    if (valueBytes > node.End - node.ValueBegin)
        return std::nullopt;
    node.ValueEnd = node.ValueBegin + valueBytes;
    node.ChildrenBegin = std::min(Align4(node.ValueEnd), node.End);
    return node;
}

// Code points take one to four bytes by range: U+00E9 becomes C3 A9, U+65E5 becomes E6 97 A5.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u < 0xDC00;
}

bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

// UTF-16 to UTF-8 up to the first NUL; a lone surrogate becomes U+FFFD. Each unit gives at most
// three bytes.
std::string Utf8(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        const char16_t u = units[i];
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // In hex, D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600; the extra step of i skips
            // the low half.
            AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The lengths must match too; only A to Z are folded, so other letters must agree byte for byte.
bool SameKey(const std::u16string& key, std::string_view name) {
    const std::string utf8 = Utf8(key);
    return std::equal(utf8.begin(), utf8.end(), name.begin(), name.end(),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

std::optional<Node> FindChild(std::span<const std::uint8_t> root, const Node& parent,
                              std::string_view name) {
    for (std::size_t at = parent.ChildrenBegin; at < parent.End;) {
        std::optional<Node> child = ReadNode(root, at, parent.End);
        // The next sibling is located by this node's length, so nothing after a malformed one can
        // be reached.
        if (!child)
            return std::nullopt;
        if (SameKey(child->Key, name))
            return child;
        at = Align4(child->End);
    }
    return std::nullopt;
}

std::optional<Node> FindNode(std::span<const std::uint8_t> root, std::string_view path) {
    std::optional<Node> node = ReadNode(root, 0, std::min(root.size(), kMaxNodeSize));
    // For "\A\B" the names are empty, "A" and "B". Empty names are skipped, so a leading backslash
    // stays at the root, and an empty path returns the root itself.
    while (node && !path.empty()) {
        const std::size_t separator = path.find('\\');
        const std::string_view name = path.substr(0, separator);
        path =
            separator == std::string_view::npos ? std::string_view{} : path.substr(separator + 1);
        if (!name.empty())
            node = FindChild(root, *node, name);
    }
    return node;
}

} // namespace

std::uint32_t VersionBufferSize(std::span<const std::uint8_t> resource) {
    // The data, then twice its size: a UTF-16 text of n bytes takes at most 3n/2 bytes and a NUL
    // as UTF-8.
    return static_cast<std::uint32_t>(3 * Align4(std::min(resource.size(), kMaxNodeSize)));
}

bool LoadVersionBuffer(std::span<const std::uint8_t> resource, std::span<std::uint8_t> buffer) {
    const std::optional<Node> root = ReadNode(resource, 0, std::min(resource.size(), kMaxNodeSize));
    if (!root || root->Key != u"VS_VERSION_INFO" || buffer.size() < VersionBufferSize(resource))
        return false;
    // Only the root node is copied, not bytes that follow it. Its End is at most the capped size
    // that VersionBufferSize uses, so three aligned lengths fit the buffer checked above.
    std::memcpy(buffer.data(), resource.data(), root->End);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(root->End),
              buffer.begin() + static_cast<std::ptrdiff_t>(3 * Align4(root->End)), 0);
    return true;
}

std::optional<std::string> FindVersionText(std::span<const std::uint8_t> root,
                                           std::string_view path) {
    const std::optional<Node> node = FindNode(root, path);
    if (!node || !node->Text)
        return std::nullopt;
    std::u16string units;
    for (std::size_t p = node->ValueBegin; p + 2 <= node->ValueEnd; p += 2)
        units.push_back(Word(root, p));
    return Utf8(units);
}

bool QueryVersionText(std::uint8_t* buffer, std::string_view path, const char*& value) {
    const std::size_t length = Word({buffer, kHeaderSize}, 0);
    const std::optional<std::string> text = FindVersionText({buffer, length}, path);
    // The same layout as in VersionBufferSize: data of 10 bytes is padded to 12, and 24 bytes of
    // room follow. The text must be shorter than the room, which leaves a byte for the NUL.
    const std::size_t roomSize = 2 * Align4(length);
    if (!text || text->size() >= roomSize)
        return false;
    char* room = reinterpret_cast<char*>(buffer + Align4(length));
    std::memcpy(room, text->c_str(), text->size() + 1);
    value = room;
    return true;
}

} // namespace ui
