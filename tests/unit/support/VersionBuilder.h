// Builds version structures (VS_VERSIONINFO, 32-bit form) for tests that need data other than
// the real version.rc: another language's block, another "FileVersion", a node cut short.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace versiontest {

struct Node {
    std::u16string Key;
    bool Text = false;
    std::vector<std::uint8_t> Value;
    std::uint16_t ValueLength = 0; // UTF-16 units for text, bytes otherwise
    std::vector<Node> Children;
};

inline Node Text(std::u16string key, std::u16string value) {
    Node node{std::move(key), true, {}, static_cast<std::uint16_t>(value.size() + 1), {}};
    for (char16_t unit : value + u'\0') {
        node.Value.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        node.Value.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return node;
}

inline Node Block(std::u16string key, std::vector<Node> children) {
    return Node{std::move(key), true, {}, 0, std::move(children)};
}

// The root with a fixed part of file version 1.0.0.2 and the given string tables.
inline Node VersionInfo(std::vector<Node> stringTables) {
    Node root{u"VS_VERSION_INFO", false, std::vector<std::uint8_t>(52, 0), 52, {}};
    const std::uint8_t fixed[] = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0};
    std::copy(std::begin(fixed), std::end(fixed), root.Value.begin());
    root.Children.push_back(Block(u"StringFileInfo", std::move(stringTables)));
    return root;
}

inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// Lays a node out as the resource compiler does: DWORD padding before the value and before each
// child, counted from the start of `out`; wLength leaves out the padding after the node.
inline void Serialize(const Node& node, std::vector<std::uint8_t>& out) {
    const auto pad = [&out] { out.resize((out.size() + 3) & ~std::size_t{3}, 0); };
    pad();
    const std::size_t start = out.size();
    out.resize(start + 6, 0);
    Put16(out, start + 2, node.ValueLength);
    Put16(out, start + 4, node.Text ? 1 : 0);
    for (char16_t unit : node.Key + u'\0') {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    pad();
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    for (const Node& child : node.Children)
        Serialize(child, out);
    Put16(out, start, out.size() - start);
}

inline std::vector<std::uint8_t> Bytes(const Node& root) {
    std::vector<std::uint8_t> out;
    Serialize(root, out);
    return out;
}

} // namespace versiontest
